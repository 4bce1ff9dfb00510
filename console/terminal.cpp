// The terminal backend of the console: output, terminal modes and signals.
// Output goes to the process's standard output and standard error; colours
// become ANSI sequences only on a terminal, so transcripts of piped sessions
// are plain text.  The line editor and the reading of piped input are in
// terminal_input.cpp.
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
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "console/console.h"
#include "console/terminal.h"
#include "driver/driver.h"

namespace console {

namespace terminal {

volatile sig_atomic_t breakRequested = 0;
volatile sig_atomic_t redrawRequested = 0;

namespace {

constexpr int TERMINAL_PUMP_INTERVAL = 256;
constexpr int NORMAL_ATTRIBUTE = BLACK + 16 * WHITE;
constexpr int DEFAULT_WIDTH = 80;
constexpr int ROW_TEXT_SIZE = 512;

// ANSI colour numbers of Tarn's colours 0..7.
constexpr int ansiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct State {
    bool inputIsTerminal = false;
    bool outputIsTerminal[2] = {false, false};  // stdout, stderr
    // The attribute last sent to each terminal stream, and the wanted one.
    int sentAttribute[2] = {-1, -1};
    int wantedAttribute = NORMAL_ATTRIBUTE;
    // Set while standard output shows a colour other than the normal one,
    // so that a signal handler knows to reset it.
    volatile sig_atomic_t colourShown = 0;
    // Which stream has unflushed output, so that switching streams keeps the
    // order in which things were written.
    int pendingStream = -1;
    // The terminal modes: those found when raw mode was entered (restored on
    // leaving it and by the signal handlers) and the raw ones.
    volatile sig_atomic_t raw = 0;
    termios saved{};
    termios rawModes{};
    // A pipe that the signal handlers write a byte into, so that a wait for
    // input that began just before the signal still wakes up.
    int wakePipe[2] = {-1, -1};
    FILE* editor = nullptr;
    // What has been written on the terminal since the last line break.
    char rowText[ROW_TEXT_SIZE] = {};
    int rowTextLength = 0;
    int rowColumns = 0;
    int escape = 0;  // 0 outside an escape sequence, 1 after ESC, 2 inside "ESC ["
    // What each caught fatal signal did before, given back before the
    // signal is raised again.
    struct sigaction previous[NSIG] = {};
    // While a program Tarn waits for has the terminal: the modes to give
    // back afterwards, and what SIGQUIT did before it was ignored.
    bool released = false;
    bool releasedModes = false;
    termios beforeProgram{};
    struct sigaction quitBefore{};
    // A write to standard output or error failed since the last look.
    bool writeFailed[2] = {false, false};
};
State term;

FILE* streamFor(int which) { return which == 0 ? stdout : stderr; }

// ---------------------------------------------------------------- closed output

// A write to a closed pipe: the reader has gone, and so has every later
// line of output, so Tarn ends without a word.  The exit status says that
// output was lost.
[[noreturn]] void endOnClosedOutput() {
    restoreTerminal();
    std::exit(1);
}

// Any other failure (a full disk, a device error) is noted for the program
// whose write it was.
void checkWrite(FILE* f) {
    if (errno == EPIPE) endOnClosedOutput();
    std::clearerr(f);
    term.writeFailed[f == stdout ? 0 : 1] = true;
}

void flushStream(FILE* f) {
    if (std::fflush(f) == EOF) checkWrite(f);
}

// ---------------------------------------------------------------- output

void sendAttribute(int which) {
    int a = term.wantedAttribute;
    FILE* f = streamFor(which);
    if (a == NORMAL_ATTRIBUTE) {
        std::fputs("\033[0m", f);
    } else {
        int fg = a & 7, bg = (a >> 4) & 7;
        std::fprintf(f, "\033[0;%s3%d", (a & 128) ? "1;" : "", ansiColour[fg]);
        if (bg != WHITE) std::fprintf(f, ";4%d", ansiColour[bg]);
        std::fputc('m', f);
    }
    term.sentAttribute[which] = a;
    if (which == 0) term.colourShown = a != NORMAL_ATTRIBUTE;
}

void keepInRow(int ch) {
    if (term.rowTextLength < ROW_TEXT_SIZE - 1) term.rowText[term.rowTextLength++] = static_cast<char>(ch);
}

// Follows what a character written to the terminal does to the current row,
// so that the line editor knows the column it starts at (after the prompt)
// and can draw the prompt again.  Escape sequences take no room; neither do
// the continuation bytes of a UTF-8 character.
void trackOutput(int ch) {
    if (term.escape == 1) {
        term.escape = ch == '[' ? 2 : 0;
        keepInRow(ch);
        return;
    }
    if (term.escape == 2) {
        if (ch >= 0x40 && ch <= 0x7e) term.escape = 0;
        keepInRow(ch);
        return;
    }
    switch (ch) {
    case '\n':
    case '\r':
        term.rowColumns = 0;
        term.rowTextLength = 0;
        return;
    case 27: term.escape = 1; break;
    case '\b':
        if (term.rowColumns > 0) --term.rowColumns;
        break;
    case '\t': {
        int width = screenWidth();
        int column = term.rowColumns % width;
        int stop = (column / 8 + 1) * 8;
        term.rowColumns += (stop < width ? stop : width - 1) - column;
        break;
    }
    default:
        if (ch >= 32 && ch != 127 && (ch < 0x80 || ch >= 0xc0)) ++term.rowColumns;
        break;
    }
    keepInRow(ch);
}

void terminalPutChar(int ch, bool errorStream) {
    int which = errorStream ? 1 : 0;
    if (term.pendingStream >= 0 && term.pendingStream != which) flushStream(streamFor(term.pendingStream));
    term.pendingStream = which;
    FILE* f = streamFor(which);
    if (term.outputIsTerminal[which]) {
        if (term.sentAttribute[which] != term.wantedAttribute) sendAttribute(which);
        trackOutput(ch);
    }
    if (std::fputc(ch, f) == EOF) checkWrite(f);
}

void terminalFlush() {
    flushStream(stdout);
    flushStream(stderr);
    term.pendingStream = -1;
}

void terminalSetAttribute(int foreground, int background, bool bright) {
    term.wantedAttribute = foreground + 16 * background + (bright ? 128 : 0);
}

int terminalPump() {
    if (breakRequested) {
        breakRequested = 0;
        driver::breakSignal();
    }
    return 0;
}

const char* noSelection() { return nullptr; }

void terminalClearScreen() {
    if (term.outputIsTerminal[0]) std::fputs("\033[2J\033[H", stdout);
}

bool terminalReadLine(char* buffer) {
    terminalFlush();
    return readLine(buffer);
}

int terminalGetKey() {
    terminalFlush();
    return getKey();
}

const Backend terminalBackend = {
    terminalPutChar, terminalFlush,  terminalSetAttribute, terminalReadLine,  terminalGetKey,
    terminalPump,    TERMINAL_PUMP_INTERVAL, noSelection, terminalClearScreen, ProgramOutput::TERMINAL,
};

// ---------------------------------------------------------------- signals

void wake() {
    if (term.wakePipe[1] >= 0) {
        ssize_t ignored = write(term.wakePipe[1], "", 1);
        (void)ignored;  // a full pipe already wakes the wait
    }
}

void drainWakePipe() {
    char bytes[64];
    while (read(term.wakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

// The parts of restoring the terminal that a signal handler may do.
void restoreForSignal() {
    if (term.raw) tcsetattr(STDIN_FILENO, TCSANOW, &term.saved);
    if (term.colourShown) {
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
    if (term.raw) tcsetattr(STDIN_FILENO, TCSANOW, &term.rawModes);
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
    if (term.raw) tcsetattr(STDIN_FILENO, TCSANOW, &term.saved);
    installHandler(SIGTSTP, SIG_DFL, 0);
    raise(SIGTSTP);  // not blocked (SA_NODEFER): the process stops here
    installHandler(SIGTSTP, onStopSignal, SA_RESTART | SA_NODEFER);
    if (term.raw) tcsetattr(STDIN_FILENO, TCSANOW, &term.rawModes);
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
    sigaction(sig, &term.previous[sig], nullptr);
    bool fault = (sig == SIGSEGV || sig == SIGBUS || sig == SIGILL || sig == SIGFPE) && info && info->si_code > 0;
    if (!fault) raise(sig);
    errno = savedErrno;
}

void catchFatalSignal(int sig) {
    struct sigaction old{};
    if (sigaction(sig, nullptr, &old) != 0) return;
    if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) return;  // ignored on purpose (nohup)
    term.previous[sig] = old;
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
    if (pipe(term.wakePipe) == 0) {
        for (int fd : term.wakePipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    } else {
        term.wakePipe[0] = term.wakePipe[1] = -1;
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
    if (term.outputIsTerminal[0]) return stdout;
    if (term.outputIsTerminal[1]) return stderr;
    if (!term.inputIsTerminal) return nullptr;
    const char* name = ttyname(STDIN_FILENO);
    int fd = name ? open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC) : -1;
    FILE* f = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (!f && fd >= 0) close(fd);
    return f;
}

}  // namespace

// ---------------------------------------------------------------- shared with the input side

bool inputIsTerminal() { return term.inputIsTerminal; }

bool takeWriteFailure(bool errorStream) {
    bool failed = term.writeFailed[errorStream ? 1 : 0];
    term.writeFailed[errorStream ? 1 : 0] = false;
    return failed;
}

void enterRaw() {
    if (term.raw || !term.inputIsTerminal) return;
    if (tcgetattr(STDIN_FILENO, &term.saved) != 0) return;
    termios raw = term.saved;
    raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~(IXON | ICRNL | INLCR);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    term.rawModes = raw;
    if (tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) == 0) term.raw = 1;
}

void leaveRaw() {
    if (!term.raw) return;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &term.saved);
    term.raw = 0;
}

Wake waitForInput() {
    for (;;) {
        if (breakRequested) return Wake::BREAK;
        if (redrawRequested) return Wake::REDRAW;
        pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {term.wakePipe[0], POLLIN, 0}};
        int n = poll(p, term.wakePipe[0] >= 0 ? 2 : 1, -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Wake::INPUT;  // the read that follows reports what is wrong
        }
        if (term.wakePipe[0] >= 0 && (p[1].revents & POLLIN)) drainWakePipe();
        if (p[0].revents && !breakRequested && !redrawRequested) return Wake::INPUT;
    }
}

FILE* editorStream() { return term.editor; }

int screenWidth() {
    winsize ws{};
    int fd = term.editor ? fileno(term.editor) : STDOUT_FILENO;
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
    return DEFAULT_WIDTH;
}

RowText currentRow() {
    term.rowText[term.rowTextLength] = '\0';
    return RowText{term.rowText, term.rowColumns};
}

void noteLineEnded() {
    term.rowColumns = 0;
    term.rowTextLength = 0;
    term.escape = 0;
}

}  // namespace terminal

using namespace terminal;

void discardBreakRequest() { breakRequested = 0; }

void restoreTerminal() {
    leaveRaw();
    if (term.outputIsTerminal[0] && term.sentAttribute[0] != NORMAL_ATTRIBUTE && term.sentAttribute[0] != -1) {
        std::fputs("\033[0m", stdout);
        term.sentAttribute[0] = NORMAL_ATTRIBUTE;
        term.colourShown = 0;
    }
    std::fflush(stdout);
    if (term.editor && term.editor != stdout) std::fflush(term.editor);
}

// The quit key reaches the whole foreground process group; while the
// program runs it is meant for the program, and must not end Tarn with
// everything it has loaded.  The interrupt key only sets a flag here, which
// the driver drops once the program has ended.
void releaseTerminal() {
    restoreTerminal();
    if (term.released) return;
    term.released = true;
    term.releasedModes = term.inputIsTerminal && tcgetattr(STDIN_FILENO, &term.beforeProgram) == 0;
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGQUIT, &ignore, &term.quitBefore);
}

void reclaimTerminal() {
    if (!term.released) return;
    term.released = false;
    if (term.releasedModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &term.beforeProgram);
    sigaction(SIGQUIT, &term.quitBefore, nullptr);
    term.sentAttribute[0] = term.sentAttribute[1] = -1;
}

void installTerminal() {
    term.inputIsTerminal = isatty(STDIN_FILENO);
    term.outputIsTerminal[0] = isatty(STDOUT_FILENO);
    term.outputIsTerminal[1] = isatty(STDERR_FILENO);
    term.editor = openEditorStream();
    // Output is flushed before every read and at the end of each command, so
    // both streams may be fully buffered in between.
    static char outBuffer[8192], errBuffer[4096];
    std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
    std::setvbuf(stderr, errBuffer, _IOFBF, sizeof errBuffer);
    installSignals();
    std::atexit(restoreTerminal);
    installBackend(&terminalBackend);
}

}  // namespace console
