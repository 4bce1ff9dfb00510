// The interpreter driver: start-up, the command loop, the control broadcast,
// options, script loading, and the one error convention every subsystem
// uses to report a problem and return to the prompt.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "storage/storage.h"

namespace driver {

// ---------------------------------------------------------------- control

// Codes sent to every subsystem's control entry.
// SAVE_IMAGE and RESTORE_IMAGE write and read back, through storage's image
// calls, what each subsystem owns once the prelude is loaded.
enum ControlCode { RESET = 1, MARK = 2, INSTALL = 3, EXIT = 4, BREAK = 5, SAVE_IMAGE = 6, RESTORE_IMAGE = 7 };

// Calls the control entries in the fixed order driver, storage, input,
// static analysis, type checker, compiler, machine, primitives, then the
// registered primitive modules.  Returns the last result.
int broadcastControl(int code);

// The driver's own control step.
void control(int code);

// ---------------------------------------------------------------- start-up

// The profile of the run, settled before anything else: a first argument
// --large makes a standard program start its large sibling (the program of
// the same name with "-large" added, beside it) with the other arguments,
// and is dropped by a large program.  Returns only in the program whose
// profile is the one asked for; argc and argv then hold the arguments
// without the word.
void selectProfile(int& argc, char** argv);
// Replaces the running program by its large sibling with these arguments;
// returns only when that program cannot be started (errno says why).
void startLargeProfile(char** argv);

[[noreturn]] void interpreterMain(int argc, char** argv);
// tarn-run: loads the script named by the one argument, runs its main and
// exits 0 when it ran to the end, 1 on any error.
[[noreturn]] void runProgram(int argc, char** argv);

// For measuring tools: called with true just before the machine starts on
// an expression typed at the prompt (or tarn-run's main), and with false
// when that evaluation has returned, before anything more is printed.  An
// evaluation that ends in an error or an interruption gets no second call.
using EvaluationHook = void (*)(bool starting);
void setEvaluationHook(EvaluationHook hook);

// Command codes returned by readCommand.
enum Command {
    EDIT = 0, FIND = 1, LOAD = 2, ALSO = 3, PROJECT = 4, RELOAD = 5,
    EVAL = 6, TYPEOF = 7, HELP = 8, NAMES = 9, BADCMD = 10, SET = 11,
    QUIT = 12, SYSTEM = 13, CHGDIR = 14, INFO = 15, COLLECT = 16,
    SETMODULE = 17, NOCMD = 18
};

struct CommandEntry {
    const char* text;
    Command code;
};
extern const CommandEntry commandTable[];

// ---------------------------------------------------------------- errors

// The non-local jump back to the command loop.  Only the command loop (and a
// catching evaluation) catches it; nothing else may.
struct RecoveryJump {};
// A program that ends itself (System.exitWith) leaves by this jump, which
// the command loop takes as any other; tarn-run gives the process its status.
struct ProgramExit : RecoveryJump {
    int status;
};
// Ends the running program with that status: its statistics, at the prompt
// a note of a status other than 0, then the jump.
[[noreturn]] void exitProgram(int status);

// Error convention: set the error colour, errorHeader(line), print the
// message on stderr, set the normal colour, errorEnd().  errorMessage does
// all five steps for a message that is one formatted text.
void errorHeader(int line);
[[noreturn]] void errorEnd();
[[noreturn]] void errorMessage(int line, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
[[noreturn]] void internalError(const char* tag);
[[noreturn]] void fatalError(const char* message);
[[noreturn]] void interrupt();
[[noreturn]] void endErrorOutput();
bool setBreakEnabled(bool enabled);
bool breakEnabled();
// Called by the console's message pump when the user asked for a break:
// interrupts at once while interruption is enabled, otherwise holds it.
void breakSignal();

// Name of the file being read (shown in error headers), or nullptr.
void setCurrentFile(const char* name);
const char* currentFile();


// Hooks run by errorHeader: end an active progress line and print pending
// evaluation statistics.  Later parts of the driver install them.
void endProgressLine();
void printPendingStatistics();
// Whether an expression typed at the prompt is being evaluated (also while
// its program waits for input).
bool evaluationRunning();

// ---------------------------------------------------------------- user interface

// What a windowed front end adds to the console: message boxes, cursors and
// the main window.  The terminal installs none of these, and every call is
// then a no-op.
enum Cursor { ARROW_CURSOR = 0, BUSY_CURSOR = 1, GC_CURSOR = 2 };
struct UserInterface {
    void (*messageBox)(const char* text);  // error icon, application title
    int (*setCursor)(int cursor);          // returns the previous cursor
    void (*destroyMainWindow)();           // on EXIT
    void (*setEditFile)(const char* name); // file the editor button opens
};
void installUserInterface(const UserInterface* ui);
void showMessageBox(const char* text);
int setCursor(int cursor);

// ---------------------------------------------------------------- editor, shell, directory

// The last file to edit and its line (0 for none): what ":edit" with no
// argument and the editor button open.  Set when a script is read, when an
// error names a file, by ":edit" with a name and by ":module"; every change
// is shown to the user interface (setEditFile).
void setLastEdit(const char* name, int line);
const char* lastEditFile();
int lastEditLine();

// Starts the editor on the file at the line (0: no line; a null file: the
// editor alone).  The editor setting is split into words and the program
// is started directly with them, never through a shell.  A missing editor
// setting or a program that cannot be started is reported by the error
// convention, so a caller outside the command loop must catch RecoveryJump.
// Returns 0.
int runEditor(int line, const char* file);
// runEditor with the last file to edit and its line.
void editLast();
// How runEditor starts the editor.  By default it waits for the editor to
// end: the terminal front end lends it the terminal, which gets its modes
// back afterwards.  A windowed front end installs an EditorShow before
// interpreterMain.  The editor is then started and Tarn goes on at once;
// the default setting takes VISUAL before EDITOR (else "vi"); and before
// each start the EditorShow may change the argument vector so that the
// user sees the editor (a terminal editor in a terminal emulator), or
// refuse by the error convention when it cannot be shown.  `usersSetting`
// tells an editor the user set (-E, the options dialog) from the default.
using EditorShow = void (*)(std::vector<std::string>& args, bool usersSetting);
void setEditorShow(EditorShow show);
// A front end with an editor of its own (the web page) opens the file in
// it, at the line, instead of starting a program: runEditor calls the
// opener, once the setting has been checked, and returns at once.
using EditorOpen = void (*)(const char* file, int line);
void setEditorOpen(EditorOpen open);
// Collects the editors started without waiting that have ended, and tells
// the user in a message box of one that did not end cleanly.  Only the
// editors' own processes are waited for, never any other child (a shell
// command's, which its own wait collects).  A windowed front end calls it
// often, so that an editor that has ended does not linger as a zombie.
// Returns how many are still running.
int reapEditors();

// The shell escape, also behind System.system: runs the command with the
// user's shell (SHELL, else /bin/sh) and "-c", or the shell itself for an
// empty command, and returns its exit status (128 and the signal's number
// for a command ended by a signal).  A shell that cannot be started, or a
// console with no user to run it for, is the error "Cannot execute" with
// the command.
int runShell(const char* command);
// Changes the current directory, or reports that it cannot.
void changeDirectory(const char* path);

// ---------------------------------------------------------------- extension modules

// What an extension module of primitives is given, in this order; it calls
// back into the interpreter only through these entries.  The names are
// those of the prelude's standard constructors, read when the table is
// asked for (NIL before the prelude is linked).
struct ExtensionInterface {
    storage::Name nameUnit, nameNil, nameCons, nameFalse, nameTrue, nameNothing, nameJust;
    storage::Name nameLeft, nameRight;  // the two further standard values: Either's constructors
    storage::Cell (*makeInt)(int);
    storage::Cell (*makeChar)(int);
    int (*charCode)(storage::Cell);
    storage::Cell (*makeFloat)(double);
    storage::Cell (*makeTuple)(int);
    storage::Cell (*makePair)(storage::Cell, storage::Cell);
    storage::Cell (*makeMallocPtr)(void*, void (*)(void*));
    void* (*mallocPtrAddress)(storage::Cell);
    int (*makeStablePtr)(storage::Cell);
    storage::Cell (*derefStablePtr)(int);
    void (*freeStablePtr)(int);
    void (*eval)(storage::Cell);
    storage::Cell (*evalCatching)(storage::Cell);
    void (*failEvaluation)(int);
    int* argumentCount;
    storage::Cell* resultHead;
    int* resultInt;
    float* resultFloat;
    void (*collectGarbage)();
    void (*stackOverflow)();  // "Control stack overflow"
    void (*internalError)(const char*);
    void (*registerPrimModule)(storage::PrimModule*);
    storage::Name (*addConstructorName)(storage::Text, int, int, storage::Cell);
    storage::Text (*newVarText)();
    storage::Cell* (*fstAddress)(storage::Cell);
    storage::Cell* (*sndAddress)(storage::Cell);
    storage::Cell* stack;
    int* stackPointer;
};
const ExtensionInterface* extensionInterface();

// Called by the parser when a script declares that its module's primitives
// come from an extension library.  No library can be loaded on this
// platform, so unless the module is one linked into Tarn this reports
// "Unable to load extra primitives" with the script's name.
void loadExtensionModule();

// ---------------------------------------------------------------- scripts

// Called by the parser with the list of imported module identifiers of the
// module being read: queues the scripts of modules not yet read before it.
// True when any was queued, so that the current script is read again later.
bool chaseImports(storage::Cell imports);

// Finds a script as the loader does: beside `along` (when given), on the
// search path, then as given, each with "", ".hs" and ".lhs" appended.
// Writes the absolute name into result (PATH_MAX bytes) and returns true,
// or returns false when there is no such readable file.
bool resolveScriptPath(const char* along, const char* name, char* result);

// The file of script i (0 is the prelude) once it has been read, as the
// loader found it; nullptr for a script not read.  The windows that show
// where a definition is (scriptOfName and its kin give the script) use it.
const char* scriptFile(int i);

// Progress line shown while a script is processed: "Parsing" with the
// file size as goal, then the later phases with their numbers of bindings.
void setGoal(const char* text, long total);
void soFar(long n);
void goalDone();

// ---------------------------------------------------------------- options

// Toggles are named by one character; the settings below are those the
// foundations need.  The full option syntax lives in options.cpp.
bool toggle(char letter);
void setToggle(char letter, bool on);
const char* repeatString();  // the repeat-last-expression string

// The "{Tarn}" home directory: TARNHOME, or the source tree when running
// from the build tree, or the installed share directory.
const char* tarnHome();

// ---------------------------------------------------------------- the windowed front end

// What the main window, its dialogs and its commands reach besides the
// console: the option settings the options dialog edits, the script list
// the module manager edits, and the way back into the command loop.

// Options (options.cpp).  The setters replace a setting as it stands; an
// empty editor removes it.
void applyOptionString(const char* text);
const char* optionsToText();
const char* promptFormat();
const char* searchPath();
const char* editorCommand();  // nullptr when no editor is set
int requestedHeapSize();
void setPromptFormat(const char* text);
void setRepeatString(const char* text);
void setSearchPath(const char* text);
void setEditorCommand(const char* text);
// The heap size for the next start (the heap in use keeps its size).
void setRequestedHeapSize(int size);

// The script list (scripts.cpp): slot 0 is the prelude, `scriptsRead` of
// the `namesUsed` entries are read.
int scriptsRead();
int namesUsed();
const char* scriptFileName(int i);
void addScriptFile(const char* name, bool search);
void dropScriptNamesFrom(int n);
void readScriptFiles(int n);
bool projectLoaded();
void forgetProject();
void showSession();

// A front-end command that abandons whatever the interpreter is doing and
// then works at the prompt (reload, add a script): jumps back to the command
// loop, which runs `command` (when given) after RESET and the roll-back,
// where a command read from the console would run.  Only once the prelude
// is loaded: before that, any jump back to the loop ends Tarn.
[[noreturn]] void restartCommandLoop(void (*command)());

}  // namespace driver
