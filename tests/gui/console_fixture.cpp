/*
 * Builds a fresh frame and console for each test, feeds the console simulated user input, and
 * reads back its text, pixels and clipboard. A script handed to play waits in a static list; a
 * timer on the frame makes frameProc run its actions one by one while the line editor waits for
 * keys. The message box hook and frameProc are plain functions with no fixture object, so what
 * they record or consume is static too.
 */
#include "console_fixture.h"

#include <cstring>

using namespace platform;

std::vector<std::string> ConsoleTest::boxes;
std::vector<int> ConsoleTest::commands;
std::vector<ConsoleTest::Action> ConsoleTest::script;

constexpr int SCRIPT_TIMER = 1;

namespace {

HWND scriptConsole = nullptr;  // the console play's actions wait for

LRESULT frameProc(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        ConsoleTest::commands.push_back(lowWord(wParam));
        return 0;
    }
    if (message == WM_TIMER && wParam == SCRIPT_TIMER) {
        auto& script = ConsoleTest::script;
        const console::ConsoleState* s = console::consoleStateOf(scriptConsole);
        // A tick that comes while keys are still queued, or while no line is being read, does
        // nothing; the timer tries again.
        if (!script.empty() && s && s->keyCount == 0 && s->lineInputActive) {
            // Copied out and erased before it runs, so a timer tick handled inside act() cannot
            // run the same action twice.
            ConsoleTest::Action act = script.front();
            script.erase(script.begin());
            act();
        }
        if (script.empty()) killTimer(hwnd, SCRIPT_TIMER);
        return 0;
    }
    return defWindowProc(hwnd, message, wParam, lParam);
}

int recordBox(const char* text, const char*, unsigned) {
    ConsoleTest::boxes.push_back(text);
    return IDOK;
}

bool registered = false;

}  // namespace

void ConsoleTest::SetUp() {
    // ASSERT_TRUE returns from SetUp on failure, so the flag is set only once both classes are
    // registered.
    if (!registered) {
        WindowClass wc;
        wc.proc = frameProc;
        wc.className = "TestFrame";
        ASSERT_TRUE(registerClass(wc));
        ASSERT_TRUE(console::registerTextWindow());
        registered = true;
    }
    boxes.clear();
    commands.clear();
    script.clear();
    setMessageBoxHook(recordBox);
    LogFont lf;
    lf.height = 15;
    lf.width = 7;
    lf.pitchAndFamily = FIXED_PITCH | FF_MODERN;
    lf.faceName = "Courier New";
    font = createFont(lf);
    frame = createWindow("TestFrame", "test", WS_OVERLAPPEDWINDOW, 0, 0, 800, 900, nullptr, nullptr, 0);
    ASSERT_NE(frame, nullptr);
    console = console::createTextWindow(frame, 0, 0, 80, 25, font, nullptr);
    ASSERT_NE(console, nullptr);
    scriptConsole = console;
    // Wide enough for all 80 columns beside the vertical bar, so that the
    // horizontal bar hides and exactly 25 rows show.
    Rect r;
    getWindowRect(console, &r);
    moveWindow(console, 0, 0, r.right - r.left + getSystemMetrics(SM_CXVSCROLL), r.bottom - r.top, true);
    showWindow(frame, SW_SHOW);
    // The colour calls take no window, so the console is installed first. Foreground 0 on
    // background 7 without bright gives attribute 0x70.
    console::installWindowConsole(console);
    console::consoleSetForeground(0);
    console::consoleSetBackground(7);
    console::consoleSetBright(0);
    console::clearInputState();
    setClipboard("");
    updateWindow(console);
    pump();
}

// The font goes only after the windows drawn with it, and the hook last, so boxes raised during
// teardown are still recorded.
void ConsoleTest::TearDown() {
    destroyWindow(frame);
    pump();
    deleteFont(font);
    setMessageBoxHook(nullptr);
}

std::string ConsoleTest::rowText(int row, int first, int last) {
    std::string s;
    for (int c = first; c <= last; ++c) s.push_back(cell(c, row));
    return s;
}

