/*
 * Sets up a frame window with a text console inside it for each test and gives the tests ways to
 * type, click and read back what is shown. Keys and clicks go straight to the console's window
 * procedure, while results are read from its cell state or from drawn pixels. The frame's window
 * procedure and the message box hook are plain functions with no fixture object, so they leave
 * their records in static vectors that SetUp clears. Scripted input is stored by play and sent by
 * a timer on the frame, so it moves only while messages are being pumped.
 */
#include "console_fixture.h"

#include <cstring>

using namespace platform;

std::vector<std::string> ConsoleTest::boxes;
std::vector<int> ConsoleTest::commands;
std::vector<Msg> ConsoleTest::script;

constexpr int SCRIPT_TIMER = 1;

namespace {

LRESULT frameProc(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        ConsoleTest::commands.push_back(lowWord(wParam));
        return 0;
    }
    if (message == WM_TIMER && wParam == SCRIPT_TIMER) {
        auto& script = ConsoleTest::script;
        // A tick that finds keys still waiting sends nothing and leaves the script for a later
        // tick.
        if (!script.empty() && console::consoleStateOf(script.front().hwnd)->keyCount == 0) {
            Msg m = script.front();
            // Removed before it is sent, so a tick that runs while the message is being handled
            // can't send it twice.
            script.erase(script.begin());
            sendMessage(m.hwnd, m.message, m.wParam, m.lParam);
        }
        if (script.empty()) killTimer(hwnd, SCRIPT_TIMER);
        return 0;
    }
    return defWindowProc(hwnd, message, wParam, lParam);
}

// Answers OK at once, so a test never waits for a user.
int recordBox(const char* text, const char*, unsigned) {
    ConsoleTest::boxes.push_back(text);
    return IDOK;
}

// Window classes last for the whole process while SetUp runs before each test, so they are
// registered once.
bool registered = false;

}  // namespace

void ConsoleTest::SetUp() {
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
    // Wide enough for all 80 columns beside the vertical bar, so that the
    // horizontal bar hides and exactly 25 rows show.
    Rect r;
    getWindowRect(console, &r);
    moveWindow(console, 0, 0, r.right - r.left + getSystemMetrics(SM_CXVSCROLL), r.bottom - r.top, true);
    showWindow(frame, SW_SHOW);
    console::installWindowConsole(console);
    console::consoleSetForeground(0);
    console::consoleSetBackground(7);
    console::consoleSetBright(0);
    console::clearInputState();
    setClipboard("");
    updateWindow(console);
    pump();
}

void ConsoleTest::TearDown() {
    destroyWindow(frame);
    pump();
    // The font goes only after the windows that draw with it have been destroyed.
    deleteFont(font);
    setMessageBoxHook(nullptr);
}

std::string ConsoleTest::rowText(int row, int first, int last) {
    std::string s;
    for (int c = first; c <= last; ++c) s.push_back(cell(c, row));
    return s;
}

// The sequence takes the row first: at(5, 2) sends ESC [2;5H.
void ConsoleTest::at(int column, int row) {
    char text[32];
    std::snprintf(text, sizeof text, "\033[%d;%dH", row, column);
    put(text);
}

// Cells count from 1 and the scroll offsets are subtracted: with verticalOffset 10, row 11 starts
// at y = CELL_MARGIN and row 10 lies one charHeight above that, out of view.
Rect ConsoleTest::cellBox(int column, int row) {
    const auto& s = state();
    int x = s.charWidth * (column - s.horizontalOffset - 1) + console::CELL_MARGIN;
    int y = s.charHeight * (row - s.verticalOffset - 1) + console::CELL_MARGIN;
    return {x, y, x + s.charWidth, y + s.charHeight};
}

// Takes the top left pixel as the background, which holds as long as the glyph leaves that corner
// free.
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

// Compares with the cell's own corner pixel, so a cell in one solid colour is blank whatever that
// colour is.
bool ConsoleTest::cellIsBlank(int column, int row) {
    Rect b = cellBox(column, row);
    COLORREF bg = getPixel(console, b.left, b.top);
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x)
            if (getPixel(console, x, y) != bg) return false;
    return true;
}

void ConsoleTest::keyDown(int vk, bool extended) {
    sendMessage(console, WM_KEYDOWN, static_cast<WPARAM>(vk), 1 | (extended ? KF_EXTENDED : 0));
}

void ConsoleTest::keyUp(int vk) { sendMessage(console, WM_KEYUP, static_cast<WPARAM>(vk), 1); }

void ConsoleTest::sendChar(int c, bool extended) {
    sendMessage(console, WM_CHAR, static_cast<WPARAM>(c), 1 | (extended ? KF_EXTENDED : 0));
}

LPARAM ConsoleTest::cellPoint(int column, int row) {
    Rect b = cellBox(column, row);
    return makeLParam(b.left + 1, b.top + 1);
}

void ConsoleTest::clickAt(int column, int row) {
    sendMessage(console, WM_LBUTTONDOWN, MK_LBUTTON, cellPoint(column, row));
    sendMessage(console, WM_LBUTTONUP, 0, cellPoint(column, row));
}

std::string ConsoleTest::readLine(const char* initial) {
    // Zeroed and one longer than the copy limit, so an initial text cut at LINE_LENGTH still ends
    // in a NUL.
    char buffer[console::LINE_LENGTH + 1] = {};
    std::strncpy(buffer, initial, console::LINE_LENGTH);
    EXPECT_TRUE(console::windowReadLine(buffer));
    return buffer;
}

// Returns before anything is sent, and replaces whatever was left of an earlier script.
void ConsoleTest::play(const std::vector<Msg>& messages) {
    script = messages;
    setTimer(frame, SCRIPT_TIMER, 1);
}

std::vector<Msg> ConsoleTest::chars(const char* text) {
    std::vector<Msg> r;
    // The cast keeps bytes from 128 up positive: 0xE9 arrives as 0xE9, not sign-extended.
    for (const char* p = text; *p; ++p) r.push_back(message(WM_CHAR, static_cast<unsigned char>(*p), 1));
    return r;
}

std::string ConsoleTest::clipboard() {
    if (!openClipboard(console)) return "<no clipboard>";
    const char* text = getClipboardText();
    // Copied before the clipboard is closed; the markers tell a failed open from a clipboard
    // without text.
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
