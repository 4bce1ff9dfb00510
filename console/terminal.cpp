// The terminal backend of the console.  Output goes to the process's standard
// output and standard error; colours become ANSI sequences only on a
// terminal, so transcripts of piped sessions are plain text.  Input from a
// terminal is read by a line editor on the raw terminal (restored on every
// way out); piped input is read line by line without echo.  Ctrl+C is the
// break signal: the handler only sets a flag, which the pump passes on.
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "console/console.h"
#include "driver/driver.h"

namespace console {

namespace {

constexpr int ESC = 27;
constexpr int CTRL_C = 3;
constexpr int CTRL_D = 4;
constexpr int DEL_KEY = 127;
constexpr int ESCAPE_WAIT_MS = 30;   // time an ESC waits for the rest of a key sequence
constexpr int TERMINAL_PUMP_INTERVAL = 256;

volatile sig_atomic_t breakRequested = 0;

struct State {
    bool inputIsTerminal = false;
    bool outputIsTerminal[2] = {false, false};  // stdout, stderr
    // The attribute last sent to each terminal stream, and the wanted one.
    int sentAttribute[2] = {-1, -1};
    int wantedAttribute = 0x70;
    // Which stream has unflushed output, so that switching streams keeps the
    // order in which things were written.
    int pendingStream = -1;
    bool raw = false;
    termios saved{};
    bool insertMode = true;
};
State term;

constexpr int NORMAL_ATTRIBUTE = BLACK + 16 * WHITE;

// ANSI colour numbers of Tarn's colours 0..7.
constexpr int ansiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

FILE* streamFor(int which) { return which == 0 ? stdout : stderr; }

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
}

void terminalPutChar(int ch, bool errorStream) {
    int which = errorStream ? 1 : 0;
    if (term.pendingStream >= 0 && term.pendingStream != which) std::fflush(streamFor(term.pendingStream));
    term.pendingStream = which;
    if (term.outputIsTerminal[which] && term.sentAttribute[which] != term.wantedAttribute) sendAttribute(which);
    std::fputc(ch, streamFor(which));
}

void terminalFlush() {
    std::fflush(stdout);
    std::fflush(stderr);
    term.pendingStream = -1;
}

void terminalSetAttribute(int foreground, int background, bool bright) {
    term.wantedAttribute = foreground + 16 * background + (bright ? 128 : 0);
}

// ---------------------------------------------------------------- raw mode

void enterRaw() {
    if (term.raw || !term.inputIsTerminal) return;
    if (tcgetattr(STDIN_FILENO, &term.saved) != 0) return;
    termios raw = term.saved;
    raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~(IXON | ICRNL | INLCR);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0) term.raw = true;
}

void leaveRaw() {
    if (!term.raw) return;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &term.saved);
    term.raw = false;
}

// Raw mode lasts exactly as long as one line or key is being read, however
// that read is left (Enter, end of input, or an interrupt's jump).
struct RawMode {
    RawMode() { enterRaw(); }
    ~RawMode() { leaveRaw(); }
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;
};

void onBreakSignal(int) {
    breakRequested = 1;
    detail::pumpCountdown = 1;
}

void onFatalSignal(int sig) {
    leaveRaw();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// ---------------------------------------------------------------- keys

int readByte(int timeoutMs) {
    if (timeoutMs >= 0) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return -2;
    }
    unsigned char c;
    for (;;) {
        ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n == 1) return c;
        if (n == 0) return EOF;
        if (errno != EINTR) return EOF;
    }
}

