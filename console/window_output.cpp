// Writing into the console window: control characters, the new line that
// scrolls the view and the buffer, and the escape sequences.
#include <algorithm>
#include <cstring>

#include "console/window.h"

namespace console {

using namespace platform;

namespace {

constexpr int ESC = 27;
constexpr int ESCAPE_REPLACEMENT = 23;  // drawn in place of ESC and the character after it
constexpr const char* TAB_TEXT = "        ";  // a tab is eight columns from wherever the cursor is

// ANSI colour numbers 0..7 (black, red, green, brown, blue, magenta, cyan,
// white) as console colours.
constexpr int colourOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool isLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

void putOne(HWND hwnd, ConsoleState& s, int ch);

// Column 1 of the next row.  Past the last row shown the view moves down a
// line as the scroll bar's line-down does; past the end of the buffer every
// row moves up one and the last row is blanked in the current attribute.
void newLine(HWND hwnd, ConsoleState& s) {
    s.cursorColumn = 1;
    ++s.cursorRow;
    if (s.cursorRow - s.verticalOffset > s.visibleRows) sendMessage(hwnd, WM_VSCROLL, SB_LINEDOWN, 0);
    if (s.cursorRow <= s.rows) return;
    const size_t columns = static_cast<size_t>(s.columns);
    const size_t moved = static_cast<size_t>(s.rows - 1) * columns;
    char* chars = cellChars(s);
    std::uint8_t* attrs = cellAttributes(s);
    std::memmove(chars, chars + columns, moved);
    std::memmove(attrs, attrs + columns, moved);
    std::memset(chars + moved, ' ', columns);
    std::memset(attrs + moved, currentAttribute(s), columns);
    --s.inputStartRow;
    scrollWindow(hwnd, 0, -s.charHeight);
    s.cursorRow = s.rows;
    updateWindow(hwnd);
}

int clampColumn(const ConsoleState& s, long c) { return static_cast<int>(std::clamp<long>(c, 1, s.columns)); }
int clampRow(const ConsoleState& s, long r) { return static_cast<int>(std::clamp<long>(r, 1, s.rows)); }

void moveCursor(ConsoleState& s, long column, long row) {
    s.cursorColumn = static_cast<std::int16_t>(clampColumn(s, column));
    s.cursorRow = static_cast<std::int16_t>(clampRow(s, row));
}

// One decimal number as the C library's "%d" reads it: blanks, a sign,
// digits.  Returns false when there is no number at p.
bool readNumber(const char*& p, long* value) {
    const char* q = p;
    while (*q == ' ' || *q == '\t') ++q;
    bool negative = false;
    if (*q == '+' || *q == '-') negative = *q++ == '-';
    if (!isDigit(*q)) return false;
    long v = 0;
    while (isDigit(*q)) {
        if (v < 100000) v = v * 10 + (*q - '0');  // larger values are clamped anyway
        ++q;
    }
    *value = negative ? -v : v;
    p = q;
    return true;
}

void setGraphicsMode(ConsoleState& s, int value) {
    if (value == 0) {
        s.foreground = 0;
        s.background = 7;
        s.bright = 0;
    } else if (value == 1 || value == 2) {
        s.bright = 0;
    } else if (value == 5 || value == 6) {
        s.bright = 1;
    } else if (value == 7) {
        std::swap(s.foreground, s.background);
    } else if (value >= 30 && value <= 37) {
        s.foreground = static_cast<std::int16_t>(colourOfAnsi[value - 30]);
    } else if (value >= 40 && value <= 47) {
        s.background = static_cast<std::int16_t>(colourOfAnsi[value - 40]);
    }
}

// ESC [ p1 ; p2 ... command.  The buffer holds what followed ESC, up to
// and including the first letter.
void interpretEscape(HWND hwnd, ConsoleState& s) {
    // A copy: writing the rest may start a new sequence in s.escape.
    char e[ESCAPE_BUFFER_SIZE + 1];
    std::memcpy(e, s.escape, sizeof e);
    e[ESCAPE_BUFFER_SIZE] = '\0';
    if (e[0] != '[') {
        // Not a sequence: a glyph stands for ESC and the character after it.
        putOne(hwnd, s, ESCAPE_REPLACEMENT);
        if (e[0]) windowPutStr(hwnd, s, e + 1);
        return;
    }
    const char* p = e + 1;
    long params[MAX_ESCAPE_PARAMETERS] = {};
    int count = 0;
    if (isDigit(*p)) {
        long v;
        while (readNumber(p, &v)) {
            if (count < MAX_ESCAPE_PARAMETERS) params[count++] = v;
            if (*p != ';') break;
            ++p;
        }
    }
    const long p1 = count >= 1 ? params[0] : 1;
    const long p2 = count >= 2 ? params[1] : 1;
    const char command = *p;
    const char* rest = command ? p + 1 : p;
    switch (command) {
    case 'A': moveCursor(s, s.cursorColumn, s.cursorRow - p1); break;
    case 'B': moveCursor(s, s.cursorColumn, s.cursorRow + p1); break;
    case 'C': moveCursor(s, s.cursorColumn + p1, s.cursorRow); break;
    case 'D': moveCursor(s, s.cursorColumn - p1, s.cursorRow); break;
    case 'H':
    case 'f': moveCursor(s, p2, p1); break;
    case 'J':
        if (count >= 1 && p1 == 2) clearScreenOf(hwnd, s);
        break;
    case 'K': {
        const int first = cellIndex(s, s.cursorColumn, s.cursorRow);
        const int n = s.columns - s.cursorColumn + 1;
        std::memset(cellChars(s) + first, ' ', static_cast<size_t>(n));
        std::memset(cellAttributes(s) + first, currentAttribute(s), static_cast<size_t>(n));
        drawCellsNow(hwnd, s, s.cursorRow, s.cursorColumn, s.columns);
        break;
    }
    case 'R':
        moveCursor(s, p2, p1);
        s.savedColumn = s.cursorColumn;
        s.savedRow = s.cursorRow;
        break;
    case 's':
        s.savedColumn = s.cursorColumn;
        s.savedRow = s.cursorRow;
        break;
    case 'u': moveCursor(s, s.savedColumn, s.savedRow); break;
    case 'm':
        if (count == 0) setGraphicsMode(s, 0);
        for (int i = 0; i < count; ++i) setGraphicsMode(s, static_cast<int>(std::clamp<long>(params[i], -1, 100)));
        break;
    default: break;  // unknown: nothing, and what follows is plain text
    }
    if (*rest) windowPutStr(hwnd, s, rest);
}

void putOne(HWND hwnd, ConsoleState& s, int ch) {
    if (s.inEscape) {
        s.escape[s.escapeLength++] = static_cast<char>(ch);
        if (isLetter(ch)) {
            s.escape[s.escapeLength] = '\0';
            s.inEscape = 0;
            interpretEscape(hwnd, s);
        } else if (s.escapeLength >= ESCAPE_BUFFER_SIZE) {
            // Too long to be a sequence: shown as text, led by the ESC glyph.
            s.escape[s.escapeLength] = '\0';
            s.inEscape = 0;
            s.escapeLength = 0;
            std::memmove(s.escape + 1, s.escape, ESCAPE_BUFFER_SIZE);
            s.escape[0] = ' ';
            s.escape[ESCAPE_BUFFER_SIZE] = '\0';
            interpretEscape(hwnd, s);
        }
        return;
    }
    switch (ch) {
    case ESC:
        s.inEscape = 1;
        s.escapeLength = 0;
        return;
    case '\b':
        if (s.cursorColumn > 1) --s.cursorColumn;
        return;
    case '\n': newLine(hwnd, s); return;
    case '\t': windowPutStr(hwnd, s, TAB_TEXT); return;
    default: break;
    }
    const int i = cellIndex(s, s.cursorColumn, s.cursorRow);
    cellChars(s)[i] = static_cast<char>(ch);
    cellAttributes(s)[i] = currentAttribute(s);
    drawCellsNow(hwnd, s, s.cursorRow, s.cursorColumn, s.cursorColumn);
    if (++s.cursorColumn > s.columns) newLine(hwnd, s);
}

}  // namespace

void windowPutChar(HWND hwnd, ConsoleState& s, int ch) {
    // The caret is drawn over the picture, never into it, so it need not be
    // hidden while the cell is drawn; it only follows the cursor.
    putOne(hwnd, s, ch & 0xff);
    positionCaret(hwnd, s);
}

void windowPutStr(HWND hwnd, ConsoleState& s, const char* text) {
    for (const char* p = text; *p; ++p) putOne(hwnd, s, static_cast<unsigned char>(*p));
    positionCaret(hwnd, s);
}

void cursorForward(ConsoleState& s, int n) {
    const int last = s.rows * s.columns - 1;
    const int at = std::clamp(cellIndex(s, s.cursorColumn, s.cursorRow) + n, 0, last);
    s.cursorColumn = static_cast<std::int16_t>(at % s.columns + 1);
    s.cursorRow = static_cast<std::int16_t>(at / s.columns + 1);
}

void cursorBack(ConsoleState& s, int n) { cursorForward(s, -n); }

}  // namespace console
