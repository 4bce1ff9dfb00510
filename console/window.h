// The console window of the windowed front end: a grid of character cells
// with colour attributes over a buffer twice as tall as the screen, a caret,
// scroll bars, a keyboard buffer filled from key messages, mouse selection
// with the clipboard, and a context menu whose commands go to the parent
// window.  Its window class is "TextWindow", its procedure TEXTWNDPROC.
//
// window.cpp holds the window itself; window_output.cpp writes characters
// and escape sequences into it; window_input.cpp edits lines, hands out keys
// and runs the message pump.  Together they are the console backend that
// installWindowConsole puts under the console operations of console.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace console {

constexpr const char* TEXT_WINDOW_CLASS = "TextWindow";

// Private queries the main window asks to grey its menu items.
enum : unsigned {
    WM_CANCOPY = platform::WM_USER + 1,   // a selection exists
    WM_CANCUT = platform::WM_USER + 2,    // ... inside the line being edited
    WM_CANCLEAR = platform::WM_USER + 3,  // same as WM_CANCUT
    WM_CANPASTE = platform::WM_USER + 4,  // the clipboard holds text
    // Posted after each part of the text typed by typeText: that part has
    // arrived, the next may follow.
    WM_TYPEDPART = platform::WM_USER + 5,
};

// Commands of the context menu, sent to the parent window.
enum : int {
    CMD_COPY = 201, CMD_PASTE = 202, CMD_CUT = 204, CMD_CLEAR = 205, CMD_STOP = 302,
    CMD_EVALUATE = 701, CMD_INFO = 702, CMD_FIND = 703, CMD_TYPE = 704,
    CMD_LOAD_FILE = 705, CMD_EDIT_FILE = 706,
};

constexpr int KEYBOARD_BUFFER_SIZE = 1024;   // codes the buffer has room for
constexpr int KEYBOARD_BUFFER_LIMIT = 1023;  // a new key is refused when this many wait
constexpr int ESCAPE_BUFFER_SIZE = 200;
constexpr int MAX_ESCAPE_PARAMETERS = 20;
constexpr int CELL_MARGIN = 2;               // pixels between the client edge and the first cell

// Attributes: foreground + 16 * background, plus ATTR_BRIGHT for the
// bright palette.
constexpr std::uint8_t ATTR_BRIGHT = 0x80;
constexpr std::uint8_t ATTR_NORMAL = 0x70;     // black on white
constexpr std::uint8_t ATTR_SELECTION = 0x87;  // white on black, bright palette

// The state of one console window, made when the window is created and
// reached through its extra bytes.  Positions in the buffer are 1-based
// (column, row); scroll offsets are 0-based.
struct ConsoleState {
    std::int16_t x = 0, y = 0;              // position in the parent's client area
    platform::HFONT font = nullptr;         // the text font
    std::int16_t charWidth = 0;             // cell width: the font's average character width
    std::int16_t charHeight = 0;            // cell height: the font's height plus external leading
    std::int16_t rows = 0;                  // buffer rows: twice the requested screen rows
    std::int16_t columns = 0;               // buffer columns
    std::int16_t visibleRows = 0;           // whole cells that fit the client area,
    std::int16_t visibleColumns = 0;        //   0 until the first size message
    std::int16_t cursorColumn = 1, cursorRow = 1;  // where the next character goes
    std::int16_t foreground = 0, background = 7;   // colours 0..7 of the current attribute
    std::int16_t bright = 0;                // bright flag of the current attribute
    // The screen buffer: rows * columns characters, then as many attributes;
    // cell (c, r) is at (r - 1) * columns + (c - 1) in each half.
    char* screen = nullptr;
    std::int16_t caretWanted = 1;           // the caret should be shown
    std::int16_t insertMode = 1;            // 1 insert, 0 overwrite (line editing, caret shape)
    std::int16_t hasFocus = 0;
    std::int16_t* keyboard = nullptr;       // waiting key codes, oldest first
    std::int16_t keyCount = 0;
    platform::HACCEL accelerators = nullptr;  // the main window's, offered every key first
    char escape[ESCAPE_BUFFER_SIZE + 1] = {}; // characters collected after ESC
    std::int16_t escapeLength = 0, inEscape = 0;
    std::int16_t savedColumn = 0, savedRow = 0;        // ESC [s
    std::int16_t verticalOffset = 0, horizontalOffset = 0;  // first row and column shown
    std::int16_t selecting = 0;             // left button held, selection being dragged
    std::int16_t selectionExists = 0;
    // The selection in reading order, both ends included, and the cell the
    // drag started from.
    std::int16_t selStartColumn = 0, selStartRow = 0, selEndColumn = 0, selEndRow = 0;
    std::int16_t anchorColumn = 0, anchorRow = 0;
    // The line editor: set while a line is read, so that clicks, cut, clear
    // and paste can work on the line being edited.
    std::int16_t lineInputActive = 0;
    std::int16_t inputStartColumn = 0, inputStartRow = 0;  // buffer cell where that line begins
    char* linePointer = nullptr;
    std::int16_t editPosition = 0, editLength = 0;
    std::int16_t controlDown = 0, shiftDown = 0;  // modifier state from key messages
    std::int16_t dragScrolling = 0;         // keep scrolling while dragging outside
    // Text typed on the user's behalf (typeText) that has not been posted
    // yet: it goes in as room appears in the keyboard buffer, one part in
    // flight at a time.
    std::string typed;
    std::size_t typedNext = 0;              // the next character of `typed` to post
    std::int16_t typedInFlight = 0;         // a part is posted and has not all arrived
};

