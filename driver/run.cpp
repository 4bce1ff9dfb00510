// tarn-run FILE ARGUMENT...: loads the prelude and FILE without a word, evaluates
// `main` as the prompt would, and exits 0 when it ran to the end or 1 on
// any error (load, type, program error, interruption).  Only what the
// program writes reaches standard output; every report of Tarn's own (the
// errors, internal and fatal ones included, and an interruption) goes to
// standard error.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "driver/driver.h"
#include "driver/internal.h"
#include "input/input.h"
#include "prims/prims.h"
#include "storage/storage.h"

namespace driver {

namespace {

constexpr const char* BUILT_IN_OPTIONS = "-p\"%s> \" -r$$";
constexpr const char* USAGE = "Usage: tarn-run FILE [ARGUMENT...]\n";
constexpr const char* HELP_TEXT =
    "Runs the Haskell program FILE: loads it with the prelude, evaluates its main\n"
    "and exits 0 when the program ran to its end, 1 on any error (reported on\n"
    "standard error), or with the status the program gave exitWith.  The\n"
    "ARGUMENTs are the program's getArgs; options come from TARNFLAGS.\n";

// The loader's messages and progress line are kept from standard output
// by a backend that wraps the terminal's: while `muted`, standard output is
// dropped.  Every report of an error goes to standard error and gets
// through.
struct Quiet {
    const console::Backend* wrapped = nullptr;
    console::Backend backend{};
    bool muted = false;
};
Quiet quiet;

void quietPutChar(int ch, bool errorStream) {
    if (quiet.muted && !errorStream) return;
    quiet.wrapped->putChar(ch, errorStream);
}

void installQuietConsole() {
    quiet.wrapped = console::installedBackend();
    quiet.backend = *quiet.wrapped;
    quiet.backend.putChar = quietPutChar;
    console::installBackend(&quiet.backend);
}

// The program's name as getProgName gives it: the script's file name
// without its directories, as the command line named it.
const char* programName(const char* file) {
    const char* slash = std::strrchr(file, '/');
    return slash ? slash + 1 : file;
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
    setReportStream(stderr);
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        console::streamPrintf(stdout, "%s%s", USAGE, HELP_TEXT);
        console::streamFlush(stdout);
        std::exit(0);
    }
    if (argc < 2) {
        console::streamPrintf(stderr, "%s", USAGE);
        console::streamFlush(stderr);
        std::exit(1);
    }
    // The program sees the words after FILE as its arguments.
    prims::setProgramArguments(programName(argv[1]), argc - 2, argv + 2);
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
            // What the program wrote last may still have been on its way.
            console::streamFlush(stdout);
            if (console::streamRefused(stdout)) errorMessage(0, "Cannot write to file: <stdout>");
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
