// The program entry of the windowed front end: it registers the window
// classes and resources, reads the settings file, makes the main window and
// the console, and hands over to the interpreter's main routine, which
// never returns.  Also the hooks through which the driver reaches the
// windows (message boxes, cursors, the current file, the end).
//
// Three variables let a test or a demonstration drive tarn-gui headless:
//   TARN_KEYS=TEXT        types TEXT into the console at start-up ("\n",
//                         as the two characters or a real newline, is Enter;
//                         "\B" is Ctrl+Break, pressed once the console has
//                         taken every key before it and the command runs,
//                         also while its program waits for a line)
//   TARN_SCREENSHOT=FILE  writes a PNG of every top-level window: of the
//                         main window into FILE when Tarn exits, of a dialog
//                         or another window when it closes (or when Tarn
//                         exits while it is open) into FILE with "-" and
//                         the window's title put before the extension
//   TARN_SCREENTEXT=FILE  writes the console's rows as text when Tarn exits
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/window.h"
#include "driver/driver.h"
#include "gui/gui.h"

namespace gui {

using namespace platform;

Interface ui;

namespace {

// TARN_KEYS: how often the console is looked at while a Ctrl+Break waits,
// and for how many looks in a row it must have been busy, so that a break
// is not pressed in the moment between reading a line and running it.
constexpr int KEYS_TIMER_PERIOD = 20;
constexpr int KEYS_BUSY_LOOKS = 3;

// ---------------------------------------------------------------- pictures

// shot.png and "Interpreter Options" give shot-interpreter-options.png.
std::string pictureName(HWND hwnd) {
    if (hwnd == ui.main) return ui.screenshot;
    char title[128];
    getWindowText(hwnd, title, sizeof title);
    std::string slug;
    for (const char* p = title; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (std::isalnum(c))
            slug += static_cast<char>(std::tolower(c));
        else if (!slug.empty() && slug.back() != '-')
            slug += '-';
    }
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    if (slug.empty()) slug = "window";
    const std::string& base = ui.screenshot;
    const size_t dot = base.rfind('.');
    const size_t slash = base.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return base + "-" + slug;
    return base.substr(0, dot) + "-" + slug + base.substr(dot);
}

void writePicture(HWND hwnd) {
    if (ui.screenshot.empty() || !isWindowVisible(hwnd)) return;
    updateWindow(hwnd);
    const std::string name = pictureName(hwnd);
    if (!saveWindowPicture(hwnd, name.c_str())) std::fprintf(stderr, "tarn-gui: cannot write %s\n", name.c_str());
}

bool writeOtherPicture(HWND hwnd, LPARAM) {
    if (hwnd != ui.main) writePicture(hwnd);
    return true;
}

// The console's buffer up to the cursor's row, one line a row without the
// trailing spaces.
void writeScreenText(const char* fileName) {
    console::ConsoleState* s = console::consoleStateOf(ui.console);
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

// ---------------------------------------------------------------- the driver's hooks

void uiMessageBox(const char* text) {
    HWND focus = getFocus();
    messageBox(isWindow(focus) ? focus : ui.main, text, APPLICATION_TITLE, MB_ICONHAND | MB_OK);
}

int uiSetCursor(int cursor) {
    const int old = ui.driverCursor;
    ui.driverCursor = cursor;
    switch (cursor) {
    case driver::BUSY_CURSOR: setCursor(loadStandardCursor(IDC_WAIT)); break;
    case driver::GC_CURSOR: setCursor(ui.gcCursor); break;
    default: setCursor(nullptr); break;
    }
    return old;
}

void uiDestroyMainWindow() {
    if (!isWindow(ui.main)) return;
    if (!ui.screenText.empty()) writeScreenText(ui.screenText.c_str());
    if (!ui.screenshot.empty()) enumWindows(writeOtherPicture, 0);
    destroyWindow(ui.main);
    pumpMessages();
}

void uiSetEditFile(const char* name) { setEditFileText(name); }

const driver::UserInterface userInterface = {uiMessageBox, uiSetCursor, uiDestroyMainWindow, uiSetEditFile};

// ---------------------------------------------------------------- start-up

// The option string saved in the settings file, applied before the
// interpreter starts.  An error in it is reported on the console like any
// option error; the options before it stay applied and Tarn starts as
// usual, since the only way to mend the file is from a running Tarn.  The
// jump that ends an error has no command loop to go to yet, so it ends
// here.
void applySavedOptions() {
    if (ui.settingsOptions.empty()) return;
    try {
        driver::applyOptionString(ui.settingsOptions.c_str());
    } catch (const driver::RecoveryJump&) {
        console::streamPrintf(stdout, "(in the option string of the settings file \"%s\")\n",
                              settingsFileName().c_str());
    }
}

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
    console::typeText(ui.console, parts.front().c_str());
    ui.keysAfterBreaks.assign(parts.begin() + 1, parts.end());
    if (!ui.keysAfterBreaks.empty()) setTimer(ui.main, KEYS_TIMER, KEYS_TIMER_PERIOD);
}

// The console is busy when every typed key has been taken and the
// interpreter is running what was typed: no line is being read, or the
// line is a running program's input rather than the next command.
bool consoleBusy() {
    const console::ConsoleState* s = console::consoleStateOf(ui.console);
    return s && s->typedNext >= s->typed.size() && !s->typedInFlight && s->keyCount == 0 &&
           (!s->lineInputActive || driver::evaluationRunning());
}

}  // namespace

// TARN_KEYS: the waiting Ctrl+Break goes to the console as the key itself
// would, and the keys after it are typed ahead at once, to be read by the
// next prompt.  While the running program reads a line, it would read them
// itself before the break is handled: then they wait until the break has
// ended the program.
void pressBreakWhenBusy() {
    if (ui.breakPressed) {
        if (consoleBusy()) return;
        ui.breakPressed = false;
        console::typeText(ui.console, ui.keysAfterBreaks.front().c_str());
        ui.keysAfterBreaks.erase(ui.keysAfterBreaks.begin());
        return;
    }
    if (ui.keysAfterBreaks.empty()) {
        killTimer(ui.main, KEYS_TIMER);
        return;
    }
    ui.busyLooks = consoleBusy() ? ui.busyLooks + 1 : 0;
    if (ui.busyLooks < KEYS_BUSY_LOOKS) return;
    ui.busyLooks = 0;
    postMessage(ui.console, WM_KEYDOWN, VK_CANCEL, 1 | KF_EXTENDED);
    const console::ConsoleState* s = console::consoleStateOf(ui.console);
    if (s && s->lineInputActive) {
        ui.breakPressed = true;
        return;
    }
    console::typeText(ui.console, ui.keysAfterBreaks.front().c_str());
    ui.keysAfterBreaks.erase(ui.keysAfterBreaks.begin());
}

int winMain(int argc, char** argv) {
    if (const char* shot = std::getenv("TARN_SCREENSHOT")) ui.screenshot = shot;
    if (const char* text = std::getenv("TARN_SCREENTEXT")) ui.screenText = text;
    registerResources();
    if (!registerMainWindow() || !console::registerTextWindow()) {
        messageBeep(0);
        return 0;
    }
    readSettings();
    if (!createMainWindow(SW_SHOWNORMAL)) return 0;
    console::installWindowConsole(ui.console);
    driver::installUserInterface(&userInterface);
    if (!ui.screenshot.empty()) setTopLevelCloseHook(writePicture);
    applySavedOptions();
    setFocus(ui.console);
    pumpMessages();
    // The interpreter sees the application title as its program name.
    std::vector<char*> args;
    static char title[] = "Tarn";
    args.push_back(title);
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    // The editor runs in a window of its own beside Tarn's.
    installEditorShow();
    if (const char* keys = std::getenv("TARN_KEYS")) typeKeys(keys);
    driver::interpreterMain(static_cast<int>(args.size()) - 1, args.data());
}

}  // namespace gui
