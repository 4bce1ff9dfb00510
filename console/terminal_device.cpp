// The device under the terminal console on Linux: the process's terminal
// (or pipes), its modes and its signals.
//
// Signals.  Ctrl+C is the break signal: its handler only sets a flag, which
// the pump passes on, and wakes any wait for input.  Every signal that ends
// the process first puts the terminal back into its normal mode.  SIGPIPE is
// ignored: a closed output pipe is seen as a failed write, which ends Tarn
// quietly.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <initializer_list>

#include "console/console.h"
#include "console/terminal.h"
#include "driver/driver.h"

namespace console::terminal {

namespace {

constexpr int DEFAULT_WIDTH = 80;

struct State {
    bool inputIsTerminal = false;
    bool outputIsTerminal[2] = {false, false};  // stdout, stderr
    // The terminal modes: those found when raw mode was entered (restored on
    // leaving it and by the signal handlers) and the raw ones.
    volatile sig_atomic_t raw = 0;
    termios saved{};
    termios rawModes{};
    // A pipe that the signal handlers write a byte into, so that a wait for
    // input that began just before the signal still wakes up.
    int wakePipe[2] = {-1, -1};
    FILE* editor = nullptr;
    // What each caught fatal signal did before, given back before the
    // signal is raised again.
    struct sigaction previous[NSIG] = {};
    // While a program Tarn waits for has the terminal: the modes to give
    // back afterwards, and what SIGQUIT did before it was ignored.
    bool released = false;
    bool releasedModes = false;
    termios beforeProgram{};
    struct sigaction quitBefore{};
};
State dev;

// ---------------------------------------------------------------- signals

void wake() {
    if (dev.wakePipe[1] >= 0) {
        ssize_t ignored = write(dev.wakePipe[1], "", 1);
        (void)ignored;  // a full pipe already wakes the wait
    }
}

void drainWakePipe() {
    char bytes[64];
    while (read(dev.wakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

// The parts of restoring the terminal that a signal handler may do.
void restoreForSignal() {
    if (dev.raw) tcsetattr(STDIN_FILENO, TCSANOW, &dev.saved);
    if (colourShown) {
        ssize_t ignored = write(STDOUT_FILENO, "\033[0m", 4);
        (void)ignored;
    }
}

void onBreakSignal(int) {
    int savedErrno = errno;
    breakRequested = 1;
    detail::pumpCountdown = 1;
    wake();
    errno = savedErrno;
}

void onResizeSignal(int) {
    int savedErrno = errno;
    if (!redrawRequested) redrawRequested = 1;
    wake();
    errno = savedErrno;
}

// Continued after a stop: raw mode back if a line was being read, and the
// line drawn again below whatever the shell printed meanwhile.
void onContinueSignal(int) {
    int savedErrno = errno;
    if (dev.raw) tcsetattr(STDIN_FILENO, TCSANOW, &dev.rawModes);
    redrawRequested = 2;
    wake();
    errno = savedErrno;
}

void installHandler(int sig, void (*handler)(int), int flags) {
    struct sigaction sa{};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    sigaction(sig, &sa, nullptr);
}

// A stop (Ctrl+Z outside raw mode, or kill -TSTP): the shell gets the
// terminal in its normal mode, and the stop happens with the default action.
// Raw mode comes back afterwards, also when the system discarded the stop
// (as it does for a process group that no shell controls).
void onStopSignal(int) {
    int savedErrno = errno;
    if (dev.raw) tcsetattr(STDIN_FILENO, TCSANOW, &dev.saved);
    installHandler(SIGTSTP, SIG_DFL, 0);
    raise(SIGTSTP);  // not blocked (SA_NODEFER): the process stops here
    installHandler(SIGTSTP, onStopSignal, SA_RESTART | SA_NODEFER);
    if (dev.raw) tcsetattr(STDIN_FILENO, TCSANOW, &dev.rawModes);
    errno = savedErrno;
}

// Restores the terminal, then lets the signal do what it did before Tarn
// caught it: a fault returns and faults again, anything else is raised anew.
void onFatalSignal(int sig, siginfo_t* info, void*) {
    int savedErrno = errno;
    restoreForSignal();
    // The session ends: the terminal hung up (its window was closed), or
    // Tarn was asked to terminate.  After a fault nothing is saved.
    if (sig == SIGHUP || sig == SIGTERM) saveHistoryFile();
    sigaction(sig, &dev.previous[sig], nullptr);
    bool fault = (sig == SIGSEGV || sig == SIGBUS || sig == SIGILL || sig == SIGFPE) && info && info->si_code > 0;
    if (!fault) raise(sig);
    errno = savedErrno;
}

void catchFatalSignal(int sig) {
    struct sigaction old{};
    if (sigaction(sig, nullptr, &old) != 0) return;
    if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) return;  // ignored on purpose (nohup)
    dev.previous[sig] = old;
    struct sigaction sa{};
    sa.sa_sigaction = onFatalSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
    sigaction(sig, &sa, nullptr);
}

// A stack overflow is a SIGSEGV with no stack left to handle it on, so the
// handlers run on a stack of their own (unless one is set up already, as
// the sanitizers do).
void provideSignalStack() {
    static char signalStack[64 * 1024];
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return;
    stack_t ss{};
    ss.ss_sp = signalStack;
    ss.ss_size = sizeof signalStack;
    sigaltstack(&ss, nullptr);
}

void installSignals() {
    if (pipe(dev.wakePipe) == 0) {
        for (int fd : dev.wakePipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    } else {
        dev.wakePipe[0] = dev.wakePipe[1] = -1;
    }
    // Interrupted system calls restart; the waits for input use poll, which
    // returns on a signal all the same.
    installHandler(SIGINT, onBreakSignal, SA_RESTART);
    installHandler(SIGWINCH, onResizeSignal, SA_RESTART);
    installHandler(SIGCONT, onContinueSignal, SA_RESTART);
    installHandler(SIGTSTP, onStopSignal, SA_RESTART | SA_NODEFER);
    installHandler(SIGPIPE, SIG_IGN, 0);
    provideSignalStack();
    for (int sig : {SIGHUP, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2, SIGALRM,
                    SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS})
        catchFatalSignal(sig);
}

FILE* openEditorStream() {
    if (dev.outputIsTerminal[0]) return stdout;
    if (dev.outputIsTerminal[1]) return stderr;
    if (!dev.inputIsTerminal) return nullptr;
    const char* name = ttyname(STDIN_FILENO);
    int fd = name ? open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC) : -1;
    FILE* f = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (!f && fd >= 0) close(fd);
    return f;
}

}  // namespace

void installDevice() {
    dev.inputIsTerminal = isatty(STDIN_FILENO);
    dev.outputIsTerminal[0] = isatty(STDOUT_FILENO);
    dev.outputIsTerminal[1] = isatty(STDERR_FILENO);
    dev.editor = openEditorStream();
    installSignals();
}

bool inputIsTerminal() { return dev.inputIsTerminal; }
bool outputIsTerminal(int which) { return dev.outputIsTerminal[which]; }
bool canRunPrograms() { return true; }

int pumpDevice() {
    if (breakRequested) {
        breakRequested = 0;
        driver::breakSignal();
    }
    return 0;
}

void enterRaw() {
    if (dev.raw || !dev.inputIsTerminal) return;
    if (tcgetattr(STDIN_FILENO, &dev.saved) != 0) return;
    termios raw = dev.saved;
    raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~(IXON | ICRNL | INLCR);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    dev.rawModes = raw;
    if (tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) == 0) dev.raw = 1;
}

void leaveRaw() {
    if (!dev.raw) return;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &dev.saved);
    dev.raw = 0;
}

Wake waitForInput() {
    for (;;) {
        if (breakRequested) return Wake::BREAK;
        if (redrawRequested) return Wake::REDRAW;
        pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {dev.wakePipe[0], POLLIN, 0}};
        int n = poll(p, dev.wakePipe[0] >= 0 ? 2 : 1, -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Wake::INPUT;  // the read that follows reports what is wrong
        }
        if (dev.wakePipe[0] >= 0 && (p[1].revents & POLLIN)) drainWakePipe();
        if (p[0].revents && !breakRequested && !redrawRequested) return Wake::INPUT;
    }
}

