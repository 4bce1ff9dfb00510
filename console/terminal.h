// Internal to the terminal backend: what its output side (terminal.cpp),
// its input side (terminal_input.cpp) and the device under them
// (terminal_device.cpp, or web.cpp in the web page) share.  Nothing outside
// console/ includes this.
#pragma once

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace console::terminal {

// Set by the device (the signal handlers, or the page's messages), read and
// cleared by the pump and the input waits.  A break request is dropped when
// the command it was meant for has ended (console::discardBreakRequest).
extern volatile sig_atomic_t breakRequested;
// The terminal was resized, or the process continued after a stop: the
// line being edited must be drawn afresh.
extern volatile sig_atomic_t redrawRequested;
// Set while standard output shows a colour other than the normal one, so
// that a signal handler knows to reset it.
extern volatile sig_atomic_t colourShown;

// Whether a write to standard output (or error) failed since the last
// call, other than to a closed pipe, which ends Tarn.
bool takeWriteFailure(bool errorStream);

// ---------------------------------------------------------------- the device

// What the terminal backend runs on: the process's own terminal or pipes,
// with their modes and signals (terminal_device.cpp), or the console of a
// web page (web.cpp).  Either way output is written to the C streams stdout
// and stderr; the device supplies the rest.

// Sets the device up, once, before anything is read or written.
void installDevice();
bool inputIsTerminal();
bool outputIsTerminal(int which);  // 0 standard output, 1 standard error
// Whether the shell escape and `system` can start a program here.
bool canRunPrograms();
// The real work of the message pump: passes a break request on to the
// driver.  Returns 0: keys are taken only by a line or key read.
int pumpDevice();

// Raw mode lasts exactly as long as one line or key is being read, however
// that read is left (Enter, end of input, or an interrupt's jump).  Mode
// changes wait for output to drain and never discard type-ahead.
void enterRaw();
void leaveRaw();
struct RawMode {
    RawMode() { enterRaw(); }
    ~RawMode() { leaveRaw(); }
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;
};

// Blocks until standard input has something to read or a signal asks for
// attention.  A break is reported before input that is waiting.
enum class Wake { INPUT, BREAK, REDRAW };
Wake waitForInput();

// One byte of input, waiting at most timeoutMs for it (for ever when the
// timeout is negative): NO_BYTE when none came in time, EOF at the end of
// input.
constexpr int NO_BYTE = -2;
int readInputByte(int timeoutMs);
// What standard input holds, up to `size` bytes, as read(2) gives it: the
// count, 0 at the end of input, or -1 with errno set.
long readInputBlock(char* block, int size);

// A program Tarn starts and waits for gets the device in its normal modes
// (lendDevice); takeDeviceBack gives Tarn its own modes again and says
// whether it had lent the device.
void lendDevice();
bool takeDeviceBack();
// Flushes the stream the line editor draws on when it is not stdout.
void flushEditorStream();

// ---------------------------------------------------------------- the screen

// The stream the line editor draws on: standard output when it is a
// terminal, else standard error when that is one, else the terminal of
// standard input opened for writing; nullptr when there is none.
FILE* editorStream();
// Columns of the terminal the editor draws on (80 when it cannot be asked).
int screenWidth();
// What has been written on the terminal since the last line break (the
// prompt, when a line is about to be read): its text, escape sequences
// included, and the number of columns it takes, unwrapped.
struct RowText {
    const char* text;
    int columns;
};
RowText currentRow();
// The editor has ended its line with a line break of its own.
void noteLineEnded();

// ---------------------------------------------------------------- completion

// The words that could complete the one before the cursor, from the hook
// the driver installed (setCompleter): `start` is the index at which the
// word begins, and every word in `words` begins with what is typed there.
// Sorted, each once; empty when there is nothing to complete.  `asked` is
// false when no hook is installed: the line is not read at the prompt.
struct Completions {
    bool asked = false;
    int start = 0;
    std::vector<std::string> words;
};
Completions findCompletions(const char* line, int cursor);
std::string commonPrefix(const std::vector<std::string>& words);
// The words in columns (sorted down the columns) for a terminal `width`
// columns wide, every row ended by a line break.
std::string completionListing(const std::vector<std::string>& words, int width);

// ---------------------------------------------------------------- history file

// The history of entered lines is kept in a file between sessions of the
// terminal front end (keepHistoryBetweenSessions).  Loading happens once at
// start; saving at the end of the session, also from a signal handler, so
// it only uses calls that are safe there.
void loadHistoryFile();
void saveHistoryFile();

// ---------------------------------------------------------------- input side

bool readLine(char* buffer);  // false at the end of input
int getKey();                 // EOF at the end of input

}  // namespace console::terminal
