#include "browser_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "driver/driver.h"
#include "driver/internal.h"
#include "interpreter_install.h"
#include "test_console.h"

using namespace platform;

std::vector<BrowserTest::Edit> BrowserTest::edits;
std::vector<std::string> BrowserTest::boxes;

namespace {

constexpr unsigned WM_STEP = WM_USER + 40;
constexpr int WATCHDOG = 7;
constexpr int WATCHDOG_MILLISECONDS = 20000;

// One browser being driven.
struct BrowserRun {
    std::vector<BrowserTest::Step> steps;
    // Index of the next step. It moves on before the step runs, so equality with steps.size()
    // means that every step was started, not that its checks passed.
    size_t next = 0;
    HWND dialog = nullptr;
    HWND driver = nullptr;
    bool opened = false;
    bool timedOut = false;
};
BrowserRun run;
HWND driverWindow = nullptr;
// The prelude is read during suite set-up, outside any single test, so a failure is kept here for
// SetUp to report in each test.
std::string preludeError;

LRESULT driverProc(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_STEP) {
        // The dialog may have closed while a step message was still queued. Dropping the message
        // leaves run.next short, which browse then reports.
        if (!isWindow(run.dialog)) return 0;
        if (run.next < run.steps.size()) {
            BrowserTest::Step step = run.steps[run.next++];
            step(run.dialog);
            // Posting only after the step returns means a step that pumps messages itself does not
            // start the next one. Three steps take four messages: three run the steps and the
            // fourth clicks IDOK.
            postMessage(hwnd, WM_STEP, 0, 0);
        } else {
            // "C&lose", as the user closes it.
            userClickControl(run.dialog, IDOK);
        }
        return 0;
    }
    if (message == WM_TIMER && wParam == WATCHDOG) {
        killTimer(hwnd, WATCHDOG);
        run.timedOut = true;
        // Ending the dialog lets the blocked open call in browse return, so a stuck browser
        // becomes a failed test instead of a hang.
        if (isWindow(run.dialog)) endDialog(run.dialog, IDCANCEL);
        return 0;
    }
    return defWindowProc(hwnd, message, wParam, lParam);
}

void browserOpened(HWND dialog) {
    run.dialog = dialog;
    run.opened = true;
    // The step is posted rather than run here, so it starts from the message loop after this hook
    // has returned.
    postMessage(run.driver, WM_STEP, 0, 0);
}

// A stand-in editor: a script that writes the line and the file it is
// given to its log, one edit a line, and ends.  The browsers start it
// through the driver's editor runner and its editor setting.
std::string editorScript, editorLog;

void installStandInEditor() {
    if (editorScript.empty()) {
        editorScript = std::string(::testing::TempDir()) + "browse_editor_" + std::to_string(getpid());
        editorLog = editorScript + ".log";
        // The script logs to its own path plus ".log", which matches editorLog because the setting
        // starts it by its full path. The temporary stream closes at the end of this statement, so
        // the file is complete before chmod.
        std::ofstream(editorScript) << "#!/bin/sh\nprintf '%s\\t%s\\n' \"$1\" \"$2\" >> \"$0.log\"\n";
        chmod(editorScript.c_str(), 0755);
    }
    // The script is written once per process, but its log must start empty for each test.
    unlink(editorLog.c_str());
    const std::string setting = "-E\"" + editorScript + " %d %s\"";
    try {
        driver::applyOptionString(setting.c_str());
    } catch (const driver::RecoveryJump&) {
        ADD_FAILURE() << "the editor setting is refused: " << testing_console::capture().out;
    }
}

// What the stand-in editor was asked, in order.
std::vector<BrowserTest::Edit> editsLogged() {
    std::vector<BrowserTest::Edit> logged;
    std::ifstream log(editorLog);
    for (std::string entry; std::getline(log, entry);) {
        // Without a line the runner leaves out the words "%d" and "%s" and
        // gives the file alone.
        const size_t tab = entry.find('\t');
        const std::string first = entry.substr(0, tab), second = entry.substr(tab + 1);
        if (second.empty())
            logged.push_back({first, 0});
        else
            logged.push_back({second, std::atoi(first.c_str())});
    }
    return logged;
}