int readInputByte(int timeoutMs) {
    if (timeoutMs >= 0) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        int n;
        while ((n = poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {
        }
        if (n <= 0) return NO_BYTE;
    }
    unsigned char c;
    for (;;) {
        ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n == 1) return c;
        if (n == 0 || (errno != EINTR && errno != EAGAIN)) return EOF;
        if (errno == EAGAIN) {
            pollfd p{STDIN_FILENO, POLLIN, 0};
            poll(&p, 1, -1);
        }
    }
}

long readInputBlock(char* block, int size) { return read(STDIN_FILENO, block, size); }

FILE* editorStream() { return dev.editor; }

int screenWidth() {
    winsize ws{};
    int fd = dev.editor ? fileno(dev.editor) : STDOUT_FILENO;
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
    return DEFAULT_WIDTH;
}

// The quit key reaches the whole foreground process group; while the
// program runs it is meant for the program, and must not end Tarn with
// everything it has loaded.  The interrupt key only sets a flag here, which
// the driver drops once the program has ended.
void lendDevice() {
    if (dev.released) return;
    dev.released = true;
    dev.releasedModes = dev.inputIsTerminal && tcgetattr(STDIN_FILENO, &dev.beforeProgram) == 0;
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGQUIT, &ignore, &dev.quitBefore);
}

bool takeDeviceBack() {
    if (!dev.released) return false;
    dev.released = false;
    if (dev.releasedModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &dev.beforeProgram);
    sigaction(SIGQUIT, &dev.quitBefore, nullptr);
    return true;
}

void flushEditorStream() {
    if (dev.editor && dev.editor != stdout) std::fflush(dev.editor);
}

}  // namespace console::terminal
