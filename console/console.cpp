// The console operations shared by every front end: routing of the three
// standard streams and the null stream, formatted writes, the current text
// attribute, and the reading of standard input line by line with the
// history of entered lines.  What is drawn and how a line is edited is the
// installed backend's business.
#include "console/console.h"

#include <cstring>

#include "console/files.h"
#include "driver/driver.h"

namespace console {

char SharedTextBuffer[SHARED_TEXT_SIZE];
int16_t sharedTextIndex = 0;

namespace detail {
int pumpCountdown = 1;
}

namespace {

constexpr int NO_KEY = -1000;  // no key code or EOF is this

struct State {
    const Backend* backend = nullptr;
    // Current attribute: foreground, background and the bright flag.
    int foreground = BLACK;
    int background = WHITE;
    bool bright = false;
    // The line being handed out to readers of standard input and the index
    // of its next character; -1 means a new line must be read first.
    char line[LINE_LENGTH + 1] = {};
    int readPos = -1;
    // Set once the end of input has been seen; cleared after an interrupt
    // and at the start of every command, so that a terminal user can go on
    // typing.
    bool endOfInput = false;
    char history[HISTORY_LINES][LINE_LENGTH + 1] = {};
    // Set while the backend reads a line into `line`: what it holds then has
    // not been entered.
    bool lineBeingRead = false;
    bool keyMode = false;
    // In key mode, a key that a look-ahead read and the next read takes.
    int pendingKey = NO_KEY;
};
State state;

void pushHistory(const char* line) {
    std::memmove(state.history[1], state.history[0], sizeof state.history[0] * (HISTORY_LINES - 1));
    std::strncpy(state.history[0], line, LINE_LENGTH);
    state.history[0][LINE_LENGTH] = '\0';
}

bool isConsoleStream(FILE* stream) { return stream == stdout || stream == stderr; }

// Null-stream formatting: everything goes into SharedTextBuffer at the write
// index; a finished line (ending "\n") is left in the buffer from index 0.
int printToShared(const char* format, va_list args) {
    int room = SHARED_TEXT_SIZE - sharedTextIndex;
    int n = std::vsnprintf(SharedTextBuffer + sharedTextIndex, room, format, args);
    if (n < 0) return n;
    int stored = n < room ? n : room - 1;
    if (stored > 0 && SharedTextBuffer[sharedTextIndex + stored - 1] == '\n') {
        SharedTextBuffer[sharedTextIndex + stored - 1] = '\0';
        sharedTextIndex = 0;
    } else {
        sharedTextIndex = static_cast<int16_t>(sharedTextIndex + stored);
    }
    return n;
}

void putCharOn(int ch, bool errorStream) { state.backend->putChar(ch & 0xff, errorStream); }

int putStrOn(const char* s, bool errorStream) {
    int n = 0;
    for (; s[n]; ++n) putCharOn(static_cast<unsigned char>(s[n]), errorStream);
    return n;
}

int printToConsole(bool errorStream, const char* format, va_list args) {
    char buffer[PRINTF_BUFFER];
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    putStrOn(buffer, errorStream);
    return n;
}

void applyAttribute() { state.backend->setAttribute(state.foreground, state.background, state.bright); }

}  // namespace

void installBackend(const Backend* backend) {
    state.backend = backend;
    detail::pumpCountdown = 1;
    applyAttribute();
}

const Backend* installedBackend() { return state.backend; }

const Backend* silentBackend() {
    static const Backend silent = {
        [](int, bool) {}, [] {}, [](int, int, bool) {}, [](char*) { return false; }, [] { return EOF; },
        [] { return 0; }, 1000, []() -> const char* { return nullptr; }, [] {}, ProgramOutput::NONE,
    };
    return &silent;
}


int consolePutChar(int ch) {
    putCharOn(ch, false);
    return ch;
}

int consolePutStr(const char* s) { return putStrOn(s, false); }

int consolePrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = printToConsole(false, format, args);
    va_end(args);
    return n;
}

int streamVPrintf(FILE* stream, const char* format, va_list args) {
    if (stream == nullptr) return printToShared(format, args);
    if (isConsoleStream(stream)) return printToConsole(stream == stderr, format, args);
    return std::vfprintf(stream, format, args);
}