int recordBox(const char* text, const char*, unsigned) {
    BrowserTest::boxes.push_back(text);
    // Answering IDOK at once lets the caller carry on as if the user had dismissed the box.
    return IDOK;
}

}  // namespace

void BrowserTest::startInterpreter(bool withPrelude) {
    testing_interpreter::install();
    // The variable is shared by all suites in the process, so an error from an earlier suite must
    // not fail this one.
    preludeError.clear();
    if (!withPrelude) return;
    try {
        storage::PreciseRoots precise;
        driver::readScriptFiles(0);
    } catch (const driver::RecoveryJump&) {
        preludeError = testing_console::capture().out;
    }
}

void BrowserTest::TearDownTestSuite() { driver::broadcastControl(driver::EXIT); }

void BrowserTest::SetUp() {
    ASSERT_EQ(preludeError, "") << "the prelude must load";
    static bool registered = false;
    if (!registered) {
        WindowClass wc;
        wc.proc = driverProc;
        wc.className = "BrowserTestDriver";
        ASSERT_TRUE(registerClass(wc));
        wc.proc = defWindowProc;
        wc.className = "BrowserTestOwner";
        ASSERT_TRUE(registerClass(wc));
        registered = true;
    }
    // The driver window is created once and reused by later tests, whereas the owner is made
    // afresh and destroyed for each test.
    if (!driverWindow) driverWindow = createWindow("BrowserTestDriver", "driver", 0, 0, 0, 10, 10, nullptr, nullptr, 0);
    owner = createWindow("BrowserTestOwner", "Tarn", WS_OVERLAPPEDWINDOW, 40, 40, 700, 500, nullptr, nullptr, 0);
    ASSERT_NE(owner, nullptr);
    showWindow(owner, SW_SHOW);
    edits.clear();
    boxes.clear();
    setMessageBoxHook(recordBox);
    installStandInEditor();
}

void BrowserTest::TearDown() {
    // The hierarchy window outlives the browser that opened it, so it may still be there when the
    // test ends.
    if (HWND w = gui::classHierarchyWindow()) destroyWindow(w);
    destroyWindow(owner);
    pumpMessages();
    setMessageBoxHook(nullptr);
    // Script 0 is the prelude. Dropping from 1 removes only what load added, so the next test
    // starts with the prelude still in place.
    if (driver::scriptsRead() > 1) driver::dropScriptNamesFrom(1);
    driver::broadcastControl(driver::RESET);
    for (const std::string& f : files) unlink(f.c_str());
}

std::string BrowserTest::load(const char* text) {
    std::string path = std::string(::testing::TempDir()) + "browse_" + std::to_string(getpid()) + "_" +
                       std::to_string(files.size()) + ".hs";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs(text, f);
    std::fclose(f);
    // Recorded before loading, so TearDown deletes the file even if the script is refused. The
    // growing size also gives each script of a test its own name.
    files.push_back(path);
    try {
        storage::PreciseRoots precise;
        driver::addScriptFile(path.c_str(), false);
        driver::readScriptFiles(1);
    } catch (const driver::RecoveryJump&) {
        ADD_FAILURE() << "the script does not load: " << testing_console::capture().out;
    }
    driver::broadcastControl(driver::RESET);
    return path;
}

void BrowserTest::browse(void (*open)(HWND owner), std::vector<Step> steps) {
    run = BrowserRun{};
    run.steps = std::move(steps);
    run.driver = driverWindow;
    // The timer and the hook must both be set before open, which does not return until the browser
    // closes.
    setTimer(driverWindow, WATCHDOG, WATCHDOG_MILLISECONDS);
    gui::setBrowserHook(browserOpened);
    open(owner);
    gui::setBrowserHook(nullptr);
    killTimer(driverWindow, WATCHDOG);
    // The log is cleared in SetUp, not here, so after a second browse in the same test edits also
    // holds the first one's entries.
    edits = editsLogged();
    EXPECT_TRUE(run.opened) << "the browser did not open";
    EXPECT_FALSE(run.timedOut) << "the browser was still open when the watchdog fired";
    EXPECT_EQ(run.next, run.steps.size()) << "not every step ran";
}

void BrowserTest::command(HWND dialog, int id) {
    EXPECT_TRUE(userClickControl(dialog, id)) << "no control " << id << " to click";
}

