// libFuzzer target for everything behind the parser: each input is loaded
// as a script after the prelude (static analysis, type checking,
// compilation) and, when it loads, its `main` runs as tarn-run would run
// it (the machine and the primitives).  Every error must end in the error
// jump, never in a crash, a hang or a sanitizer report; the tables are
// rolled back to the prelude after each input.
//
// An internal error is a fault of the interpreter's, whatever the input,
// and so a finding (faults.h).  What one program leaves behind (a cached
// value, a handle, a half-finished update cut short by the budget) may
// make a later one fail, and then the finding alone does not show the
// fault: with an internal error the inputs run before it in this process
// are written beside it, the latest as recent-1.hs.
//
// A program may do anything a program can, so it is bounded on every side:
// - reductions: the console backend here is the silent one with a pump
//   that counts.  The evaluator calls the pump at every reduction (and the
//   printer and the Integer loops at every step), so once the budget is
//   spent the pump raises the break, as Ctrl+C would, and the program ends
//   "{Interrupted!}" at its next reduction;
// - output: the console discards it; a file may not grow past a limit;
// - effects: the interpreter runs on a thread of its own, sandboxed
//   (sandbox.h) so that it writes nowhere but in its scratch directory,
//   which is the program's current directory and is emptied after each
//   input, and in the directory of libFuzzer's findings (a crash report is
//   written from the thread that crashed); it can start no program,
//   `system`'s shell included.  libFuzzer's own thread writes the corpus.
//   Without the kernel's sandbox the scripts are still loaded, but no
//   `main` is run.
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "console/console.h"
#include "driver/driver.h"
#include "driver/internal.h"
#include "faults.h"
#include "input/input.h"
#include "sandbox.h"
#include "storage/storage.h"

namespace {

constexpr const char* BUILT_IN_OPTIONS = "-p\"%s> \" -r$$";
constexpr int PUMP_INTERVAL = 250;  // pump calls between counted pumps
constexpr long PUMP_BUDGET = 400;   // counted pumps: about 100000 reductions
constexpr long FILE_SIZE_LIMIT = 16L << 20;
constexpr const char* DEFAULT_FINDINGS = "fuzz-findings";
constexpr size_t WORKER_STACK = 8u << 20;  // a terminal's usual stack limit
constexpr size_t RECENT_INPUTS = 32;

struct State {
    console::Backend backend{};
    bool bounded = false;  // a program is running under the budget
    long pumpsLeft = 0;
    std::string scratch;   // the program's current directory
    std::string script;    // where each input is written
    std::string findings;  // libFuzzer's directory for crash reports
    bool runPrograms = false;
    // The interpreter's thread and the input it is given.
    bool workerStarted = false;
    std::mutex lock;
    std::condition_variable changed;
    const uint8_t* data = nullptr;
    size_t size = 0;
    bool inputWaiting = false;
    std::deque<std::string> recent;  // the inputs before the current one, latest first
};
// Never destroyed: the interpreter's thread still waits on it at exit.
State& state = *new State;

int countingPump() {
    if (state.bounded && --state.pumpsLeft < 0) driver::breakSignal();
    return 0;
}

std::string absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char cwd[PATH_MAX];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

// libFuzzer's command line with the place of its findings made absolute,
// since a finding may be written while the program's directory is the
// current one.  Without one named, findings go into a directory of their
// own rather than into the current directory, which the sandbox would
// then have to leave open to the program.
void takeFindingsArgument(int* argc, char*** argv) {
    static std::vector<std::string> words;
    static std::vector<char*> pointers;
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path="}) {
            size_t n = std::strlen(flag);
            if (arg.compare(0, n, flag) == 0) {
                arg = flag + absolute(arg.substr(n));
                state.findings = directoryOf(arg.substr(n));
            }
        }
        words.push_back(arg);
    }
    if (state.findings.empty()) {
        state.findings = absolute(DEFAULT_FINDINGS);
        mkdir(state.findings.c_str(), 0777);
        words.push_back("-artifact_prefix=" + state.findings + "/");
    }
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(words.size());
    *argv = pointers.data();
}

void writeRecentInputs() {
    for (size_t i = 0; i < state.recent.size(); ++i) {
        std::string name = state.findings + "/recent-" + std::to_string(i + 1) + ".hs";
        if (FILE* f = std::fopen(name.c_str(), "wb")) {
            std::fwrite(state.recent[i].data(), 1, state.recent[i].size(), f);
            std::fclose(f);
        }
    }
    std::fprintf(stderr, "tarn_fuzz_run: the %zu inputs before it are in %s/recent-*.hs\n", state.recent.size(),
                 state.findings.c_str());
}

