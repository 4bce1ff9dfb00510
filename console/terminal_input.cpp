// The input side of the terminal backend.  From a terminal, lines are read
// by a line editor on the raw terminal; piped input is read line by line
// without echo.  Neither ever takes an interrupted read for the end of
// input: a break that arrives while Tarn waits for input is acted on at
// once, and what was read so far is kept.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/terminal.h"
#include "driver/driver.h"

namespace console::terminal {

namespace {

constexpr int ESC = 27;
constexpr int CTRL_A = 1;
constexpr int CTRL_C = 3;
constexpr int CTRL_D = 4;
constexpr int CTRL_E = 5;
constexpr int CTRL_K = 11;
constexpr int CTRL_L = 12;
constexpr int CTRL_U = 21;
constexpr int TAB = 9;
constexpr int DEL_KEY = 127;
constexpr int ESCAPE_WAIT_MS = 30;   // time an ESC waits for the rest of a key sequence
constexpr int REPORT_WAIT_MS = 300;  // time the terminal has to say where its cursor is
constexpr int PIPE_BUFFER = 4096;
constexpr int TYPE_AHEAD_SIZE = 512;
constexpr int REPORT_LENGTH = 16;    // longest cursor report kept: ESC [ row ; column R

bool insertMode = true;

// ---------------------------------------------------------------- piped input

// Piped input is read in blocks.  The bytes read and the part of a line
// collected so far survive an interrupt, so nothing that was sent is lost.
struct PipedInput {
    char block[PIPE_BUFFER];
    int next = 0;
    int end = 0;
    bool ended = false;
    char line[LINE_LENGTH + 1];
    int length = 0;
    bool any = false;  // the line being collected has begun
};
PipedInput piped;

// A break while waiting is passed on at once; while breaks are held it is
// only recorded and the wait goes on.
int nextPipedByte() {
    while (piped.next >= piped.end) {
        if (piped.ended) return EOF;
        Wake w = waitForInput();
        if (w == Wake::BREAK) {
            breakRequested = 0;
            driver::breakSignal();
            continue;
        }
        if (w == Wake::REDRAW) {
            redrawRequested = 0;
            continue;
        }
        long n = readInputBlock(piped.block, sizeof piped.block);
        if (n > 0) {
            piped.next = 0;
            piped.end = static_cast<int>(n);
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            piped.ended = true;
        }
    }
    return static_cast<unsigned char>(piped.block[piped.next++]);
}

// A line as it comes, characters past the limit dropped, no echo.
bool readPipedLine(char* buffer) {
    for (;;) {
        int c = nextPipedByte();
        if (c == EOF) {
            if (!piped.any) return false;
            break;
        }
        piped.any = true;
        if (c == '\n') break;
        if (piped.length < LINE_LENGTH) piped.line[piped.length++] = static_cast<char>(c);
    }
    if (piped.length > 0 && piped.line[piped.length - 1] == '\r') --piped.length;
    std::memcpy(buffer, piped.line, piped.length);
    buffer[piped.length] = '\0';
    piped.length = 0;
    piped.any = false;
    return true;
}

// ---------------------------------------------------------------- keys

// Bytes that came in while the editor waited for the terminal to say where
// its cursor is: keys typed meanwhile, handed out before anything else is
// read, so that none is lost or taken out of order.
struct TypeAhead {
    unsigned char bytes[TYPE_AHEAD_SIZE];
    int next = 0;
    int end = 0;

