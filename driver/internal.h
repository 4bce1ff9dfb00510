// Declarations shared by the files of the driver and by nothing else.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

#include "storage/storage.h"

namespace driver {

// ---------------------------------------------------------------- interruption

// Drops a break that is held or not yet passed on: called when a command
// has ended, so that a late break can never end the next one.
void dropBreakRequests();
// The stream for the reports that do not follow the error convention:
// internal and fatal errors and "{Interrupted!}".  Standard output at the
// prompt; tarn-run, whose standard output is the program's, sends them to
// standard error with every other error.
void setReportStream(FILE* stream);

// ---------------------------------------------------------------- options

void applyOptionString(const char* text);
bool applyOptionWord(const char* word);
// Applies `first` and every further word of the current input as options.
void applyOptionWords(const char* first);
void optionHelp();
const char* optionsToText();
void setOptionDefaults();        // editor and search path, at initialisation
const char* promptFormat();
const char* searchPath();
const char* editorCommand();     // nullptr when no editor is set
bool editorIsUsers();            // set by -E or the options dialog, not the default
int requestedHeapSize();
void noteHeapCreated();      // the heap size is fixed from now on

// ---------------------------------------------------------------- saved image

// The prelude's load from its saved image (image.cpp): readPreludeImage
// restores the image and shows what the load shows, or answers false (the
// interpreter as INSTALL left it) when no image fits; writePreludeImage
// saves the state a load has just produced, when it can.
void beginPreludeLoad();
void noteLoadingGoal(const char* text);  // a progress phase of the load
bool readPreludeImage(const char* prelude);
void writePreludeImage(const char* prelude);
void imageDriver();  // the driver's SAVE_IMAGE and RESTORE_IMAGE

// ---------------------------------------------------------------- scripts

// Script files in the list (the prelude's included): as many as there are
// script marks in the large profile.
constexpr int SCRIPT_CAPACITY = storage::LARGE_PROFILE ? storage::SCRIPT_MARK_CAPACITY : 64;

void initScripts();              // slot 0 reserved for the prelude
void addScriptFile(const char* name, bool search);
void setPreludeFile(const char* fullName);
void dropScriptNamesFrom(int n);
void readScriptFiles(int n);
int scriptsRead();
const char* scriptFileName(int i);
int namesUsed();
void loadProject(const char* name);
void forgetProject();
bool projectLoaded();
void projectCommand();
void loadCommand();
void alsoCommand();
void showSession();


// A name given to Tarn may use '\' for '/'.
std::string withSlashes(const char* name);

// ---------------------------------------------------------------- programs

// While a program that Tarn waits for runs in the foreground it has the
// terminal; Tarn gets it back in the state it lent it, however the wait
// ends.
struct TerminalLent {
    TerminalLent();
    ~TerminalLent();
    TerminalLent(const TerminalLent&) = delete;
    TerminalLent& operator=(const TerminalLent&) = delete;
};
// Starts the program (args[0], found on PATH) with the argument vector and
// returns its process id, or 0 with the error number in `error`.  With
// NO_OUTPUT it shares Tarn's standard output and error, and its standard
// input when that is a terminal; otherwise its standard output and error
// go to the descriptor `output`, its standard input is /dev/null, and it
// runs in a process group of its own.
constexpr int NO_OUTPUT = -1;
pid_t startProgram(const std::vector<std::string>& args, int output, int& error);
// Waits for the program to end: its wait status, 0 if another collected it.
int waitForProgram(pid_t pid);

// ---------------------------------------------------------------- editor, shell, directory

void editCommand();       // ":edit [file]"
void findCommand();       // ":find name"
void changeDirectoryCommand();  // ":cd [dir]"
// The editor when no -E sets one: EDITOR, else "vi", with VISUAL before
// them when a windowed front end shows the editor.
std::string defaultEditor();
// Tells the user interface which file the editor button now opens.
void showEditFile(const char* name);
// Runs the initialisation routine of every extension module linked into
// Tarn, at INSTALL, after every other control entry.
void installBuiltinExtensions();

// ---------------------------------------------------------------- prompt

// Reads the command word of the line at the prompt, as readCommandWord
// does; meanwhile the terminal's line editor can complete words with Tab.
int readCommandAtPrompt();

// The module named by ":module" if it exists, else the last one loaded.
storage::Module currentEvaluationModule();
// The current evaluation module's name for the prompt.
const char* evaluationModuleName();
void setEvaluationModule(const char* name);
std::string objToStr(storage::Module m, storage::Cell object);
void evaluateCommand();
void printStatistics();
// No newline, type or statistics after the program's own output.
void setProgramOutputOnly(bool on);
// The evaluation's part of the driver's control step.
void markEvaluationRoots();
void resetEvaluation();
void typeCommand();
void namesCommand();
void moduleCommand();
void infoCommand();

}  // namespace driver