// Reads one key from the raw terminal and returns it as a console key code:
// a character, or a negative editing key.  Sequences that are not
// recognised are swallowed.
int readTerminalKey() {
    int c = readByte(-1);
    if (c != ESC) return c == '\n' ? '\r' : c;
    int c1 = readByte(ESCAPE_WAIT_MS);
    if (c1 == -2 || c1 == EOF) return ESC;
    if (c1 != '[' && c1 != 'O') return 0;
    int c2 = readByte(ESCAPE_WAIT_MS);
    switch (c2) {
    case 'A': return KEY_UP;
    case 'B': return KEY_DOWN;
    case 'C': return KEY_RIGHT;
    case 'D': return KEY_LEFT;
    case 'H': return KEY_HOME;
    case 'F': return KEY_END;
    default: break;
    }
    if (c2 < '0' || c2 > '9') return 0;
    int number = c2 - '0';
    int c3;
    while ((c3 = readByte(ESCAPE_WAIT_MS)) >= '0' && c3 <= '9') number = number * 10 + (c3 - '0');
    while (c3 == ';' || (c3 >= '0' && c3 <= '9')) c3 = readByte(ESCAPE_WAIT_MS);  // modifiers
    if (c3 != '~') return 0;
    switch (number) {
    case 1: case 7: return KEY_HOME;
    case 2: return KEY_INSERT;
    case 3: return KEY_DELETE;
    case 4: case 8: return KEY_END;
    default: return 0;
    }
}

// ---------------------------------------------------------------- line editor

void echo(const char* s, int n) { std::fwrite(s, 1, n, stdout); }
void cursorBack(int n) {
    if (n > 0) std::fprintf(stdout, "\033[%dD", n);
}
void cursorForward(int n) {
    if (n > 0) std::fprintf(stdout, "\033[%dC", n);
}

struct LineEditor {
    char* buf;
    int pos = 0;
    int len = 0;
    int history = -1;

    void erase() {
        cursorBack(pos);
        for (int i = 0; i < len; ++i) std::fputc(' ', stdout);
        cursorBack(len);
        pos = len = 0;
        buf[0] = '\0';
    }
    void show(const char* text) {
        if (text != buf) {
            std::strncpy(buf, text, LINE_LENGTH);
            buf[LINE_LENGTH] = '\0';
        }
        len = pos = static_cast<int>(std::strlen(buf));
        echo(buf, len);
    }
    // Rewrites the line from index `from`, blanks `extra` trailing cells,
    // and leaves the cursor at `pos`.
    void redrawFrom(int from, int extra) {
        echo(buf + from, len - from);
        for (int i = 0; i < extra; ++i) std::fputc(' ', stdout);
        cursorBack(len - from + extra - (pos - from));
    }
    void type(int c) {
        if (pos >= LINE_LENGTH) return;
        if (term.insertMode) {
            if (len + 1 > LINE_LENGTH) return;
            std::memmove(buf + pos + 1, buf + pos, len - pos + 1);
            buf[pos] = static_cast<char>(c);
            ++len;
        } else {
            buf[pos] = static_cast<char>(c);
            if (pos == len) buf[++len] = '\0';
        }
        ++pos;
        redrawFrom(pos - 1, 0);
    }
    void backspace() {
        if (pos < 1) return;
        std::memmove(buf + pos - 1, buf + pos, len - pos + 1);
        --pos;
        --len;
        cursorBack(1);
        redrawFrom(pos, 1);
    }
    void del() {
        if (pos >= len) return;
        std::memmove(buf + pos, buf + pos + 1, len - pos);
        --len;
        redrawFrom(pos, 1);
    }
    void recall(int slot) {
        erase();
        history = slot;
        show(historyLine(slot));
    }
};