void BrowserTest::select(HWND dialog, int list, int row) {
    EXPECT_TRUE(userClickListRow(dialog, list, row)) << "no row " << row << " of list " << list << " to click";
}

void BrowserTest::doubleClick(HWND dialog, int list, int row) {
    EXPECT_TRUE(userDoubleClickListRow(dialog, list, row)) << "no row " << row << " of list " << list << " to click";
}

void BrowserTest::type(HWND dialog, int field, const char* text) {
    EXPECT_TRUE(userReplaceText(dialog, field, text)) << "no field " << field << " to type into";
}

int BrowserTest::count(HWND dialog, int list) {
    return static_cast<int>(sendDlgItemMessage(dialog, list, LB_GETCOUNT, 0, 0));
}

int BrowserTest::selection(HWND dialog, int list) {
    return static_cast<int>(sendDlgItemMessage(dialog, list, LB_GETCURSEL, 0, 0));
}

std::string BrowserTest::text(HWND dialog, int list, int row) {
    const LRESULT n = sendDlgItemMessage(dialog, list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    if (n < 0) return "<no line>";
    // One extra byte takes the terminating null and is trimmed off afterwards: a text of 3
    // characters uses a buffer of 4.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    sendDlgItemMessage(dialog, list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(n));
    return s;
}

LPARAM BrowserTest::data(HWND dialog, int list, int row) {
    return sendDlgItemMessage(dialog, list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
}

Rect BrowserTest::lineBox(HWND dialog, int list, int row) {
    Rect r;
    sendDlgItemMessage(dialog, list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    return r;
}

COLORREF BrowserTest::linePixel(HWND dialog, int list, int row, int x, int y) {
    HWND l = getDlgItem(dialog, list);
    // Forces pending painting first, otherwise the pixel could show the list as it was before the
    // last change.
    updateWindow(l);
    const Rect r = lineBox(dialog, list, row);
    return getPixel(l, r.left + x, r.top + y);
}

int BrowserTest::rowOfData(HWND dialog, int list, LPARAM value) {
    for (int row = 0; row < count(dialog, list); ++row)
        if (data(dialog, list, row) == value) return row;
    return -1;
}

int BrowserTest::rowOfText(HWND dialog, int list, const std::string& value) {
    for (int row = 0; row < count(dialog, list); ++row)
        if (text(dialog, list, row) == value) return row;
    return -1;
}

storage::Class BrowserTest::classNamed(const char* name) {
    for (storage::Class c = storage::CLASS_BASE; c < storage::classHwm(); ++c)
        if (std::strcmp(storage::textString(storage::cclass(c).text), name) == 0) return c;
    return storage::NIL;
}

storage::Name BrowserTest::nameNamed(const char* name) {
    // Generated names are skipped before their text is asked for; the first remaining exact match
    // wins, and NIL means there is none.
    for (storage::Name n = storage::NAME_BASE; n < storage::nameHwm(); ++n)
        if (!storage::isGeneratedText(storage::name(n).text) && std::strcmp(storage::textString(storage::name(n).text), name) == 0)
            return n;
    return storage::NIL;
}

storage::Tycon BrowserTest::tyconNamed(const char* name) {
    for (storage::Tycon t = storage::TYCON_BASE; t < storage::tyconHwm(); ++t)
        if (std::strcmp(storage::textString(storage::tycon(t).text), name) == 0) return t;
    return storage::NIL;
}

std::string BrowserTest::preludeFile() {
    const char* f = driver::scriptFile(0);
    return f ? f : "<none>";
}

COLORREF resourcePixel(const char* bitmap, int x, int y) {
    HBITMAP b = loadBitmap(bitmap);
    const Size size = getBitmapSize(b);
    std::vector<std::uint32_t> pixels(static_cast<size_t>(size.cx * size.cy));
    // This failure value has its top byte set, so it differs from any colour built from three
    // 8-bit channels.
    if (!b || !getBitmapBits(b, pixels.data())) return 0xFFFFFFFF;
    // Pixels lie row by row: in a bitmap 16 wide, x 3 and y 7 give index 7 * 16 + 3 = 115.
    const std::uint32_t p = pixels[static_cast<size_t>(y * size.cx + x)];
    // The bitmap word holds red in bits 16 to 23 and blue lowest, so 0x00FF8000 becomes rgb(255,
    // 128, 0).
    return rgb((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
}