// ---------------------------------------------------------------- the window

bool registerTextWindow();
// Creates the console as a visible child of `parent` with `columns` by
// `rows` cells shown (the buffer keeps twice the rows).  nullptr when
// anything cannot be made.
platform::HWND createTextWindow(platform::HWND parent, int x, int y, int columns, int rows, platform::HFONT font,
                                platform::HACCEL accelerators);
platform::LRESULT TEXTWNDPROC(platform::HWND hwnd, unsigned message, platform::WPARAM wParam, platform::LPARAM lParam);
ConsoleState* consoleStateOf(platform::HWND hwnd);

// ---------------------------------------------------------------- shared by the window's files

inline char* cellChars(ConsoleState& s) { return s.screen; }
inline std::uint8_t* cellAttributes(ConsoleState& s) {
    return reinterpret_cast<std::uint8_t*>(s.screen) + s.rows * s.columns;
}
inline int cellIndex(const ConsoleState& s, int column, int row) { return (row - 1) * s.columns + (column - 1); }
inline std::uint8_t currentAttribute(const ConsoleState& s) {
    return static_cast<std::uint8_t>(s.foreground + 16 * s.background + (s.bright ? ATTR_BRIGHT : 0));
}

// Draws cells first..last of a row on hdc, in runs of equal attributes,
// the selected ones highlighted.
void drawCells(platform::HWND hwnd, platform::HDC hdc, ConsoleState& s, int row, int first, int last);
void drawCellsNow(platform::HWND hwnd, ConsoleState& s, int row, int first, int last);
void positionCaret(platform::HWND hwnd, ConsoleState& s);
int setCaretWanted(platform::HWND hwnd, ConsoleState& s, int wanted);  // returns the previous value
void toggleInsertMode(platform::HWND hwnd, ConsoleState& s);
void clearSelection(platform::HWND hwnd, ConsoleState& s);
// Scrolls the view so that the cursor's cell shows.
void scrollCursorIntoView(platform::HWND hwnd, ConsoleState& s);
void clearScreenOf(platform::HWND hwnd, ConsoleState& s);

// Writing into the window (window_output.cpp).
void windowPutChar(platform::HWND hwnd, ConsoleState& s, int ch);
void windowPutStr(platform::HWND hwnd, ConsoleState& s, const char* text);
// Cursor moves of the line editor: forward past the last column wraps to
// the next row, backward from column 1 to the last column of the row above
// (never above row 1).
void cursorForward(ConsoleState& s, int n);
void cursorBack(ConsoleState& s, int n);

// ---------------------------------------------------------------- the console backend

// The console window that the console operations use.
platform::HWND consoleWindow();
// Puts the window under the console operations of console.h.
void installWindowConsole(platform::HWND hwnd);
void consoleWindowGone(platform::HWND hwnd);  // the window tells when it goes

// The window backend's operations, also reachable directly (tests).
bool windowReadLine(char* buffer);  // the line editor; never reports the end of input
int windowGetKey();
int windowPump();
const char* windowSelectedText();
void windowClearScreen();

// Types text into the keyboard buffer as character messages, a newline
// as Enter, as if the user had typed it.  Text longer than the room in the
// buffer waits and goes in as the console consumes keys, so none is lost.
void typeText(platform::HWND hwnd, const char* text);
void feedTypedText(platform::HWND hwnd, ConsoleState& s);  // posts the next part when there is room

}  // namespace console