// Returns false at the end of input (Ctrl+D on an empty line).
bool editLine(char* buffer) {
    RawMode raw;
    LineEditor ed{buffer};
    ed.show(buffer);
    for (;;) {
        std::fflush(stdout);
        int key = readTerminalKey();
        switch (key) {
        case EOF:
            return false;
        case '\r':
            cursorForward(ed.len - ed.pos);
            std::fputs("\r\n", stdout);
            std::fflush(stdout);
            return true;
        case CTRL_D:
            if (ed.len == 0) {
                std::fputs("\r\n", stdout);
                return false;
            }
            ed.del();
            break;
        case CTRL_C:
            cursorForward(ed.len - ed.pos);
            std::fputs("\r\n", stdout);
            buffer[0] = '\0';
            breakRequested = 0;
            leaveRaw();
            driver::breakSignal();
            return true;
        case ESC: ed.erase(); break;
        case 8:
        case DEL_KEY: ed.backspace(); break;
        case KEY_DELETE: ed.del(); break;
        case KEY_LEFT:
            if (ed.pos > 0) { cursorBack(1); --ed.pos; }
            break;
        case KEY_RIGHT:
            if (ed.pos < ed.len) { cursorForward(1); ++ed.pos; }
            break;
        case KEY_HOME: cursorBack(ed.pos); ed.pos = 0; break;
        case KEY_END: cursorForward(ed.len - ed.pos); ed.pos = ed.len; break;
        case KEY_INSERT: term.insertMode = !term.insertMode; break;
        case KEY_UP:
            if (ed.history < HISTORY_LINES - 1 && historyLine(ed.history + 1)[0] != '\0') ed.recall(ed.history + 1);
            break;
        case KEY_DOWN:
            if (ed.history > 0) ed.recall(ed.history - 1);
            break;
        default:
            if (key >= 32 && key < 256 && key != DEL_KEY) ed.type(key);
            break;
        }
    }
}

// Piped input: a line as it comes, characters past the limit dropped, no echo.
bool readPipedLine(char* buffer) {
    int n = 0, c;
    while ((c = std::getchar()) != EOF && c != '\n') {
        if (n < LINE_LENGTH) buffer[n++] = static_cast<char>(c);
    }
    buffer[n] = '\0';
    if (n > 0 && buffer[n - 1] == '\r') buffer[--n] = '\0';
    return !(c == EOF && n == 0);
}

bool terminalReadLine(char* buffer) {
    std::fflush(stdout);
    std::fflush(stderr);
    if (term.inputIsTerminal) return editLine(buffer);
    return readPipedLine(buffer);
}

int terminalGetKey() {
    std::fflush(stdout);
    if (!term.inputIsTerminal) {
        int c = std::getchar();
        return c == '\n' ? '\r' : c;
    }
    RawMode raw;
    for (;;) {
        int key = readTerminalKey();
        if (key == KEY_INSERT) {
            term.insertMode = !term.insertMode;
            continue;
        }
        if (key == CTRL_C) {
            leaveRaw();
            driver::breakSignal();
            continue;
        }
        if (key != 0) return key;
    }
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

const Backend terminalBackend = {
    terminalPutChar, terminalFlush,  terminalSetAttribute, terminalReadLine,  terminalGetKey,
    terminalPump,    TERMINAL_PUMP_INTERVAL, noSelection, terminalClearScreen,
};

}  // namespace

void restoreTerminal() {
    leaveRaw();
    if (term.outputIsTerminal[0] && term.sentAttribute[0] != NORMAL_ATTRIBUTE && term.sentAttribute[0] != -1)
        std::fputs("\033[0m", stdout);
    std::fflush(stdout);
}

void installTerminal() {
    term.inputIsTerminal = isatty(STDIN_FILENO);
    term.outputIsTerminal[0] = isatty(STDOUT_FILENO);
    term.outputIsTerminal[1] = isatty(STDERR_FILENO);
    // Output is flushed before every read and at the end of each command, so
    // both streams may be fully buffered in between.
    static char outBuffer[8192], errBuffer[4096];
    std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
    std::setvbuf(stderr, errBuffer, _IOFBF, sizeof errBuffer);

    struct sigaction sa{};
    sa.sa_handler = onBreakSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT}) std::signal(sig, onFatalSignal);
    std::atexit(restoreTerminal);
    installBackend(&terminalBackend);
}

}  // namespace console
