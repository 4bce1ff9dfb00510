// The interpreter's top level: the banner, initialisation and the command
// loop.  Every error ends the current command by the RecoveryJump, caught
// only here; each iteration then starts with RESET and a roll-back of the
// tables to the state before the previous command.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/console.h"
#include "driver/driver.h"
#include "driver/internal.h"
#include "input/input.h"
#include "storage/storage.h"

namespace driver {

// Searched in this order; ":x" with one letter matches the first entry whose
// second character is x, and the final empty entry matches an expression.
const CommandEntry commandTable[] = {
    {":?", HELP},     {":cd", CHGDIR},  {":also", ALSO},       {":type", TYPEOF},  {":!", SYSTEM},
    {":load", LOAD},  {":reload", RELOAD}, {":gc", COLLECT},   {":edit", EDIT},    {":quit", QUIT},
    {":set", SET},    {":find", FIND},  {":names", NAMES},     {":info", INFO},    {":project", PROJECT},
    {":module", SETMODULE}, {"", EVAL}, {nullptr, EVAL},
};

namespace {

constexpr const char* VERSION = "Version 261220";
// The banner's one extra line in the large profile.
constexpr const char* LARGE_BANNER_LINE =
    "Large profile: 32-bit Int, double-precision Double, room limited by memory.";
constexpr const char* BUILT_IN_OPTIONS = "-p\"%s> \" -r$$";

const char* const banner[] = {
    " ######   ####   #####   ##   ##",
    "   ##    ##  ##  ##  ##  ###  ##                         Tarn  Haskell 1.4",
    "   ##    ######  #####   ## # ##",
    "   ##    ##  ##  ##  ##  ##  ###       An interactive interpreter for Haskell,",
    "   ##    ##  ##  ##   ## ##   ##       with type classes and lazy evaluation",
};

struct State {
    std::string projectArgument;
    bool haveProjectArgument = false;
    // The fatal message for an error during start-up: which option string
    // was being applied, so that a stale TARNFLAGS or a mistyped argument
    // can be found, and once they are applied the prelude.
    std::string startupFailure = "Unable to load prelude";
    // A front-end command waiting for the top of the loop (restartCommandLoop).
    void (*frontEndCommand)() = nullptr;
};
State state;

void printBanner() {
    for (const char* line : banner) console::streamPrintf(stdout, "%s\n", line);
    console::streamPrintf(stdout, "================================================== %-14s =============\n",
                          VERSION);
    console::streamPrintf(stdout, "\n");
    console::streamPrintf(stdout, "Tarn is written by the Tarn developers and comes with no warranty.\n");
    console::streamPrintf(stdout, "Report problems and ideas to the Tarn project's issue tracker.\n");
    if (storage::LARGE_PROFILE) console::streamPrintf(stdout, "%s\n", LARGE_BANNER_LINE);
    console::streamPrintf(stdout, "\n");
    console::streamFlush(stdout);
}

void printCommandList() {
    console::streamPrintf(stdout,
        "LIST OF COMMANDS:  Any command may be abbreviated to :c where\n"
        "c is the first character in the full name.\n\n"
        ":load <filenames>   load modules from specified files\n"
        ":load               clear all files except prelude\n"
        ":also <filenames>   read additional modules\n"
        ":reload             repeat last load command\n"
        ":project <filename> use project file\n"
        ":edit <filename>    edit file\n"
        ":edit               edit last module\n"
        ":module <module>    set module for evaluating expressions\n"
        "<expr>              evaluate expression\n"
        ":type <expr>        print type of expression\n"
        ":?                  display this list of commands\n"
        ":set <options>      set command line options\n"
        ":set                help on command line options\n"
        ":names [pat]        list names currently in scope\n"
        ":info <names>       describe named objects\n"
        ":find <name>        edit module containing definition of name\n"
        ":!command           shell escape\n"
        ":cd dir             change directory\n"
        ":gc                 force garbage collection\n"
        ":quit               exit Tarn interpreter\n");
}

void setCommand() {
    const char* word = input::readFileArgument();
    if (!word) {
        optionHelp();
        return;
    }
    applyOptionWords(word);
}

void collectCommand() {
    storage::setStackScan(false);
    storage::collectGarbage();
    storage::setStackScan(true);
    console::streamPrintf(stdout, "Garbage collection recovered %d cells\n", storage::freeCount());
}

// Program arguments: "+" and a name give the project file; other words
// starting with '+' or '-' are options; anything else is a script.
void readProgramArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        state.startupFailure = std::string("Bad argument \"") + arg + "\" on the command line";
        if (std::strcmp(arg, "+") == 0 && i + 1 < argc) {
            if (state.haveProjectArgument) errorMessage(0, "Multiple project filenames on command line");
            state.projectArgument = argv[++i];
            state.haveProjectArgument = true;
        } else if (!applyOptionWord(arg)) {
            addScriptFile(arg, true);
        }
    }
}