int streamPrintf(FILE* stream, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = streamVPrintf(stream, format, args);
    va_end(args);
    return n;
}

int streamPutChar(int ch, FILE* stream) {
    if (isConsoleStream(stream)) {
        putCharOn(ch, stream == stderr);
    } else if (stream == nullptr) {
        if (ch == '\n') {
            SharedTextBuffer[sharedTextIndex] = '\0';
            sharedTextIndex = 0;
        } else if (sharedTextIndex < SHARED_TEXT_SIZE - 1) {
            SharedTextBuffer[sharedTextIndex++] = static_cast<char>(ch);
        }
    } else {
        std::fputc(ch, stream);
    }
    return ch;
}

void streamFlush(FILE* stream) {
    if (isConsoleStream(stream))
        state.backend->flush();
    else if (stream != nullptr)
        std::fflush(stream);
}

namespace {

// Makes a line of standard input ready to be handed out, reading the next
// one when the last is used up: false at the end of input.  A line enters
// the history when the next one is requested.
bool lineReady() {
    while (state.readPos < 0) {
        if (state.endOfInput) return false;
        if (state.line[0] != '\0') pushHistory(state.line);
        state.line[0] = '\0';
        state.lineBeingRead = true;
        bool read = state.backend->readLine(state.line);
        state.lineBeingRead = false;
        if (!read) {
            state.line[0] = '\0';
            state.endOfInput = true;
            return false;
        }
        state.readPos = 0;
    }
    return true;
}

int readKey() {
    streamFlush(stdout);
    int key = consoleGetKey();
    return key == '\r' ? '\n' : key;
}

}  // namespace

// Standard input is handed out a line at a time, every line ending "\n".
int streamGetChar(FILE* stream) {
    if (stream != stdin) return files::getChar(stream);
    if (!lineReady()) return EOF;
    unsigned char ch = static_cast<unsigned char>(state.line[state.readPos]);
    if (ch != '\0') {
        ++state.readPos;
        return ch;
    }
    state.readPos = -1;
    return '\n';
}

bool streamAtEnd(FILE* stream) {
    if (stream != stdin) return files::atEnd(stream);
    if (!state.keyMode) return !lineReady();
    if (state.pendingKey == NO_KEY) state.pendingKey = readKey();
    return state.pendingKey == EOF;
}

void clearInputState() {
    state.readPos = -1;
    state.endOfInput = false;
    state.pendingKey = NO_KEY;
}

void clearEndOfInput() { state.endOfInput = false; }

const char* historyLine(int slot) {
    if (slot < 0 || slot >= HISTORY_LINES) return "";
    return state.history[slot];
}

void addToHistory(const char* line) { pushHistory(line); }

void enterLineIntoHistory() {
    if (state.line[0] != '\0' && !state.lineBeingRead) pushHistory(state.line);
    state.line[0] = '\0';
    state.readPos = -1;
}

char* consoleReadLine(char* buffer) {
    if (!state.backend->readLine(buffer)) buffer[0] = '\0';
    return buffer;
}

int consoleGetKey() { return state.backend->getKey(); }

void setKeyMode(bool keys) { state.keyMode = keys; }
bool keyMode() { return state.keyMode; }

int readTerminalChar() {
    if (!state.keyMode) return streamGetChar(stdin);
    int key = state.pendingKey != NO_KEY ? state.pendingKey : readKey();
    state.pendingKey = NO_KEY;
    return key;
}

int consoleSetForeground(int colour) {
    state.foreground = colour & 7;
    applyAttribute();
    return colour;
}

void consoleSetBackground(int colour) {
    state.background = colour & 7;
    applyAttribute();
}

void consoleSetBright(int bright) {
    state.bright = bright != 0;
    applyAttribute();
}

const char* consoleSelectedText() { return state.backend->selectedText(); }

void consoleClearScreen() { state.backend->clearScreen(); }

namespace detail {
int pumpSlow() {
    pumpCountdown = state.backend->pumpInterval;
    return state.backend->pump();
}
}  // namespace detail

}  // namespace console
