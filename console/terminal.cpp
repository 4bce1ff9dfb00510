// The terminal backend of the console: output and the terminal's text
// attribute.  Output goes to the process's standard output and standard
// error; colours become ANSI sequences only on a terminal, so transcripts of
// piped sessions are plain text.  The line editor and the reading of piped
// input are in terminal_input.cpp; the terminal's modes, its signals and
// the waits for input belong to the device under it (terminal.h).
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/terminal.h"
#include "driver/driver.h"

namespace console {

namespace terminal {

volatile sig_atomic_t breakRequested = 0;
volatile sig_atomic_t redrawRequested = 0;
volatile sig_atomic_t colourShown = 0;

namespace {

constexpr int TERMINAL_PUMP_INTERVAL = 256;
constexpr int NORMAL_ATTRIBUTE = BLACK + 16 * WHITE;
constexpr int ROW_TEXT_SIZE = 512;

// ANSI colour numbers of Tarn's colours 0..7.
constexpr int ansiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct State {
    // The attribute last sent to each terminal stream, and the wanted one.
    int sentAttribute[2] = {-1, -1};
    int wantedAttribute = NORMAL_ATTRIBUTE;
    // Which stream has unflushed output, so that switching streams keeps the
    // order in which things were written.
    int pendingStream = -1;
    // What has been written on the terminal since the last line break.
    char rowText[ROW_TEXT_SIZE] = {};
    int rowTextLength = 0;
    int rowColumns = 0;
    int escape = 0;  // 0 outside an escape sequence, 1 after ESC, 2 inside "ESC ["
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
    if (which == 0) colourShown = a != NORMAL_ATTRIBUTE;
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
    if (outputIsTerminal(which)) {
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

const char* noSelection() { return nullptr; }

void terminalClearScreen() {
    if (outputIsTerminal(0)) std::fputs("\033[2J\033[H", stdout);
}

bool terminalReadLine(char* buffer) {
    terminalFlush();
    return readLine(buffer);
}

int terminalGetKey() {
    terminalFlush();
    return getKey();
}

// A device that cannot run programs (a web page) has no terminal to lend
// them: a shell command is then reported as one that cannot be started.
Backend terminalBackend = {
    terminalPutChar, terminalFlush,  terminalSetAttribute, terminalReadLine,  terminalGetKey,
    pumpDevice,      TERMINAL_PUMP_INTERVAL, noSelection, terminalClearScreen, ProgramOutput::TERMINAL,
};

}  // namespace

// ---------------------------------------------------------------- shared with the input side

bool takeWriteFailure(bool errorStream) {
    bool failed = term.writeFailed[errorStream ? 1 : 0];
    term.writeFailed[errorStream ? 1 : 0] = false;
    return failed;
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
    if (outputIsTerminal(0) && term.sentAttribute[0] != NORMAL_ATTRIBUTE && term.sentAttribute[0] != -1) {
        std::fputs("\033[0m", stdout);
        term.sentAttribute[0] = NORMAL_ATTRIBUTE;
        colourShown = 0;
    }
    std::fflush(stdout);
    flushEditorStream();
}

void releaseTerminal() {
    restoreTerminal();
    lendDevice();
}

void reclaimTerminal() {
    if (takeDeviceBack()) term.sentAttribute[0] = term.sentAttribute[1] = -1;
}

void installTerminal() {
    installDevice();
    // Output is flushed before every read and at the end of each command, so
    // both streams may be fully buffered in between.
    static char outBuffer[8192], errBuffer[4096];
    std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
    std::setvbuf(stderr, errBuffer, _IOFBF, sizeof errBuffer);
    std::atexit(restoreTerminal);
    if (!canRunPrograms()) terminalBackend.programOutput = ProgramOutput::NONE;
    installBackend(&terminalBackend);
}

}  // namespace console