void initialise(int argc, char** argv) {
    initScripts();
    setOptionDefaults();
    applyOptionString(BUILT_IN_OPTIONS);
    const char* flags = std::getenv("TARNFLAGS");
    state.startupFailure = std::string("Bad option in TARNFLAGS=\"") + (flags ? flags : "") + "\"";
    applyOptionString(flags ? flags : "");
    readProgramArguments(argc, argv);
    state.startupFailure = "Unable to load prelude";

    char prelude[PATH_MAX];
    if (!resolveScriptPath(nullptr, "Prelude.hs", prelude)) {
        console::streamPrintf(stdout, "Prelude not found on current path: \"%s\"\n", searchPath());
        fatalError("Unable to load prelude");
    }
    setPreludeFile(prelude);
    broadcastControl(INSTALL);
    noteHeapCreated();
    setEvaluationModule("");
    if (state.haveProjectArgument) {
        if (namesUsed() > 1) console::streamPrintf(stdout, "\nUsing project file, ignoring additional filenames\n");
        loadProject(state.projectArgument.c_str());
    }
    {
        // Loading keeps its cells in explicit roots, as every command does.
        storage::PreciseRoots precise;
        readScriptFiles(0);
    }
    console::streamPrintf(stdout, "Type :? for help\n");
}

std::string formatPrompt() {
    std::string prompt;
    const char* module = evaluationModuleName();
    for (const char* p = promptFormat(); *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            prompt += module;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            prompt += '%';
            ++p;
        } else {
            prompt += *p;
        }
    }
    return prompt;
}

// One command line.  Returns false when the loop is to end.
bool runCommand() {
    // Every command keeps the cells it holds in explicit roots.
    storage::PreciseRoots precise;
    switch (readCommandAtPrompt()) {
    case EDIT: editCommand(); break;
    case FIND: findCommand(); break;
    case LOAD: loadCommand(); break;
    case ALSO: alsoCommand(); break;
    case PROJECT: projectCommand(); break;
    case RELOAD: readScriptFiles(1); break;
    case EVAL: evaluateCommand(); break;
    case TYPEOF: typeCommand(); break;
    case HELP: printCommandList(); break;
    case NAMES: namesCommand(); break;
    case BADCMD:
        console::streamPrintf(stdout, "Command not recognised.  ");
        console::streamPrintf(stdout, "Type :? for help\n");
        break;
    case SET: setCommand(); break;
    case QUIT: return false;
    case SYSTEM:
        if (runShell(input::readRestOfLine()) != 0)
            console::streamPrintf(stdout, "Warning: Shell escape terminated abnormally\n");
        break;
    case CHGDIR: changeDirectoryCommand(); break;
    case INFO: infoCommand(); break;
    case COLLECT: collectCommand(); break;
    case SETMODULE: moduleCommand(); break;
    case NOCMD: break;
    }
    return true;
}

// Runs where a command read from the console would, so that it finds the
// tables rolled back and every subsystem reset, whatever it interrupted.
void runFrontEndCommand() {
    void (*command)() = state.frontEndCommand;
    state.frontEndCommand = nullptr;
    if (!command) return;
    storage::PreciseRoots precise;
    command();
}

void commandLoop(int argc, char** argv) {
    bool jumped = false;
    for (;;) {
        try {
            dropBreakRequests();  // meant for the command that has just ended
            setBreakEnabled(true);
            if (scriptsRead() == 0) {
                if (jumped) fatalError(state.startupFailure.c_str());
                initialise(argc, argv);
            }
            for (;;) {
                broadcastControl(RESET);
                if (scriptsRead() > 0) storage::rollBackScripts(scriptsRead() - 1);
                runFrontEndCommand();
                console::streamFlush(stdout);
                input::openConsoleInput(formatPrompt().c_str());
                if (!runCommand()) return;
                console::streamFlush(stdout);
            }
        } catch (const RecoveryJump&) {
            jumped = true;
            console::streamFlush(stdout);
        }
    }
}

}  // namespace

void restartCommandLoop(void (*command)()) {
    state.frontEndCommand = command;
    throw RecoveryJump{};
}

void interpreterMain(int argc, char** argv) {
    int stackBase = 0;
    storage::setStackBase(&stackBase);
    printBanner();
    commandLoop(argc, argv);
    console::streamPrintf(stdout, "[Leaving Tarn]\n");
    console::streamFlush(stdout);
    int status = broadcastControl(EXIT);
    std::exit(status);
}

}  // namespace driver