void loadPrelude() {
    state.backend = *console::silentBackend();
    state.backend.pump = countingPump;
    state.backend.pumpInterval = PUMP_INTERVAL;
    console::installBackend(&state.backend);
    fuzz_faults::install();
    fuzz_faults::beforeAbort = writeRecentInputs;
    driver::initScripts();
    driver::setOptionDefaults();
    driver::applyOptionString(BUILT_IN_OPTIONS);
    for (char letter : {'w', 's', 't', '.'}) driver::setToggle(letter, false);
    char prelude[PATH_MAX];
    if (!driver::resolveScriptPath(nullptr, "Prelude.hs", prelude)) {
        std::fprintf(stderr, "tarn_fuzz_run: no Prelude.hs on the search path %s\n", driver::searchPath());
        std::exit(1);
    }
    driver::setPreludeFile(prelude);
    try {
        driver::setBreakEnabled(true);
        driver::broadcastControl(driver::INSTALL);
        driver::noteHeapCreated();
        driver::setEvaluationModule("");
        storage::PreciseRoots precise;
        driver::readScriptFiles(0);
    } catch (const driver::RecoveryJump&) {
    }
    if (driver::scriptsRead() != 1) {
        std::fprintf(stderr, "tarn_fuzz_run: the prelude %s does not load\n", prelude);
        std::exit(1);
    }
}

bool writeScript(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(state.script.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// Runs a step as a command would; an error or a break ends only the step.
template <typename F>
bool attempt(F&& step) {
    try {
        storage::PreciseRoots precise;
        step();
        return true;
    } catch (const driver::ProgramExit&) {
        return true;
    } catch (const driver::RecoveryJump&) {
        return false;
    }
}

void runMain() {
    driver::broadcastControl(driver::RESET);
    driver::setProgramOutputOnly(true);
    input::openStringInput("main");
    state.pumpsLeft = PUMP_BUDGET;
    state.bounded = true;
    attempt([] { driver::evaluateCommand(); });
    state.bounded = false;
}

void runInput(const uint8_t* data, size_t size) {
    int stackBase = 0;
    storage::setStackBase(&stackBase);
    if (!writeScript(data, size)) return;
    driver::dropBreakRequests();
    driver::setBreakEnabled(true);
    driver::broadcastControl(driver::RESET);
    driver::dropScriptNamesFrom(1);
    driver::addScriptFile(state.script.c_str(), false);
    bool loaded = attempt([] { driver::readScriptFiles(1); }) && driver::scriptsRead() == driver::namesUsed();
    if (loaded && state.runPrograms) runMain();
    driver::dropBreakRequests();
    driver::setBreakEnabled(true);
    driver::broadcastControl(driver::RESET);
    driver::dropScriptNamesFrom(1);
    driver::setProgramOutputOnly(false);
    fuzz_sandbox::emptyDirectory(state.scratch);
    state.recent.emplace_front(reinterpret_cast<const char*>(data), size);
    if (state.recent.size() > RECENT_INPUTS) state.recent.pop_back();
}

void* workerMain(void*) {
    std::string why;
    state.runPrograms = fuzz_sandbox::close({state.scratch, state.findings}, why);
    if (!state.runPrograms)
        std::fprintf(stderr, "tarn_fuzz_run: no sandbox (%s): scripts are loaded, but their main is not run\n",
                     why.c_str());
    // The program's relative file names are in its own directory, the
    // current directory of this thread alone: libFuzzer's keeps its own.
    if (unshare(CLONE_FS) != 0 || chdir(state.scratch.c_str()) != 0) {
        std::perror(state.scratch.c_str());
        std::exit(1);
    }
    loadPrelude();
    std::unique_lock<std::mutex> hold(state.lock);
    for (;;) {
        state.changed.wait(hold, [] { return state.inputWaiting; });
        runInput(state.data, state.size);
        state.inputWaiting = false;
        state.changed.notify_all();
    }
}

// The thread is started with the first input rather than at start-up, so
// that the parent process of libFuzzer's -fork and -merge modes, which runs
// no input, loads no prelude.
void startWorker() {
    state.workerStarted = true;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, WORKER_STACK);
    pthread_t worker;
    if (pthread_create(&worker, &attributes, workerMain, nullptr) != 0) {
        std::perror("pthread_create");
        std::exit(1);
    }
    pthread_attr_destroy(&attributes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    takeFindingsArgument(argc, argv);
    state.scratch = fuzz_sandbox::scratchDirectory();
    state.script = state.scratch + "/Fuzz.hs";
    fuzz_sandbox::limitFileSize(FILE_SIZE_LIMIT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!state.workerStarted) startWorker();
    std::unique_lock<std::mutex> hold(state.lock);
    state.data = data;
    state.size = size;
    state.inputWaiting = true;
    state.changed.notify_all();
    state.changed.wait(hold, [] { return !state.inputWaiting; });
    return 0;
}