// The sequence takes the row first: at(79, 3) sends ESC [3;79H.
void ConsoleTest::at(int column, int row) {
    char text[32];
    std::snprintf(text, sizeof text, "\033[%d;%dH", row, column);
    put(text);
}

// Columns and rows count from 1, and right and bottom are exclusive. With verticalOffset 6, row 8
// is the second row shown, so y is one charHeight plus the margin; a row scrolled off the top gets
// a negative y.
Rect ConsoleTest::cellBox(int column, int row) {
    const auto& s = state();
    int x = s.charWidth * (column - s.horizontalOffset - 1) + console::CELL_MARGIN;
    int y = s.charHeight * (row - s.verticalOffset - 1) + console::CELL_MARGIN;
    return {x, y, x + s.charWidth, y + s.charHeight};
}

COLORREF ConsoleTest::cellBackground(int column, int row) {
    Rect b = cellBox(column, row);
    return getPixel(console, b.left, b.top);
}

bool ConsoleTest::cellHasColour(int column, int row, COLORREF colour) {
    Rect b = cellBox(column, row);
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x)
            if (getPixel(console, x, y) == colour) return true;
    return false;
}

// Blank means one uniform colour, whichever it is, so a space on a coloured background counts.
bool ConsoleTest::cellIsBlank(int column, int row) {
    Rect b = cellBox(column, row);
    COLORREF bg = getPixel(console, b.left, b.top);
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x)
            if (getPixel(console, x, y) != bg) return false;
    return true;
}

Point ConsoleTest::cellPoint(int column, int row) {
    Rect b = cellBox(column, row);
    return {b.left + 1, b.top + 1};
}

void ConsoleTest::clickAt(int column, int row) {
    const Point p = cellPoint(column, row);
    userClick(console, p.x, p.y);
}

// Both end cells are selected: from (78, 2) to (2, 3) takes columns 78 to 80 and then 1 to 2.
void ConsoleTest::dragOver(int fromColumn, int fromRow, int toColumn, int toRow) {
    const Point from = cellPoint(fromColumn, fromRow), to = cellPoint(toColumn, toRow);
    userMouseDown(console, from.x, from.y);
    userMouseMove(console, to.x, to.y);
    userMouseUp(console, to.x, to.y);
}

std::string ConsoleTest::readLine(const char* initial) {
    char buffer[console::LINE_LENGTH + 1] = {};
    // strncpy adds no NUL when initial fills LINE_LENGTH; the zeroed extra byte ends the string.
    std::strncpy(buffer, initial, console::LINE_LENGTH);
    EXPECT_TRUE(console::windowReadLine(buffer));
    return buffer;
}

// Returns at once; the actions run during a later readLine.
void ConsoleTest::play(const std::vector<Action>& actions) {
    script = actions;
    setTimer(frame, SCRIPT_TIMER, 1);
}

ConsoleTest::Action ConsoleTest::typing(const char* text) {
    const std::string t = text;
    return [this, t] { typeKeys(t.c_str()); };
}

ConsoleTest::Action ConsoleTest::pressing(int vk, unsigned modifiers) {
    return [this, vk, modifiers] { key(vk, modifiers); };
}

ConsoleTest::Action ConsoleTest::dragging(int fromColumn, int fromRow, int toColumn, int toRow) {
    // Cells become pixels when the action runs, so the scroll position of that moment counts.
    return [=, this] { dragOver(fromColumn, fromRow, toColumn, toRow); };
}

std::string ConsoleTest::clipboard() {
    if (!openClipboard(console)) return "<no clipboard>";
    const char* text = getClipboardText();
    // Copied before the clipboard closes; the marker tells missing text from an empty string.
    std::string r = text ? text : "<none>";
    closeClipboard();
    return r;
}

void ConsoleTest::setClipboard(const char* text) {
    ASSERT_TRUE(openClipboard(console));
    emptyClipboard();
    setClipboardText(text);
    closeClipboard();
}
