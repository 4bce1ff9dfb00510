// tarn-gui: the windowed front end.  A main window holds the console
// window and the same command loop as the terminal program runs in it.
//
// For now the main window is a plain frame around the console: the menu,
// the toolbar, the status bar, the dialogs and the browsers are not built
// yet, and the commands that would need them say so.
//
// Three variables let a test drive the program headless:
//   TARN_KEYS=TEXT        types TEXT into the console at start-up ("\n",
//                         as the two characters or a real newline, is Enter;
//                         "\B" is Ctrl+Break, pressed once the console has
//                         taken every key before it and is not reading a
//                         line, that is while the command runs)
//   TARN_SCREENSHOT=FILE  writes a PNG of the main window when Tarn exits
//   TARN_SCREENTEXT=FILE  writes the console's rows as text when Tarn exits
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/window.h"
#include "driver/driver.h"
#include "platform/platform.h"

namespace gui {

using namespace platform;

namespace {

constexpr const char* APPLICATION_TITLE = "Tarn for Windows";
constexpr const char* MAIN_WINDOW_CLASS = "TarnMainWindow";
constexpr int CONSOLE_COLUMNS = 80;
constexpr int CONSOLE_ROWS = 25;
constexpr int TEXT_FONT_HEIGHT = 15;
constexpr int TEXT_FONT_WIDTH = 7;
// TARN_KEYS: how often the console is looked at while a Ctrl+Break waits,
// and for how many looks in a row it must have been busy, so that a break
// is not pressed in the moment between reading a line and running it.
constexpr int KEYS_TIMER = 1;
constexpr int KEYS_TIMER_PERIOD = 20;
constexpr int KEYS_BUSY_LOOKS = 3;

// The main window's state, one instance for the whole run.
struct State {
    HWND main = nullptr;
    HWND console = nullptr;
    HFONT textFont = nullptr;
    HFONT errorFont = nullptr;   // the same face in italics
    Point maxSize;               // the main window never grows past the console's full size
    int cursor = driver::ARROW_CURSOR;
    std::string editFile;        // shown by the status bar once there is one
    std::string screenshot;      // TARN_SCREENSHOT
    std::string screenText;      // TARN_SCREENTEXT
    // TARN_KEYS after its first Ctrl+Break: each part is typed right after
    // the break before it.
    std::vector<std::string> keysAfterBreaks;
    int busyLooks = 0;
};
State state;

HFONT makeTextFont(bool italic) {
    LogFont lf;
    lf.height = TEXT_FONT_HEIGHT;
    lf.width = TEXT_FONT_WIDTH;
    lf.weight = FW_NORMAL;
    lf.italic = italic;
    lf.pitchAndFamily = FIXED_PITCH | FF_MODERN;
    lf.faceName = "Courier New";
    return createFont(lf);
}

void notBuiltYet(const char* what) {
    std::string text = std::string(what) + " is not built yet.";
    messageBox(state.main, text.c_str(), APPLICATION_TITLE, MB_ICONINFORMATION | MB_OK);
}

// Greys the clipboard items and the items that work on the selection, from
// the console's answers.
void initMenu(HMENU menu) {
    auto ask = [](unsigned query) { return sendMessage(state.console, query, 0, 0) != 0; };
    const bool canCopy = ask(console::WM_CANCOPY);
    auto enable = [menu](int command, bool on) { enableMenuItem(menu, command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    enable(console::CMD_COPY, canCopy);
    enable(console::CMD_CUT, ask(console::WM_CANCUT));
    enable(console::CMD_CLEAR, ask(console::WM_CANCLEAR));
    enable(console::CMD_PASTE, ask(console::WM_CANPASTE));
    for (int command = console::CMD_EVALUATE; command <= console::CMD_EDIT_FILE; ++command) enable(command, canCopy);
}

void command(HWND hwnd, int id) {
    switch (id) {
    case console::CMD_COPY: sendMessage(state.console, WM_COPY, 0, 0); break;
    case console::CMD_PASTE: sendMessage(state.console, WM_PASTE, 0, 0); break;
    case console::CMD_CUT: sendMessage(state.console, WM_CUT, 0, 0); break;
    case console::CMD_CLEAR: sendMessage(state.console, WM_CLEAR, 0, 0); break;
    case console::CMD_STOP:
        // Interrupts at once when interruption is enabled: the jump is
        // carried past Qt by the windowing layer and goes on from the pump.
        driver::breakSignal();
        break;
    case 103: sendMessage(hwnd, WM_CLOSE, 0, 0); break;
    case console::CMD_EVALUATE:
    case console::CMD_INFO:
    case console::CMD_FIND:
    case console::CMD_TYPE:
    case console::CMD_LOAD_FILE:
    case console::CMD_EDIT_FILE: notBuiltYet("This context-menu command"); break;
    default: break;
    }
}

// The console is busy when every typed key has been taken and no line is
// being read: the interpreter is running what was typed.
bool consoleBusy() {
    const console::ConsoleState* s = console::consoleStateOf(state.console);
    return s && s->typedNext >= s->typed.size() && !s->typedInFlight && s->keyCount == 0 && !s->lineInputActive;
}

// TARN_KEYS: the waiting Ctrl+Break goes to the console as the key itself
// would, and the keys after it are typed ahead at once, to be read by the
// next prompt.
void pressBreakWhenBusy() {
    if (state.keysAfterBreaks.empty()) {
        killTimer(state.main, KEYS_TIMER);
        return;
    }
    state.busyLooks = consoleBusy() ? state.busyLooks + 1 : 0;
    if (state.busyLooks < KEYS_BUSY_LOOKS) return;
    state.busyLooks = 0;
    postMessage(state.console, WM_KEYDOWN, VK_CANCEL, 1 | KF_EXTENDED);
    console::typeText(state.console, state.keysAfterBreaks.front().c_str());
    state.keysAfterBreaks.erase(state.keysAfterBreaks.begin());
}

LRESULT MAINWNDPROC(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (isWindow(state.console)) moveWindow(state.console, 0, 0, lowWord(lParam), highWord(lParam), true);
        return 0;
    case WM_SETFOCUS:
        if (isWindow(state.console)) setFocus(state.console);
        return 0;
    case WM_GETMINMAXINFO: {
        auto* mmi = reinterpret_cast<MinMaxInfo*>(lParam);
        if (state.maxSize.x > 0) {
            mmi->maxSize = state.maxSize;
            mmi->maxTrackSize = state.maxSize;
        }
        return 0;
    }
    case WM_INITMENU: initMenu(reinterpret_cast<HMENU>(wParam)); return 0;
    case WM_COMMAND: command(hwnd, lowWord(wParam)); return 0;
    case WM_TIMER:
        if (wParam == KEYS_TIMER) pressBreakWhenBusy();
        return 0;
    case WM_CLOSE: {
        const int status = driver::broadcastControl(driver::EXIT);
        std::exit(status);
    }
    default: return defWindowProc(hwnd, message, wParam, lParam);
    }
}

bool createMainWindow() {
    WindowClass wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.proc = MAINWNDPROC;
    wc.background = stockBrush(WHITE_BRUSH);
    wc.className = MAIN_WINDOW_CLASS;
    if (!registerClass(wc) || !console::registerTextWindow()) {
        messageBeep(0);
        return false;
    }
    state.textFont = makeTextFont(false);
    state.errorFont = makeTextFont(true);
    state.main = createWindow(MAIN_WINDOW_CLASS, APPLICATION_TITLE, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, 0);
    if (!state.main) return false;
    state.console = console::createTextWindow(state.main, 0, 0, CONSOLE_COLUMNS, CONSOLE_ROWS, state.textFont, nullptr);
    if (!state.console) return false;
    // Room for every column beside the vertical bar; the horizontal bar
    // hides itself when all columns fit.
    Rect r;
    getWindowRect(state.console, &r);
    state.maxSize = {r.right - r.left + getSystemMetrics(SM_CXVSCROLL), r.bottom - r.top};
    moveWindow(state.main, 0, 0, state.maxSize.x, state.maxSize.y, true);
    showWindow(state.main, SW_SHOWNORMAL);
    updateWindow(state.main);
    setFocus(state.console);
    return true;
}

// ---------------------------------------------------------------- the driver's hooks

void uiMessageBox(const char* text) { messageBox(state.main, text, APPLICATION_TITLE, MB_ICONHAND | MB_OK); }

int uiSetCursor(int cursor) {
    const int old = state.cursor;
    state.cursor = cursor;
    setCursor(cursor == driver::ARROW_CURSOR ? nullptr : loadStandardCursor(IDC_WAIT));
    return old;
}

// The console's buffer up to the cursor's row, one line a row without the
// trailing spaces.
void writeScreenText(const char* fileName) {
    console::ConsoleState* s = console::consoleStateOf(state.console);
    FILE* f = std::fopen(fileName, "w");
    if (!s || !f) {
        std::fprintf(stderr, "tarn-gui: cannot write %s\n", fileName);
        if (f) std::fclose(f);
        return;
    }
    for (int row = 1; row <= s->cursorRow; ++row) {
        const char* cells = console::cellChars(*s) + console::cellIndex(*s, 1, row);
        int n = s->columns;
        while (n > 0 && cells[n - 1] == ' ') --n;
        std::fwrite(cells, 1, static_cast<size_t>(n), f);
        std::fputc('\n', f);
    }
    std::fclose(f);
}

void uiDestroyMainWindow() {
    if (!isWindow(state.main)) return;
    if (!state.screenText.empty()) writeScreenText(state.screenText.c_str());
    if (!state.screenshot.empty()) {
        updateWindow(state.main);
        if (!saveWindowPicture(state.main, state.screenshot.c_str()))
            std::fprintf(stderr, "tarn-gui: cannot write %s\n", state.screenshot.c_str());
    }
    destroyWindow(state.main);
    pumpMessages();
}

void uiSetEditFile(const char* name) { state.editFile = name ? name : ""; }

const driver::UserInterface userInterface = {uiMessageBox, uiSetCursor, uiDestroyMainWindow, uiSetEditFile};

// TARN_KEYS: "\n" as the two characters stands for Enter like a real
// newline; the text is cut into parts at each "\B" (Ctrl+Break).
std::vector<std::string> keysToType(const char* text) {
    std::vector<std::string> parts(1);
    for (const char* p = text; *p; ++p) {
        if (p[0] == '\\' && p[1] == 'n') {
            parts.back().push_back('\n');
            ++p;
        } else if (p[0] == '\\' && p[1] == 'B') {
            parts.emplace_back();
            ++p;
        } else {
            parts.back().push_back(*p);
        }
    }
    return parts;
}

void typeKeys(const char* text) {
    std::vector<std::string> parts = keysToType(text);
    console::typeText(state.console, parts.front().c_str());
    state.keysAfterBreaks.assign(parts.begin() + 1, parts.end());
    if (!state.keysAfterBreaks.empty()) setTimer(state.main, KEYS_TIMER, KEYS_TIMER_PERIOD);
}

}  // namespace

}  // namespace gui

int main(int argc, char** argv) {
    platform::initialise(argc, argv);
    if (const char* shot = std::getenv("TARN_SCREENSHOT")) gui::state.screenshot = shot;
    if (const char* text = std::getenv("TARN_SCREENTEXT")) gui::state.screenText = text;
    if (!gui::createMainWindow()) return 0;
    console::installWindowConsole(gui::state.console);
    driver::installUserInterface(&gui::userInterface);
    platform::pumpMessages();
    if (const char* keys = std::getenv("TARN_KEYS")) gui::typeKeys(keys);
    driver::interpreterMain(argc, argv);
}
