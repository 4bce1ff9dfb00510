// The shell escape (":!command", "!command") and the System library's
// `system`: the user's shell (SHELL, else /bin/sh) runs the command, given
// to it whole as the one argument after "-c"; an empty command starts the
// shell itself.  On the terminal the command has the terminal, as the
// editor does, and the interrupt key is its own; in the console window what
// it writes to its standard output and error is shown in the console as it
// comes, the window staying alive meanwhile.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "driver/driver.h"
#include "driver/internal.h"

namespace driver {

namespace {

constexpr int WAIT_MS = 10;               // one poll for output; the pump runs after each
constexpr int OUTPUT_BLOCK = 512;         // bytes read from the command at once
constexpr int READS_AFTER_END = 64;       // blocks still taken once the shell has ended
constexpr int TERMINATION_WAITS = 100;    // polls for a command told to end, before it is killed
constexpr int SIGNAL_STATUS_BASE = 128;   // a shell's status for a command ended by a signal

// The status a shell reports for a command: its exit status, or 128 and
// the number of the signal that ended it.
int exitStatus(int wait) {
    if (WIFEXITED(wait)) return WEXITSTATUS(wait);
    if (WIFSIGNALED(wait)) return SIGNAL_STATUS_BASE + WTERMSIG(wait);
    return 0;
}

[[noreturn]] void cannotExecute(const std::string& command) {
    errorMessage(0, "\nCannot execute: %s\n", command.c_str());
}

// A command whose output the console shows.  If Tarn leaves it before it
// has ended (Stop in the window), it is asked to end, with everything it
// started, and killed if it does not; either way it is collected.
struct CollectedCommand {
    int output = -1;  // the reading end of its output pipe
    pid_t pid = 0;
    bool ended = false;
    int status = 0;

    CollectedCommand() = default;
    CollectedCommand(const CollectedCommand&) = delete;
    CollectedCommand& operator=(const CollectedCommand&) = delete;
    ~CollectedCommand() {
        if (pid > 0 && !ended) {
            kill(-pid, SIGTERM);
            for (int i = 0; i < TERMINATION_WAITS && waitpid(pid, &status, WNOHANG) == 0; ++i) poll(nullptr, 0, WAIT_MS);
            if (waitpid(pid, &status, WNOHANG) == 0) {
                kill(-pid, SIGKILL);
                waitForProgram(pid);
            }
        }
        if (output >= 0) close(output);
    }

    void noteEnd() {
        if (!ended && waitpid(pid, &status, WNOHANG) == pid) ended = true;
    }

    // Shows what comes from the pipe until the shell has ended and nothing
    // more is waiting.  A program the command left running in the
    // background may go on writing, but is not waited for.
    void showOutput() {
        bool open = true;
        int readsAfterEnd = 0;
        char block[OUTPUT_BLOCK];
        for (;;) {
            noteEnd();
            if (ended && (!open || readsAfterEnd++ >= READS_AFTER_END)) return;
            if (open) {
                pollfd p{output, POLLIN, 0};
                if (poll(&p, 1, ended ? 0 : WAIT_MS) > 0) {
                    ssize_t n = read(output, block, sizeof block);
                    if (n > 0) {
                        for (ssize_t i = 0; i < n; ++i) console::streamPutChar(static_cast<unsigned char>(block[i]), stdout);
                        console::streamFlush(stdout);
                    } else if (n == 0 || errno != EINTR) {
                        open = false;
                    }
                } else if (ended) {
                    return;
                }
            } else {
                poll(nullptr, 0, WAIT_MS);
            }
            console::consolePumpNow();
        }
    }
};

int runShownInConsole(const std::vector<std::string>& args, const std::string& command) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) cannotExecute(command);
    CollectedCommand running;
    running.output = pipeEnds[0];
    int error = 0;
    running.pid = startProgram(args, pipeEnds[1], error);
    close(pipeEnds[1]);
    if (running.pid == 0) cannotExecute(command);
    running.showOutput();
    return running.status;
}

int runOnTerminal(const std::vector<std::string>& args, const std::string& command) {
    TerminalLent lent;
    int error = 0;
    pid_t pid = startProgram(args, NO_OUTPUT, error);
    if (pid == 0) cannotExecute(command);
    return waitForProgram(pid);
}

}  // namespace

int runShell(const char* command) {
    const char* shell = std::getenv("SHELL");
    std::vector<std::string> args{shell && *shell ? shell : "/bin/sh"};
    std::string shown = args[0];
    if (command && *command) {
        shown = command;
        args.push_back("-c");
        args.push_back(command);
    }
    console::streamFlush(stdout);
    console::streamFlush(stderr);
    int wait = 0;
    switch (console::installedBackend()->programOutput) {
    case console::ProgramOutput::NONE: cannotExecute(shown);
    case console::ProgramOutput::TERMINAL: wait = runOnTerminal(args, shown); break;
    case console::ProgramOutput::CONSOLE: wait = runShownInConsole(args, shown); break;
    }
    // The interrupt key typed while the command ran was meant for the
    // command.  Only if it ended the command does it go on to end the
    // program that ran it, as it would a shell script.
    if (!(WIFSIGNALED(wait) && WTERMSIG(wait) == SIGINT)) dropBreakRequests();
    return exitStatus(wait);
}

}  // namespace driver
