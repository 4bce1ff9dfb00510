// tarn-run FILE ARGUMENT...: loads the prelude and FILE without a word, evaluates
// `main` as the prompt would, and exits 0 when it ran to the end or 1 on
// any error (load, type, program error, interruption).  Only what the
// program writes reaches standard output; error reports go to standard
// error as at the prompt.
#include <climits>
#include <cstdlib>

#include "console/console.h"
#include "driver/driver.h"
#include "driver/internal.h"
#include "input/input.h"
#include "prims/prims.h"
#include "storage/storage.h"

namespace driver {

namespace {

constexpr const char* BUILT_IN_OPTIONS = "-p\"%s> \" -r$$";

// The loader's messages and progress line are kept from standard output
// by a backend that wraps the terminal's: while `muted`, standard output is
// dropped, except a run of error-colour text that starts with a brace, as
// "{Interrupted!}" does.  Error reports go to standard error and get
// through.
struct Quiet {
    const console::Backend* wrapped = nullptr;
    console::Backend backend{};
    bool muted = false;
    int foreground = console::NORMAL_COLOUR;
    bool runStart = true;  // the next character starts a run of one colour
    bool passRun = false;  // the current run gets through
};
Quiet quiet;

void quietPutChar(int ch, bool errorStream) {
    if (quiet.muted && !errorStream) {
        if (quiet.runStart) {
            quiet.passRun = quiet.foreground == console::ERROR_COLOUR && ch == '{';
            quiet.runStart = false;
        }
        if (!quiet.passRun) return;
    }
    quiet.wrapped->putChar(ch, errorStream);
}

void quietSetAttribute(int foreground, int background, bool bright) {
    if (foreground != quiet.foreground) quiet.runStart = true;
    quiet.foreground = foreground;
    quiet.wrapped->setAttribute(foreground, background, bright);
}

void installQuietConsole() {
    quiet.wrapped = console::installedBackend();
    quiet.backend = *quiet.wrapped;
    quiet.backend.putChar = quietPutChar;
    quiet.backend.setAttribute = quietSetAttribute;
    console::installBackend(&quiet.backend);
}

// Options as the interpreter takes them, then the toggles that would add
// text of the interpreter's own to the program's output turned off.
void applyOptions() {
    setOptionDefaults();
    applyOptionString(BUILT_IN_OPTIONS);
    const char* flags = std::getenv("TARNFLAGS");
    applyOptionString(flags ? flags : "");
    for (char letter : {'w', 's', 't', '.'}) setToggle(letter, false);
}

void loadScripts(const char* file) {
    initScripts();
    applyOptions();
    char prelude[PATH_MAX];
    if (!resolveScriptPath(nullptr, "Prelude.hs", prelude)) {
        console::streamPrintf(stderr, "Prelude not found on current path: \"%s\"\n", searchPath());
        fatalError("Unable to load prelude");
    }
    setPreludeFile(prelude);
    addScriptFile(file, true);
    broadcastControl(INSTALL);
    noteHeapCreated();
    setEvaluationModule("");
    quiet.muted = true;
    {
        // Loading keeps its cells in explicit roots, as at the prompt: a
        // scan of the machine stack would keep whatever stray words point
        // to, and a load near the heap's limit would fail in some runs only.
        storage::PreciseRoots precise;
        readScriptFiles(0);
    }
    quiet.muted = false;
}

}  // namespace

void runProgram(int argc, char** argv) {
    int stackBase = 0;
    storage::setStackBase(&stackBase);
    installQuietConsole();
    if (argc < 2) {
        console::streamPrintf(stderr, "Usage: tarn-run FILE [ARGUMENT...]\n");
        console::streamFlush(stderr);
        std::exit(1);
    }
    // The program sees the words after FILE as its arguments.
    prims::setProgramArguments("Tarn", argc - 2, argv + 2);
    int status = 1;
    try {
        setBreakEnabled(true);
        loadScripts(argv[1]);
        // Every script must have been read: a file that failed leaves the
        // ones before it loaded, which is not the program asked for.
        if (scriptsRead() == namesUsed()) {
            broadcastControl(RESET);
            setProgramOutputOnly(true);
            input::openStringInput("main");
            evaluateCommand();
            status = 0;
        }
    } catch (const ProgramExit& exit) {
        status = exit.status;
    } catch (const RecoveryJump&) {
        quiet.muted = false;
        if (scriptsRead() == 0) fatalError("Unable to load prelude");
    }
    console::streamFlush(stdout);
    console::streamFlush(stderr);
    broadcastControl(EXIT);
    std::exit(status);
}

}  // namespace driver