    bool waiting() const { return next < end; }
    int room() const { return TYPE_AHEAD_SIZE - (end - next); }
    void keep(const unsigned char* s, int n) {
        if (next > 0) {
            std::memmove(bytes, bytes + next, end - next);
            end -= next;
            next = 0;
        }
        if (n > TYPE_AHEAD_SIZE - end) n = TYPE_AHEAD_SIZE - end;
        std::memcpy(bytes + end, s, n);
        end += n;
    }
};
TypeAhead typeAhead;

int readByte(int timeoutMs) {
    if (typeAhead.waiting()) return typeAhead.bytes[typeAhead.next++];
    return readInputByte(timeoutMs);
}

// Waits as waitForInput does, but type-ahead is input that is there.
Wake waitForKey() {
    if (typeAhead.waiting() && !breakRequested && !redrawRequested) return Wake::INPUT;
    return waitForInput();
}

// Asks the terminal where its cursor stands (ESC [ 6 n) and reads the
// answer, ESC [ row ; column R, counted here from 0.  What else comes in
// meanwhile is kept as type-ahead.  False when no answer comes in time, or
// when the terminal has not answered before: then it is not asked again.
bool cursorPosition(FILE* out, int& row, int& column) {
    static bool unanswered = false;
    if (unanswered || !out) return false;
    std::fputs("\033[6n", out);
    std::fflush(out);
    unsigned char seq[REPORT_LENGTH];
    int n = 0;
    int numbers[2] = {0, 0};
    int field = 0;
    bool timedOut = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(REPORT_WAIT_MS);
    while (typeAhead.room() > REPORT_LENGTH) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        int c = left.count() > 0 ? readInputByte(static_cast<int>(left.count())) : NO_BYTE;
        if (c == NO_BYTE) timedOut = true;
        if (c == NO_BYTE || c == EOF) break;
        bool digit = c >= '0' && c <= '9';
        bool fits = n < REPORT_LENGTH - 1 &&
                    ((n == 0 && c == ESC) || (n == 1 && c == '[') || (n >= 2 && digit) ||
                     (n >= 3 && c == ';' && field == 0 && seq[n - 1] != '[') ||
                     (c == 'R' && field == 1 && seq[n - 1] != ';'));
        if (!fits) {
            // Not an answer: the bytes so far are keys.  An ESC may begin the answer.
            typeAhead.keep(seq, n);
            n = 0;
            field = 0;
            numbers[0] = numbers[1] = 0;
            if (c != ESC) {
                unsigned char byte = static_cast<unsigned char>(c);
                typeAhead.keep(&byte, 1);
                continue;
            }
        }
        seq[n++] = static_cast<unsigned char>(c);
        if (digit) numbers[field] = numbers[field] * 10 + (c - '0');
        if (c == ';') field = 1;
        if (c == 'R') {
            row = numbers[0] - 1;
            column = numbers[1] - 1;
            return row >= 0 && column >= 0;
        }
    }
    typeAhead.keep(seq, n);
    if (timedOut) unanswered = true;
    return false;
}

// Reads one key from the raw terminal and returns it as a console key code:
// a character, or a negative editing key.  Sequences that are not
// recognised are swallowed (0).
int readTerminalKey() {
    int c = readByte(-1);
    if (c != ESC) return c == '\n' ? '\r' : c;
    int c1 = readByte(ESCAPE_WAIT_MS);
    if (c1 == NO_BYTE || c1 == EOF) return ESC;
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

// The terminal was resized from oldWidth to newWidth columns while its
// cursor stood `offset` columns after the start of the row the prompt began
// on.  Returns how many rows above the cursor that row now is.  Terminals
// differ here: some keep their rows as they were, cut off or padded at the
// new width; others lay wrapped text out afresh at the new width and move
// the cursor with it.  Where the two would put the cursor on different
// rows, the column the terminal reports for its cursor tells which kind it
// is, and the kind once seen is remembered for the cases where the column
// cannot tell.  Not knowing, the editor takes the smaller count, which may
// leave a stale row above the line but never erases what came before it.
int rowsAboveAfterResize(FILE* out, int offset, int oldWidth, int newWidth) {
    static int reflows = -1;  // not known yet
    int kept = offset / oldWidth;
    int reflowed = offset / newWidth;
    if (kept == reflowed) return kept;
    int up = reflows < 0 ? std::min(kept, reflowed) : reflows ? reflowed : kept;
    int row, column;
    if (!cursorPosition(out, row, column)) return up;
    int keptColumn = offset % oldWidth;
    bool asKept = column == keptColumn || column == std::min(keptColumn, newWidth - 1);
    bool asReflowed = column == offset % newWidth;
    if (asKept != asReflowed) {
        reflows = asReflowed ? 1 : 0;
        up = asReflowed ? reflowed : kept;
    }
    return std::min(up, row);  // a prompt scrolled off the top is drawn again from the top
}

// The editor keeps the line's layout on the screen itself: character i of
// the line stands at column (start + i) mod width of row (start + i) / width
// counted from the row the line began on, where start is the column the
// prompt left the cursor at.  Every cursor movement is computed from that,
// so moves across a row boundary go up or down a row.  The terminal's own
// cursor is never left in the "wrap pending" state that follows a character
// written into the last column: the editor then writes a blank that wraps
// to the next row and returns to that row's start, so that its position is
// always the one computed.  Wrapping by writing on, and never by a line
// break, keeps the prompt and the line one line of text for the terminal,
// which a terminal that lays wrapped text out afresh when it is resized
// needs.
struct LineEditor {
    char* buf;
    FILE* out = editorStream();
    int pos = 0;
    int len = 0;
    int history = -1;
    int width = screenWidth();
    int start = 0;
    int cursor = 0;  // index in the line at which the terminal's cursor stands
    RowText prompt = currentRow();

    int row(int i) const { return (start + i) / width; }
    int column(int i) const { return (start + i) % width; }
    // Index i is at the start of a row that the text before it wrapped onto.
    bool wrappedTo(int i) const { return column(i) == 0 && prompt.columns + i > 0; }

    void emit(const char* s, int n) {
        if (out && n > 0) std::fwrite(s, 1, n, out);
    }
    void emit(const char* s) { emit(s, static_cast<int>(std::strlen(s))); }
    void emitMove(int n, char up, char down) {
        if (n == 0 || !out) return;
        std::fprintf(out, "\033[%d%c", n < 0 ? -n : n, n < 0 ? up : down);
    }
    void flush() {
        if (out) std::fflush(out);
    }
    void bell() { emit("\a"); }
    // After a character written into the last column.
    void wrapToNextRow() { emit(" \r"); }

    // The line begins where `columns` columns of prompt left the cursor.
    void placeStart(int columns) {
        start = columns % width;
        if (columns > 0 && start == 0) wrapToNextRow();
        cursor = 0;
    }

    void moveTo(int i) {
        emitMove(row(i) - row(cursor), 'A', 'B');
        emitMove(column(i) - column(cursor), 'D', 'C');
        cursor = i;
    }

    // Writes the line from index `from` to its end and, when the line may
    // have been longer before, clears what that version left behind it.
    void writeFrom(int from, bool shorter = true) {
        moveTo(from);
        emit(buf + from, len - from);
        cursor = len;
        if (len > from && column(len) == 0) wrapToNextRow();
        if (shorter) emit("\033[J");
    }

    void begin() {
        placeStart(prompt.columns);
        len = static_cast<int>(std::strlen(buf));
        writeFrom(0);
        pos = len;
    }

    // The prompt and the line, drawn from the start of the cursor's row;
    // the cursor ends at the edit position.
    void drawAll() {
        emit(prompt.text);
        placeStart(prompt.columns);
        writeFrom(0);
        moveTo(pos);
    }

    // After the process was stopped and continued, the old picture of the
    // line cannot be trusted: the prompt and the line are drawn afresh from
    // the start of the next row.
    void redrawAfresh() {
        width = screenWidth();
        emit("\r\n\033[J");
        drawAll();
    }

    // After a change of width the prompt and the line are drawn again in
    // their place, laid out at the new width.
    void checkWidth() {
        int newWidth = screenWidth();
        if (newWidth == width) return;
        int up = rowsAboveAfterResize(out, prompt.columns + cursor, width, newWidth);
        width = newWidth;
        emitMove(-up, 'A', 'B');
        emit("\r\033[J");
        drawAll();
    }

    // Ctrl+L.
    void clearScreen() {
        emit("\033[H\033[2J");
        drawAll();
    }

    // The cursor goes past the end of the line and on to a new row, as Enter
    // leaves it; a line that filled its last row is there already.
    void endLine() {
        moveTo(len);
        if (!wrappedTo(len)) emit("\r\n");
        flush();
        noteLineEnded();
    }

    void erase() {
        moveTo(0);
        emit("\033[J");
        pos = len = 0;
        buf[0] = '\0';
    }

    // Inserts n characters at the edit position, or does nothing when the
    // line has no room for them.
    bool insert(const char* s, int n) {
        if (len + n > LINE_LENGTH) return false;
        std::memmove(buf + pos + n, buf + pos, len - pos + 1);
        std::memcpy(buf + pos, s, n);
        len += n;
        writeFrom(pos, false);
        pos += n;
        moveTo(pos);
        return true;
    }
    void type(int c) {
        char ch = static_cast<char>(c);
        if (insertMode) {
            insert(&ch, 1);
            return;
        }
        if (pos >= LINE_LENGTH) return;
        buf[pos] = ch;
        if (pos == len) buf[++len] = '\0';
        writeFrom(pos, false);
        moveTo(++pos);
    }
    // Removes the characters from index `from` up to `to`; the edit
    // position goes to `from`.
    void remove(int from, int to) {
        if (from < 0 || to > len || from >= to) return;
        std::memmove(buf + from, buf + to, len - to + 1);
        len -= to - from;
        pos = from;
        writeFrom(pos);
        moveTo(pos);
    }
    void go(int i) {
        moveTo(i);
        pos = i;
    }
    void recall(int slot) {
        erase();
        history = slot;
        std::strncpy(buf, historyLine(slot), LINE_LENGTH);
        buf[LINE_LENGTH] = '\0';
        len = static_cast<int>(std::strlen(buf));
        writeFrom(0);
        pos = len;
    }

    // Tab: completes the word before the edit position as far as its
    // candidates agree.  With several candidates and `list` set (the Tab
    // before found several too) they are listed below the line, and the
    // prompt and line are drawn again under the list.  Returns whether
    // several candidates remain, so that the next Tab lists them.  None
    // rings the bell; a line read outside the prompt ignores Tab.
    bool complete(bool list) {
        Completions found = findCompletions(buf, pos);
        if (found.words.empty()) {
            if (found.asked) bell();
            return false;
        }
        const std::string common = commonPrefix(found.words);
        const int typed = pos - found.start;
        const bool several = found.words.size() > 1;
        if (static_cast<int>(common.size()) > typed) {
            if (!insert(common.c_str() + typed, static_cast<int>(common.size()) - typed)) bell();
            return several;
        }
        if (several && list) {
            moveTo(len);
            if (!wrappedTo(len)) emit("\r\n");
            const std::string listing = completionListing(found.words, width);
            emit(listing.c_str(), static_cast<int>(listing.size()));
            drawAll();
        }
        return several;
    }
};

// Ctrl+C, or a break signal, while a line is edited.  The line is left in
// the buffer, so that the next read puts it into the history.  While
// breaks are held (never the case at the prompt) it is only recorded.
void breakWhileEditing(LineEditor& ed) {
    breakRequested = 0;
    if (!driver::breakEnabled()) {
        driver::breakSignal();
        return;
    }
    ed.endLine();
    leaveRaw();
    driver::breakSignal();
}

// Returns false at the end of input (Ctrl+D on an empty line).
bool editLine(char* buffer) {
    RawMode raw;
    redrawRequested = 0;  // nothing of this line has been drawn yet
    LineEditor ed{buffer};
    ed.begin();
    bool listOnTab = false;  // the last key was a Tab that found several candidates
    for (;;) {
        ed.flush();
        Wake w = waitForKey();
        if (w == Wake::BREAK) {
            breakWhileEditing(ed);
            continue;
        }
        if (w == Wake::REDRAW) {
            bool continued = redrawRequested == 2;
            redrawRequested = 0;
            if (continued)
                ed.redrawAfresh();
            else
                ed.checkWidth();
            continue;
        }
        int key = readTerminalKey();
        ed.checkWidth();
        if (key == 0) continue;  // a key sequence the editor does not know
        bool afterSeveral = listOnTab;
        listOnTab = false;
        switch (key) {
        case EOF:
            return false;
        case '\r':
            ed.endLine();
            return true;
        case CTRL_D:
            if (ed.len == 0) {
                ed.endLine();
                return false;
            }
            ed.remove(ed.pos, ed.pos + 1);
            break;
        case CTRL_C: breakWhileEditing(ed); break;
        case ESC: ed.erase(); break;
        case 8:
        case DEL_KEY: ed.remove(ed.pos - 1, ed.pos); break;
        case KEY_DELETE: ed.remove(ed.pos, ed.pos + 1); break;
        case CTRL_U: ed.remove(0, ed.pos); break;
        case CTRL_K: ed.remove(ed.pos, ed.len); break;
        case CTRL_L: ed.clearScreen(); break;
        case TAB: listOnTab = ed.complete(afterSeveral); break;
        case KEY_LEFT:
            if (ed.pos > 0) ed.go(ed.pos - 1);
            break;
        case KEY_RIGHT:
            if (ed.pos < ed.len) ed.go(ed.pos + 1);
            break;
        case CTRL_A:
        case KEY_HOME: ed.go(0); break;
        case CTRL_E:
        case KEY_END: ed.go(ed.len); break;
        case KEY_INSERT: insertMode = !insertMode; break;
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

}  // namespace

bool readLine(char* buffer) {
    if (inputIsTerminal()) return editLine(buffer);
    return readPipedLine(buffer);
}

int getKey() {
    if (!inputIsTerminal()) {
        int c = nextPipedByte();
        return c == '\n' ? '\r' : c;
    }
    RawMode raw;
    for (;;) {
        Wake w = waitForKey();
        if (w == Wake::REDRAW) {
            redrawRequested = 0;
            continue;
        }
        int key = w == Wake::BREAK ? CTRL_C : readTerminalKey();
        if (key == CTRL_C) {
            breakRequested = 0;
            leaveRaw();
            driver::breakSignal();
            enterRaw();
            continue;
        }
        if (key == KEY_INSERT) {
            insertMode = !insertMode;
            continue;
        }
        if (key != 0) return key;
    }
}

}  // namespace console::terminal
