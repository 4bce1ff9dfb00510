// The console window: creation, painting by runs of equal attributes, the
// caret, size and scrolling, keys into the keyboard buffer, mouse
// selection, the clipboard and the context menu.
#include "console/window.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "console/console.h"

namespace console {

using namespace platform;

namespace {

constexpr int STATE_SLOT = 0;               // byte offset of the state pointer in the extra bytes
// With both limits reached the buffer has 1000 rows of 500 columns, 500,000 cells. Rows and
// columns still fit the 16-bit fields of the state, but a linear cell index does not, so indexes
// are kept in int.
constexpr int MAX_COLUMNS = 500;            // larger requests are clamped: the buffers stay small
constexpr int MAX_SCREEN_ROWS = 500;
constexpr int SELECTION_STRIP = 2;          // pixels above the first row redrawn with a selection

// Colours by index, red-green-blue; the bright palette is used for both the
// text and the background of a cell whose attribute has ATTR_BRIGHT.
constexpr COLORREF normalPalette[8] = {rgb(0, 0, 0),     rgb(0, 0, 175),   rgb(0, 175, 0),   rgb(0, 175, 175),
                                       rgb(175, 0, 0),   rgb(175, 0, 175), rgb(175, 175, 0), rgb(255, 255, 255)};
constexpr COLORREF brightPalette[8] = {rgb(0, 0, 0),     rgb(0, 0, 255),   rgb(0, 255, 0),   rgb(0, 255, 255),
                                       rgb(255, 0, 0),   rgb(255, 0, 255), rgb(255, 255, 0), rgb(255, 255, 255)};

// Handed to WM_CREATE by address. It lives on the stack of createTextWindow, which is long enough
// because the message is handled before createWindow returns. makeState copies what it needs.
struct CreateParams {
    int x, y, columns, rows;
    HFONT font;
    HACCEL accelerators;
};

// The context menu, in order; 0 is a separator.
struct MenuEntry {
    // showContextMenu recognises a separator by the null text, not by the command number.
    const char* text;
    int command;
};
constexpr MenuEntry contextMenu[] = {
    {"&Evaluate", CMD_EVALUATE}, {"&Info", CMD_INFO},   {"&Find", CMD_FIND},    {"&Type", CMD_TYPE},
    {nullptr, 0},                {"Cu&t", CMD_CUT},     {"&Copy", CMD_COPY},    {"&Paste", CMD_PASTE},
    {"C&lear", CMD_CLEAR},       {nullptr, 0},          {"&Load file", CMD_LOAD_FILE}, {"E&dit file", CMD_EDIT_FILE},
};

// ---------------------------------------------------------------- state

void freeState(ConsoleState* s) {
    // Also cleans up after makeState when only one of the two buffers could be allocated; deleting
    // the null one does nothing.
    if (!s) return;
    delete[] s->screen;
    delete[] s->keyboard;
    delete s;
}

// Builds the state during WM_CREATE. On a failed allocation nothing is left behind and nullptr
// makes the window procedure refuse the creation, so createTextWindow returns nullptr as well.
ConsoleState* makeState(HWND hwnd, const CreateParams& p) {
    auto* s = new (std::nothrow) ConsoleState;
    if (!s) return nullptr;
    s->x = static_cast<std::int16_t>(p.x);
    s->y = static_cast<std::int16_t>(p.y);
    s->columns = static_cast<std::int16_t>(std::clamp(p.columns, 1, MAX_COLUMNS));
    // The buffer holds twice the rows asked for, and createTextWindow sizes the window for half of
    // them. A request for 25 rows gives 50 buffer rows with 25 in view and the rest reached by
    // scrolling.
    s->rows = static_cast<std::int16_t>(2 * std::clamp(p.rows, 1, MAX_SCREEN_ROWS));
    s->font = p.font;
    s->accelerators = p.accelerators;
    const size_t cells = static_cast<size_t>(s->rows) * static_cast<size_t>(s->columns);
    // One block holds both halves: first a character for each cell, then an attribute for each
    // cell. With 80 columns and 50 rows the characters take bytes 0 to 3999 and the attributes
    // 4000 to 7999.
    s->screen = new (std::nothrow) char[2 * cells];
    s->keyboard = new (std::nothrow) std::int16_t[KEYBOARD_BUFFER_SIZE];
    if (!s->screen || !s->keyboard) {
        freeState(s);
        return nullptr;
    }
    std::memset(s->screen, ' ', cells);
    std::memset(s->screen + cells, ATTR_NORMAL, cells);
    HDC hdc = getDC(hwnd);
    HFONT old = selectFont(hdc, s->font);
    TextMetrics tm;
    getTextMetrics(hdc, &tm);
    selectFont(hdc, old);
    releaseDC(hwnd, hdc);
    // At least one pixel each way, since the geometry, painting and size code divide by these.
    s->charWidth = static_cast<std::int16_t>(std::max(tm.aveCharWidth, 1));
    s->charHeight = static_cast<std::int16_t>(std::max(tm.height + tm.externalLeading, 1));
    return s;
}

// ---------------------------------------------------------------- geometry

int cellX(const ConsoleState& s, int column) { return s.charWidth * (column - s.horizontalOffset - 1) + CELL_MARGIN; }
// Rows and columns count from 1, and the offset is the number of rows scrolled off the top: with
// an offset of 10, row 11 stands at the margin. Rows further up get smaller, possibly negative,
// positions, which clipping keeps off the screen.
int cellY(const ConsoleState& s, int row) { return s.charHeight * (row - s.verticalOffset - 1) + CELL_MARGIN; }

// The buffer cell under a client position, limited to the buffer.
void cellAt(const ConsoleState& s, int x, int y, int* column, int* row) {
    *column = std::clamp((x - CELL_MARGIN) / s.charWidth + s.horizontalOffset + 1, 1, static_cast<int>(s.columns));
    *row = std::clamp((y - CELL_MARGIN) / s.charHeight + s.verticalOffset + 1, 1, static_cast<int>(s.rows));
}

// Cells counted from 0 in reading order. With 80 columns, column 5 of row 3 is 2 * 80 + 4 = 164;
// the way back is 164 % 80 + 1 = 5 and 164 / 80 + 1 = 3.
int linearOf(const ConsoleState& s, int column, int row) { return (row - 1) * s.columns + (column - 1); }

// During a drag only selecting is set; selectionExists takes over when the button is released. The
// highlight has to show in both phases.
bool showsSelection(const ConsoleState& s) { return s.selecting || s.selectionExists; }

// Both ends belong to the selection. The test relies on the start not lying after the end, which
// onMouseMove ensures by sorting the two.
bool isSelected(const ConsoleState& s, int linear) {
    return showsSelection(s) && linear >= linearOf(s, s.selStartColumn, s.selStartRow) &&
           linear <= linearOf(s, s.selEndColumn, s.selEndRow);
}

// ---------------------------------------------------------------- caret

void makeCaret(HWND hwnd, ConsoleState& s) {
    // In overwrite mode the caret is half a cell high, and positionCaret moves it down by the same
    // half. A new caret starts hidden, so it appears only through the showCaret below.
    createCaret(hwnd, s.charWidth, s.insertMode ? s.charHeight : s.charHeight / 2);
    positionCaret(hwnd, s);
    if (s.caretWanted) showCaret(hwnd);
}

// ---------------------------------------------------------------- painting

void paint(HWND hwnd, ConsoleState& s) {
    PaintStruct ps;
    HDC hdc = beginPaint(hwnd, &ps);
    if (!hdc) return;
    const Rect& r = ps.paint;
    if (r.right > r.left && r.bottom > r.top) {
        // The update rectangle is turned into a range of cells and limited to the buffer. What
        // lies outside the cells keeps the background that beginPaint erased it with.
        const int firstRow = std::max(1, (r.top - CELL_MARGIN) / s.charHeight + s.verticalOffset + 1);
        const int lastRow = std::min<int>(s.rows, (r.bottom - 3) / s.charHeight + s.verticalOffset + 1);
        const int firstColumn = std::max(1, (r.left - CELL_MARGIN) / s.charWidth + s.horizontalOffset + 1);
        const int lastColumn = std::min<int>(s.columns, (r.right - 3) / s.charWidth + s.horizontalOffset + 1);
        HFONT old = selectFont(hdc, s.font);
        for (int row = firstRow; row <= lastRow; ++row) drawCells(hwnd, hdc, s, row, firstColumn, lastColumn);
        selectFont(hdc, old);
    }
    endPaint(hwnd, &ps);
}

// Redraws the cells whose highlight differs between the old selection
// range and the current one (both linear and inclusive; empty when a > b).
void redrawChangedCells(HWND hwnd, ConsoleState& s, int oldFirst, int oldLast) {
    // The state must already hold the new range, because isSelected reads it. If 10..20 grows to
    // 10..25, the scan covers 10..25 but draws only 21..25, which avoids flicker in the cells that
    // stay highlighted.
    const int first = std::min(oldFirst, linearOf(s, s.selStartColumn, s.selStartRow));
    const int last = std::max(oldLast, linearOf(s, s.selEndColumn, s.selEndRow));
    HDC hdc = getDC(hwnd);
    HFONT old = selectFont(hdc, s.font);
    int runStart = -1;
    auto flush = [&](int end) {
        // Cells runStart..end, split at row ends.
        for (int i = runStart; i <= end;) {
            // With 80 columns a run 75..170 is drawn as columns 76 to 80 of row 1, all of row 2
            // and columns 1 to 11 of row 3.
            const int row = i / s.columns + 1, column = i % s.columns + 1;
            const int lastInRow = std::min(end, row * s.columns - 1);
            drawCells(hwnd, hdc, s, row, column, lastInRow % s.columns + 1);
            i = lastInRow + 1;
        }
        runStart = -1;
    };
    for (int i = first; i <= last; ++i) {
        const bool was = i >= oldFirst && i <= oldLast;
        const bool changed = was != isSelected(s, i);
        if (changed && runStart < 0) runStart = i;
        if (!changed && runStart >= 0) flush(i - 1);
    }
    // A run that reaches the last scanned cell has no unchanged cell after it to end it.
    if (runStart >= 0) flush(last);
    selectFont(hdc, old);
    releaseDC(hwnd, hdc);
}

// ---------------------------------------------------------------- size and scrolling

int sizeGeneration = 0;  // counts size messages, so an outer one can see a nested one

// Recomputes how many whole cells fit, then limits the offsets and scroll ranges to match. The
// horizontal bar comes first because showing or hiding it changes the height left for rows.
void onSize(HWND hwnd, ConsoleState& s) {
    const int generation = ++sizeGeneration;
    Rect client;
    getClientRect(hwnd, &client);
    // Never below 0: the window is created with no size at all, and the subtraction would then go
    // negative.
    s.visibleRows = static_cast<std::int16_t>(std::max(0, (client.bottom - CELL_MARGIN) / s.charHeight));
    s.visibleColumns = static_cast<std::int16_t>(std::max(0, (client.right - CELL_MARGIN) / s.charWidth));
    if (s.visibleColumns < s.columns) {
        // With 80 columns of which 60 are visible the range is 0..20, and an offset of 30 is
        // pulled back to 20 so that no empty space is shown past the last column.
        const int maxH = s.columns - s.visibleColumns;
        if (s.horizontalOffset > maxH) s.horizontalOffset = static_cast<std::int16_t>(maxH);
        setScrollRange(hwnd, SB_HORZ, 0, maxH, false);
        setScrollPos(hwnd, SB_HORZ, s.horizontalOffset, true);
    } else {
        // A range from 0 to 0 hides the bar, so there would be no way left to scroll back from a
        // nonzero offset.
        setScrollRange(hwnd, SB_HORZ, 0, 0, true);
        s.horizontalOffset = 0;
        positionCaret(hwnd, s);
    }
    // Showing or hiding the horizontal bar changed the client area, and the
    // size message that sent has done the rest.
    if (generation != sizeGeneration) return;
    const int maxV = std::max(0, s.rows - s.visibleRows);
    setScrollRange(hwnd, SB_VERT, 0, maxV, false);
    if (maxV < s.verticalOffset) {
        s.verticalOffset = static_cast<std::int16_t>(maxV);
        positionCaret(hwnd, s);
    }
    setScrollPos(hwnd, SB_VERT, s.verticalOffset, true);
}

// Line and page requests both move by one cell. The picture is shifted and only the uncovered
// strip is repainted; a thumb position repaints everything. At the end of the range nothing is
// done at all.
void onScroll(HWND hwnd, ConsoleState& s, int bar, WPARAM wParam) {
    const bool vertical = bar == SB_VERT;
    std::int16_t& offset = vertical ? s.verticalOffset : s.horizontalOffset;
    int minimum = 0, maximum = 0;
    getScrollRange(hwnd, bar, &minimum, &maximum);
    Rect client;
    getClientRect(hwnd, &client);
    const int step = vertical ? s.charHeight : s.charWidth;
    switch (lowWord(wParam)) {
    case SB_LINEUP:
    case SB_PAGEUP: {
        if (offset <= minimum) return;
        --offset;
        scrollWindow(hwnd, vertical ? 0 : step, vertical ? step : 0);
        Rect strip = client;
        if (vertical)
            strip.bottom = step + CELL_MARGIN;
        else
            strip.right = step + CELL_MARGIN;
        // The strip is one cell plus the margin, because the shift also carries pixels out of the
        // margin.
        invalidateRect(hwnd, &strip, false);
        break;
    }
    case SB_LINEDOWN:
    case SB_PAGEDOWN: {
        if (offset >= maximum) return;
        ++offset;
        scrollWindow(hwnd, vertical ? 0 : -step, vertical ? -step : 0);
        Rect strip = client;
        if (vertical)
            strip.top = client.bottom - step - CELL_MARGIN;
        else
            strip.left = client.right - step - CELL_MARGIN;
        invalidateRect(hwnd, &strip, false);
        break;
    }
    case SB_THUMBPOSITION:
        // This is also the way scrollCursorIntoView moves the view. The target is clamped, so a
        // sender need not know the range of the bar.
        offset = static_cast<std::int16_t>(std::clamp(highSigned(wParam), minimum, maximum));
        invalidateRect(hwnd, nullptr, true);
        break;
    default: return;  // tracking, top, bottom and the end of scrolling change nothing
    }
    setScrollPos(hwnd, bar, offset, true);
    // Painted at once, not at the next WM_PAINT, so that the picture matches the new offset before
    // a drag draws its changed cells over it. The caret follows last, as its cell has moved on the
    // screen.
    updateWindow(hwnd);
    positionCaret(hwnd, s);
}

// ---------------------------------------------------------------- keys

void onKeyDown(HWND hwnd, ConsoleState& s, WPARAM vk, LPARAM data) {
    // The flag separates the grey keys from those of the numeric keypad, which share their virtual
    // key codes.
    const bool extended = (data & KF_EXTENDED) != 0;
    switch (vk) {
    case VK_CANCEL:
        if (!extended) return;
        // Ctrl+Break: the parent's Stop command, handled at the next pump.
        postMessage(getParent(hwnd), WM_COMMAND, makeWParam(CMD_STOP, 0), 0);
        s.controlDown = 0;
        messageBeep(0);
        return;
    case VK_CONTROL: s.controlDown = 1; return;
    case VK_SHIFT: s.shiftDown = 1; return;
    case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT:
    case VK_DELETE: case VK_INSERT: case VK_HOME: case VK_END:
        // The grey editing keys reach the character handler as codes.
        if (extended) sendMessage(hwnd, WM_CHAR, vk, data);
        return;
    default: return;
    }
}

void onChar(HWND hwnd, ConsoleState& s, WPARAM wParam, LPARAM data) {
    const int c = static_cast<int>(wParam & 0xff);
    const bool extended = (data & KF_EXTENDED) != 0;
    // Only the grey Insert and Delete keys are clipboard keys; a typed "-"
    // or "." is never one, whatever modifier was last seen.
    if (extended && c == VK_INSERT && (s.controlDown || s.shiftDown)) {
        // With both modifiers down Control wins: Insert copies and, below, Delete clears.
        sendMessage(hwnd, s.controlDown ? WM_COPY : WM_PASTE, 0, 0);
        return;
    }
    if (extended && c == VK_DELETE && (s.controlDown || s.shiftDown)) {
        sendMessage(hwnd, s.controlDown ? WM_CLEAR : WM_CUT, 0, 0);
        return;
    }
    // Only after the clipboard keys, which need the selection that any other key takes away.
    clearSelection(hwnd, s);
    // When the buffer is full the key is dropped, and what was typed earlier is kept.
    if (s.keyCount >= KEYBOARD_BUFFER_LIMIT) {
        messageBox(hwnd, "Keyboard buffer full", nullptr, MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    // The sign keeps keys and characters apart: the left arrow has code 37, the same as "%", and
    // is stored as -37 while the character is stored as 37.
    s.keyboard[s.keyCount++] = static_cast<std::int16_t>(extended ? -c : c);
}

// ---------------------------------------------------------------- mouse

void onButtonDown(HWND hwnd, ConsoleState& s, LPARAM pos) {
    // The old selection goes first, because its rows are found from the very fields that are
    // overwritten below. Capturing the mouse then brings the moves and the release here even when
    // they happen outside the window.
    clearSelection(hwnd, s);
    setCapture(hwnd);
    // Hiding is counted by the system, so this call needs exactly the one showCaret that
    // onButtonUp makes.
    hideCaret(hwnd);
    s.selecting = 1;
    int column, row;
    cellAt(s, lowSigned(pos), highSigned(pos), &column, &row);
    // The anchor stays where the button went down, while start and end are sorted anew on each
    // move. For now all three are the same cell.
    s.selStartColumn = s.selEndColumn = s.anchorColumn = static_cast<std::int16_t>(column);
    s.selStartRow = s.selEndRow = s.anchorRow = static_cast<std::int16_t>(row);
    s.dragScrolling = 1;
    drawCellsNow(hwnd, s, row, column, column);
}

void onMouseMove(HWND hwnd, ConsoleState& s, WPARAM flags, LPARAM pos) {
    if (!s.selecting) return;
    Rect client;
    getClientRect(hwnd, &client);
    // Sideways the pointer is only held inside the window; a drag scrolls up and down but not left
    // and right.
    int x = std::clamp(lowSigned(pos), client.left, std::max(client.left, client.right - 4));
    int y = highSigned(pos);
    auto pointerOutside = [&](bool above) {
        // Asks where the pointer is now. The position in the message may be old, above all when
        // the message is one that was posted again below.
        Point p;
        getCursorPos(&p);
        screenToClient(hwnd, &p);
        return above ? p.y < client.top : p.y > client.bottom - 4;
    };
    if (y < client.top) {
        y = 1;
        // Sent, so the offset has changed before cellAt looks up the cell and the selection takes
        // in the row just uncovered.
        sendMessage(hwnd, WM_VSCROLL, SB_LINEUP, 0);
        // The same move is posted again, so scrolling goes on while the mouse is held still
        // outside. It ends when the pointer comes back or the button is released.
        if (s.dragScrolling && pointerOutside(true)) postMessage(hwnd, WM_MOUSEMOVE, flags, pos);
    } else if (y > client.bottom - 4) {
        y = client.bottom - 5;
        sendMessage(hwnd, WM_VSCROLL, SB_LINEDOWN, 0);
        if (s.dragScrolling && pointerOutside(false)) postMessage(hwnd, WM_MOUSEMOVE, flags, pos);
    }
    int column, row;
    cellAt(s, x, y, &column, &row);
    const int oldFirst = linearOf(s, s.selStartColumn, s.selStartRow);
    const int oldLast = linearOf(s, s.selEndColumn, s.selEndRow);
    const int anchor = linearOf(s, s.anchorColumn, s.anchorRow), moving = linearOf(s, column, row);
    // Dragging backwards from cell 100 to cell 90 gives 90..100, so the start stays before the end
    // whichever way the mouse goes.
    const int first = std::min(anchor, moving), last = std::max(anchor, moving);
    s.selStartColumn = static_cast<std::int16_t>(first % s.columns + 1);
    s.selStartRow = static_cast<std::int16_t>(first / s.columns + 1);
    s.selEndColumn = static_cast<std::int16_t>(last % s.columns + 1);
    s.selEndRow = static_cast<std::int16_t>(last / s.columns + 1);
    redrawChangedCells(hwnd, s, oldFirst, oldLast);
}

void onButtonUp(HWND hwnd, ConsoleState& s, LPARAM pos) {
    s.dragScrolling = 0;
    if (!s.selecting) return;
    s.selecting = 0;
    // A plain click therefore leaves a selection of one cell.
    s.selectionExists = 1;
    releaseCapture();
    showCaret(hwnd);
    if (!s.lineInputActive) return;
    // A click inside the line being edited moves the editing position there.
    int column, row;
    cellAt(s, lowSigned(pos), highSigned(pos), &column, &row);
    const int offset = linearOf(s, column, row) - linearOf(s, s.inputStartColumn, s.inputStartRow);
    // An offset equal to the length is accepted: it is the cell just after the last character,
    // where typing appends.
    if (offset < 0 || offset > s.editLength) return;
    // The editing position and the cursor change together, since redrawLine finds the start of the
    // line by counting back from the cursor.
    s.editPosition = static_cast<std::int16_t>(offset);
    s.cursorColumn = static_cast<std::int16_t>(column);
    s.cursorRow = static_cast<std::int16_t>(row);
    positionCaret(hwnd, s);
}

// ---------------------------------------------------------------- clipboard

// The selection as clipboard text: reading order, each row that goes on to
// the next loses its trailing spaces and ends with "\r\n".
std::string selectionText(ConsoleState& s) {
    const int first = linearOf(s, s.selStartColumn, s.selStartRow);
    const int last = linearOf(s, s.selEndColumn, s.selEndRow);
    std::string text;
    text.reserve(static_cast<size_t>((s.selEndRow - s.selStartRow) * 2 + (last - first + 1) + 1));
    const char* chars = cellChars(s);
    for (int i = first; i <= last; ++i) {
        // A zero byte would end the text early when it is passed on as a C string.
        text.push_back(chars[i] ? chars[i] : ' ');
        if (i % s.columns == s.columns - 1 && i != last) {
            while (!text.empty() && text.back() == ' ') text.pop_back();
            // The trimming above stops at the line feed of the row before, so an empty row stays
            // an empty line. The last selected cell adds no break, even at the end of a row, and
            // spaces there are kept.
            text += "\r\n";
        }
    }
    return text;
}

void copySelection(HWND hwnd, ConsoleState& s) {
    if (!s.selectionExists) return;
    const std::string text = selectionText(s);
    // If the clipboard cannot be opened, the selection stays, so copying can be tried again.
    if (!openClipboard(hwnd)) return;
    emptyClipboard();
    setClipboardText(text.c_str());
    closeClipboard();
    clearSelection(hwnd, s);
}

// The offsets of the selection within the line being edited, when it lies
// wholly inside it.
bool selectionInLine(const ConsoleState& s, int* first, int* last) {
    if (!s.selectionExists || !s.lineInputActive || !s.linePointer) return false;
    const int start = linearOf(s, s.inputStartColumn, s.inputStartRow);
    *first = linearOf(s, s.selStartColumn, s.selStartRow) - start;
    *last = linearOf(s, s.selEndColumn, s.selEndRow) - start;
    // Unlike a click, a selection may not include the cell after the last character: with a length
    // of 5 it has to lie within offsets 0..4.
    return *first >= 0 && *first <= *last && *last < s.editLength;
}

// Rewrites the line being edited from its start, followed by `blanks`
// spaces, and leaves the cursor at the editing position.
void redrawLine(HWND hwnd, ConsoleState& s, int oldPosition, int blanks) {
    cursorBack(s, oldPosition);
    windowPutStr(hwnd, s, s.linePointer);
    for (int i = 0; i < blanks; ++i) windowPutChar(hwnd, s, ' ');
    // Counted from the end of what was just written. With a length of 6, two blanks and an editing
    // position of 3, the cursor goes back 5 cells.
    cursorBack(s, s.editLength + blanks - s.editPosition);
    positionCaret(hwnd, s);
    scrollCursorIntoView(hwnd, s);
}

void paste(HWND hwnd, ConsoleState& s) {
    if (!s.lineInputActive || !s.linePointer) return;
    if (!openClipboard(hwnd)) return;
    const char* clip = getClipboardText();
    if (!clip) {
        closeClipboard();
        return;
    }
    // What the text becomes in the line: "\r" one space with the character
    // after it skipped; other control codes become spaces too, so that
    // what is drawn matches the line.
    std::string text;
    // A line break "\r\n" becomes one space, so "a\r\nb" is pasted as "a b". A line feed on its
    // own disappears and joins its neighbours.
    for (const char* p = clip; *p; ++p) {
        if (*p == '\r') {
            text.push_back(' ');
            // Skips only when something follows; otherwise the loop would step over the terminator
            // and read on past it.
            if (p[1]) ++p;
        } else if (*p == '\n') {
            continue;
        } else {
            // Compared as unsigned, or characters from 128 up would count as negative where char
            // is signed and turn into spaces.
            text.push_back(static_cast<unsigned char>(*p) < ' ' ? ' ' : *p);
        }
    }
    // Not earlier, because the text belongs to the clipboard and may be read only while that is
    // open.
    closeClipboard();
    char* line = s.linePointer;
    line[LINE_LENGTH] = '\0';
    const int position = std::clamp<int>(s.editPosition, 0, static_cast<int>(std::strlen(line)));
    const int length = static_cast<int>(std::strlen(line));
    const int count = static_cast<int>(text.size());
    // Text that would reach the limit is not inserted but written over the line from the position
    // on, until the line is full.
    const bool gap = count + position < LINE_LENGTH;
    if (gap) {
        // Open a gap for the text; the line is cut at its limit.
        const int keep = std::min(length - position, LINE_LENGTH - position - count);
        // The tail may lose its end. Were the limit 100, pasting 20 characters at position 10 of a
        // line of 95 would keep 70 of the 85 behind it, for a length of exactly 100.
        std::memmove(line + position + count, line + position, static_cast<size_t>(keep));
        line[position + count + keep] = '\0';
    }
    int i = position;
    for (size_t k = 0; k < text.size() && i < LINE_LENGTH; ++k) line[i++] = text[k];
    if (!gap && i > length) line[i] = '\0';  // overwriting past the old end
    const int oldLength = s.editLength;
    s.editLength = static_cast<std::int16_t>(std::strlen(line));
    // The editing position stays in front of the pasted text.
    s.editPosition = static_cast<std::int16_t>(position);
    redrawLine(hwnd, s, position, std::max(0, oldLength - s.editLength));
}

void cutOrClear(HWND hwnd, ConsoleState& s, bool cut) {
    int first, last;
    if (!selectionInLine(s, &first, &last)) return;
    if (cut) {
        copySelection(hwnd, s);
        s.selectionExists = 1;  // copying cleared it; the range is still needed below
    }
    char* line = s.linePointer;
    const int removed = last - first + 1;
    const int length = static_cast<int>(std::strlen(line));
    // The count includes the terminator. Removing 2..3 from "abcdef" moves the three bytes "ef"
    // and zero, which leaves "abef".
    std::memmove(line + first, line + last + 1, static_cast<size_t>(length - last));
    const int oldPosition = s.editPosition;
    // In that example position 5 becomes 3, position 3 inside the removed part becomes 2, and
    // position 1 stays.
    if (s.editPosition > last)
        s.editPosition = static_cast<std::int16_t>(s.editPosition - removed);
    else if (s.editPosition >= first)
        s.editPosition = static_cast<std::int16_t>(first);
    s.editLength = static_cast<std::int16_t>(std::strlen(line));
    // Before the redraw, so that the rewritten cells are not drawn highlighted.
    clearSelection(hwnd, s);
    redrawLine(hwnd, s, oldPosition, removed);
}

// ---------------------------------------------------------------- context menu

void showContextMenu(HWND hwnd, LPARAM pos) {
    HMENU menu = createPopupMenu();
    for (const MenuEntry& e : contextMenu) {
        if (e.text)
            appendMenu(menu, MF_STRING, static_cast<std::uintptr_t>(e.command), e.text);
        else
            appendMenu(menu, MF_SEPARATOR, 0, nullptr);
    }
    Point p{lowSigned(pos), highSigned(pos)};
    clientToScreen(hwnd, &p);
    // The parent is the owner of the menu, so the chosen command goes to it as WM_COMMAND. The
    // call returns once the menu is closed, and only then may it be destroyed.
    trackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, p.x, p.y, getParent(hwnd));
    destroyMenu(menu);
}

}  // namespace

// ---------------------------------------------------------------- shared helpers

ConsoleState* consoleStateOf(HWND hwnd) { return reinterpret_cast<ConsoleState*>(getWindowLong(hwnd, STATE_SLOT)); }

void drawCells(HWND, HDC hdc, ConsoleState& s, int row, int first, int last) {
    // Rows outside the buffer are ignored and columns are cut to it, so callers may pass ranges
    // that reach too far.
    if (row < 1 || row > s.rows) return;
    first = std::max(first, 1);
    last = std::min<int>(last, s.columns);
    const char* chars = cellChars(s);
    const std::uint8_t* attrs = cellAttributes(s);
    const int base = cellIndex(s, 1, row);
    for (int column = first; column <= last;) {
        auto effective = [&](int c) {
            const int i = base + c - 1;
            // The highlight exists only here. The stored attributes are never changed for it, so
            // drawing the cell again after the selection is gone brings back its own colours.
            return isSelected(s, i) ? ATTR_SELECTION : attrs[i];
        };
        const std::uint8_t attr = effective(column);
        int end = column;
        while (end < last && effective(end + 1) == attr) ++end;
        const COLORREF* palette = (attr & ATTR_BRIGHT) ? brightPalette : normalPalette;
        // Bits 0 to 2 choose the text colour and bits 4 to 6 the background. With the normal
        // palette 0x17 is white on dark blue.
        setTextColor(hdc, palette[attr & 7]);
        setBkColor(hdc, palette[(attr >> 4) & 7]);
        // The background is filled along with the text, which wipes out the character that stood
        // there before.
        setBkMode(hdc, OPAQUE);
        textOut(hdc, cellX(s, column), cellY(s, row), chars + base + column - 1, end - column + 1);
        column = end + 1;
    }
}

void drawCellsNow(HWND hwnd, ConsoleState& s, int row, int first, int last) {
    HDC hdc = getDC(hwnd);
    if (!hdc) return;
    HFONT old = selectFont(hdc, s.font);
    drawCells(hwnd, hdc, s, row, first, last);
    selectFont(hdc, old);
    releaseDC(hwnd, hdc);
}

void positionCaret(HWND hwnd, ConsoleState& s) {
    // Callers need not check anything first. The caret is shared with other windows, so it is
    // moved only while this one owns it.
    if (!s.caretWanted || !s.hasFocus || getCaretInfo().owner != hwnd) return;
    setCaretPos(cellX(s, s.cursorColumn), cellY(s, s.cursorRow) + (s.insertMode ? 0 : s.charHeight / 2));
}

int setCaretWanted(HWND hwnd, ConsoleState& s, int wanted) {
    const int old = s.caretWanted;
    wanted = wanted ? 1 : 0;
    // Showing and hiding are counted, so a repeated request must not reach the system. The
    // returned old value lets a caller restore it later.
    if (old == wanted) return old;
    s.caretWanted = static_cast<std::int16_t>(wanted);
    if (s.hasFocus) {
        if (wanted) {
            // The caret was not moved while it was unwanted, so it is brought to the cursor before
            // it shows.
            positionCaret(hwnd, s);
            showCaret(hwnd);
        } else {
            hideCaret(hwnd);
        }
    }
    return old;
}

void toggleInsertMode(HWND hwnd, ConsoleState& s) {
    s.insertMode = s.insertMode ? 0 : 1;
    if (s.hasFocus) {
        // A caret cannot change its height; it has to be made anew. Without the focus this waits
        // for WM_SETFOCUS.
        destroyCaret();
        makeCaret(hwnd, s);
    }
}

void clearSelection(HWND hwnd, ConsoleState& s) {
    if (!s.selectionExists) return;
    // The flag goes first: painting draws the highlight of a selection.
    s.selectionExists = 0;
    Rect client;
    getClientRect(hwnd, &client);
    Rect strip{0, 0, client.right, SELECTION_STRIP};
    invalidateRect(hwnd, &strip, false);
    // Whole rows from the first selected to the last, because a selection over several rows
    // reaches both edges in between.
    Rect rows{0, cellY(s, s.selStartRow), client.right, cellY(s, s.selEndRow) + s.charHeight};
    invalidateRect(hwnd, &rows, false);
    updateWindow(hwnd);
}

void scrollCursorIntoView(HWND hwnd, ConsoleState& s) {
    // A bar moves only when the cursor lies outside the cells it shows; the
    // thumb position keeps the offset within the bar's range.
    auto bring = [hwnd](unsigned message, int at, int offset, int visible) {
        // With an offset of 10 and 25 visible rows, rows 11 to 35 are shown. Row 36 needs offset
        // 11, row 10 needs offset 9; each move is the smallest that works.
        if (visible <= 0) return;
        int target = offset;
        if (at <= offset)
            target = at - 1;
        else if (at > offset + visible)
            target = at - visible;
        if (target != offset) sendMessage(hwnd, message, makeWParam(SB_THUMBPOSITION, target), 0);
    };
    bring(WM_VSCROLL, s.cursorRow, s.verticalOffset, s.visibleRows);
    bring(WM_HSCROLL, s.cursorColumn, s.horizontalOffset, s.visibleColumns);
}

void clearScreenOf(HWND hwnd, ConsoleState& s) {
    const size_t cells = static_cast<size_t>(s.rows) * static_cast<size_t>(s.columns);
    std::memset(cellChars(s), ' ', cells);
    std::memset(cellAttributes(s), ATTR_NORMAL, cells);
    // Only the cursor goes home; the scroll offsets stay as they are.
    s.cursorColumn = 1;
    s.cursorRow = 1;
    invalidateRect(hwnd, nullptr, true);
    updateWindow(hwnd);
    positionCaret(hwnd, s);
}

// ---------------------------------------------------------------- the window

bool registerTextWindow() {
    WindowClass wc;
    // A change of size repaints the whole client area, so onSize can alter the offsets without
    // invalidating anything itself.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.proc = TEXTWNDPROC;
    wc.extraBytes = 4;
    wc.cursor = loadStandardCursor(IDC_IBEAM);
    wc.background = stockBrush(WHITE_BRUSH);
    wc.className = TEXT_WINDOW_CLASS;
    return registerClass(wc);
}

HWND createTextWindow(HWND parent, int x, int y, int columns, int rows, HFONT font, HACCEL accelerators) {
    CreateParams params{x, y, columns, rows, font, accelerators};
    // Created without a size, because the cell size is known only after makeState has measured the
    // font. The size is set below, once the state can be read.
    HWND hwnd = createWindow(TEXT_WINDOW_CLASS, "", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, x, y, 0, 0,
                             parent, nullptr, reinterpret_cast<LPARAM>(&params));
    if (!hwnd) return nullptr;
    ConsoleState* s = consoleStateOf(hwnd);
    moveWindow(hwnd, x, y, s->columns * s->charWidth + 3, (s->rows / 2) * s->charHeight + 3, true);
    showWindow(hwnd, SW_SHOW);
    updateWindow(hwnd);
    return hwnd;
}

LRESULT TEXTWNDPROC(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        ConsoleState* s = makeState(hwnd, *reinterpret_cast<const CreateParams*>(lParam));
        // Returning -1 makes the creation of the window fail.
        if (!s) return -1;
        setWindowLong(hwnd, STATE_SLOT, reinterpret_cast<LPARAM>(s));
        return 0;
    }
    ConsoleState* s = consoleStateOf(hwnd);
    // Messages that come before WM_CREATE or after WM_DESTROY find no state and get the default
    // treatment.
    if (!s) return defWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_DESTROY:
        consoleWindowGone(hwnd);
        // The slot is emptied before the state is freed, so a later message cannot reach freed
        // memory.
        setWindowLong(hwnd, STATE_SLOT, 0);
        if (getCaretInfo().owner == hwnd) destroyCaret();
        freeState(s);
        return 0;
    case WM_SIZE: onSize(hwnd, *s); return 0;
    case WM_SETFOCUS:
        // Set before the caret is made, since positionCaret does nothing without the focus.
        s->hasFocus = 1;
        makeCaret(hwnd, *s);
        clearSelection(hwnd, *s);
        return 0;
    case WM_KILLFOCUS:
        s->hasFocus = 0;
        destroyCaret();
        clearSelection(hwnd, *s);
        return 0;
    case WM_PAINT: paint(hwnd, *s); return 0;
    case WM_KEYDOWN: onKeyDown(hwnd, *s, wParam, lParam); return 0;
    case WM_KEYUP:
        s->controlDown = 0;
        s->shiftDown = 0;
        return 0;
    case WM_CHAR: onChar(hwnd, *s, wParam, lParam); return 0;
    case WM_HSCROLL: onScroll(hwnd, *s, SB_HORZ, wParam); return 0;
    case WM_VSCROLL: onScroll(hwnd, *s, SB_VERT, wParam); return 0;
    case WM_LBUTTONDOWN: onButtonDown(hwnd, *s, lParam); return 0;
    case WM_MOUSEMOVE: onMouseMove(hwnd, *s, wParam, lParam); return 0;
    case WM_LBUTTONUP: onButtonUp(hwnd, *s, lParam); return 0;
    case WM_RBUTTONDOWN: showContextMenu(hwnd, lParam); return 0;
    case WM_COPY: copySelection(hwnd, *s); return 0;
    case WM_PASTE: paste(hwnd, *s); return 0;
    case WM_CUT: cutOrClear(hwnd, *s, true); return 0;
    case WM_CLEAR: cutOrClear(hwnd, *s, false); return 0;
    case WM_CANCOPY: return s->selectionExists ? 1 : 0;
    case WM_CANCUT:
    case WM_CANCLEAR: {
        int first, last;
        // The same test that cutOrClear makes, so the answer agrees with what the command would
        // do.
        return selectionInLine(*s, &first, &last) ? 1 : 0;
    }
    case WM_CANPASTE: return isClipboardTextAvailable() ? 1 : 0;
    case WM_TYPEDPART:
        // Cleared before the call, so feedTypedText does not find the part that has just arrived
        // still marked as under way.
        s->typedInFlight = 0;
        feedTypedText(hwnd, *s);
        return 0;
    default: return defWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace console
