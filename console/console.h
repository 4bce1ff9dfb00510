// The console: the only way the interpreter talks to the user.  Output is a
// stream of characters with a few control characters and escape sequences;
// input is line-oriented with local editing; the message pump is where user
// interface events (the break request among them) reach the interpreter.
//
// The operations are realised by one backend chosen at start-up: the
// terminal (terminal.cpp) or the console window of the windowed front end.
// The web page's console is a terminal emulator, served by the terminal
// backend on a device of the page's (web.cpp).
// Standard output and standard error go to the console, the null stream
// (nullptr) writes into SharedTextBuffer, and any other FILE* is passed to
// the C library, except that a read of it that would wait (a FIFO, a
// device) waits with the pump running, so that a break ends it.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace console {

constexpr int LINE_LENGTH = 160;       // characters in one input line
constexpr int HISTORY_LINES = 15;
constexpr int PRINTF_BUFFER = 2000;    // one formatted console write
constexpr int SHARED_TEXT_SIZE = 260;

// Colours 0..7: black, blue, green, cyan, red, magenta, brown, white.
enum Colour { BLACK = 0, BLUE = 1, GREEN = 2, CYAN = 3, RED = 4, MAGENTA = 5, BROWN = 6, WHITE = 7 };
constexpr int ERROR_COLOUR = RED;
constexpr int NORMAL_COLOUR = BLACK;

// Editing keys arrive from consoleGetKey as negative virtual-key codes.
enum EditKey : int16_t {
    KEY_END = -35, KEY_HOME = -36, KEY_LEFT = -37, KEY_UP = -38,
    KEY_RIGHT = -39, KEY_DOWN = -40, KEY_INSERT = -45, KEY_DELETE = -46
};

extern char SharedTextBuffer[SHARED_TEXT_SIZE];
extern int16_t sharedTextIndex;

int consolePutChar(int ch);
int consolePutStr(const char* s);
int consolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int streamPrintf(FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
int streamVPrintf(FILE* stream, const char* format, va_list args);
int streamPutChar(int ch, FILE* stream);
int streamGetChar(FILE* stream);  // EOF at the end of console input
// Whether the next read of the stream would find its end.  On standard
// input it waits, as a read would, for the next line (or key) when none is
// waiting, and keeps what came for that read; on a file it looks at the
// next character and puts it back.
bool streamAtEnd(FILE* stream);
// Whether the stream refused something written to it (a full disk, a
// device error) since the last call; the next write tries afresh.  Only
// the terminal's standard output and error can refuse among the console's
// streams.
bool streamRefused(FILE* stream);
void streamFlush(FILE* stream);
int consoleSetForeground(int colour);
void consoleSetBackground(int colour);
void consoleSetBright(int bright);
int consoleGetKey();
char* consoleReadLine(char* buffer);
int readTerminalChar();
const char* consoleSelectedText();
void consoleClearScreen();

// Key mode: the terminal read hands out single keys instead of lines.
void setKeyMode(bool keys);
bool keyMode();

// Forgets any partly read input line and the end-of-input state, so the
// next read of standard input starts a fresh line.
void clearInputState();
// Forgets only the end-of-input state: an end of input that a program
// read (Ctrl+D on the terminal) ended that program's input, not the
// session, so the next command reads on.  Where the input has really run
// out (a pipe) the next read finds its end again.
void clearEndOfInput();

// The history of entered lines; slot 0 is the most recent.
const char* historyLine(int slot);
// Puts a line into the history as the most recent one.
void addToHistory(const char* line);
// Puts the line entered last into the history now, as the next read of
// standard input would (at the end of a session); a line still being typed
// was never entered and stays out.
void enterLineIntoHistory();

// Tab completion in the terminal's line editor.  The hook gets the line and
// the edit position, returns the index at which the word to complete
// begins (or -1 when nothing can be completed there) and calls
// offerCompletion with each word that may stand there; the editor keeps
// those that begin with what is typed.  A console without the hook, or a
// line read while the hook is not installed, completes nothing.
using Completer = int (*)(const char* line, int cursor);
void setCompleter(Completer completer);
void offerCompletion(const char* word);

// ---------------------------------------------------------------- pump

// The message pump is called at every reduction, so its fast path is one
// counter step: the backend does real work only when the counter runs out.
namespace detail {
extern int pumpCountdown;
int pumpSlow();
}
inline int consolePumpMessages() {
    if (--detail::pumpCountdown > 0) return 0;
    return detail::pumpSlow();
}
// The pump's real work at once, for a wait that is not a reduction (a file
// that is not ready, a command that runs): a break leaves from here, and in
// the window every waiting message is dispatched.
inline int consolePumpNow() { return detail::pumpSlow(); }

// ---------------------------------------------------------------- files

// Opens a file that the loader or a program reads or writes, in a mode of
// the C library ("r", "w", "a", with or without 'b').  The open never
// blocks: where a FIFO has nobody at its other end yet, it waits for one
// with the pump running, so that a break ends the wait.  With regularOnly
// anything but a regular file is refused.  nullptr, with errno set, when
// the file cannot be opened.
FILE* openFileStream(const char* name, const char* how, bool regularOnly);

// ---------------------------------------------------------------- backend

// How a program that Tarn runs and waits for (a shell command) meets the
// user: it is given the terminal, or what it writes is shown in the
// console, or a console without a user runs no program at all.
enum class ProgramOutput { TERMINAL, CONSOLE, NONE };

// What a front end supplies.  Every entry must be set.
struct Backend {
    void (*putChar)(int ch, bool errorStream);
    void (*flush)();
    void (*setAttribute)(int foreground, int background, bool bright);
    // Reads one line into buffer (at most LINE_LENGTH characters, NUL
    // terminated, no newline).  Returns false at the end of input.
    bool (*readLine)(char* buffer);
    int (*getKey)();            // EOF at the end of input
    int (*pump)();              // real work of the pump; returns keys waiting
    int pumpInterval;           // fast-path calls between real pumps
    const char* (*selectedText)();
    void (*clearScreen)();
    ProgramOutput programOutput;
};
void installBackend(const Backend* backend);
// The backend in use (nullptr before the first is installed), so that a
// front end can wrap it.
const Backend* installedBackend();
// A backend that discards all output and has no input, for programs that
// drive the interpreter's core without a user (benchmarks, fuzz targets).
const Backend* silentBackend();

// The terminal backend, installed by the terminal front end (and by the
// web page's, where it runs on the page's console).
void installTerminal();
// The terminal front end keeps the history of a session whose input is a
// terminal in $XDG_STATE_HOME/tarn/history (~/.local/state/tarn/history):
// read now, written when the session ends.  Call after installTerminal.
void keepHistoryBetweenSessions();
// Puts the terminal back into its normal mode (also done on every exit).
void restoreTerminal();
// A program that Tarn starts and waits for (the editor) gets the terminal
// in its normal modes and colours, and the quit key is its alone; once it
// has ended, the terminal gets back the modes it had before, whatever the
// program left behind, and the next output sets the colours afresh.
void releaseTerminal();
void reclaimTerminal();
// Forgets a break signal that has not reached the driver yet: the command
// it was meant for has ended.
void discardBreakRequest();

}  // namespace console
