// The main window: the menu, the column of toolbar buttons on the left,
// the console filling the rest of the client area and the status bar
// along the bottom, with the help text of the menu item or button under
// the pointer on its left and the current file on its right.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/window.h"
#include "driver/driver.h"
#include "gui/gui.h"

namespace gui {

using namespace platform;

// A row's index is its button's place from the top and the index that setButtonEnabled() takes.
// The row with command 0 ends the table: create() counts up to it, so new rows go above it and a
// real command may not be 0.
ToolbarButton toolbarButtons[] = {
    {IDM_HELP, "HELPBUTTON", 601, true},
    {IDM_MODULES, "SCRIPTMANBUTTON", 101, true},
    {IDM_RELOAD, "RELOADBUTTON", 102, true},
    {IDM_COPY, "COPYBUTTON", 201, true},
    {IDM_CUT, "CUTBUTTON", 204, true},
    {IDM_PASTE, "PASTEBUTTON", 202, true},
    {IDM_CLEAR, "DELETEBUTTON", 205, true},
    {IDM_RUN, "RUNBUTTON", 301, true},
    {IDM_STOP, "STOPBUTTON", 302, true},
    {IDM_EDITOR, "EDITBUTTON", 203, true},
    {IDM_OPTIONS, "OPTIONSBUTTON", 401, true},
    {IDM_HIERARCHY, "HIERARCHYBUTTON", 504, true},
    {IDM_EXIT, "EXITBUTTON", 103, true},
    {0, nullptr, 0, true},
};

namespace {

constexpr COLORREF TOOLBAR_GREY = rgb(192, 192, 192);
constexpr int TOOLBAR_MARGIN = 8;        // toolbar right = button width + 8
// The separator falls in the gap between helpArea() and editFileArea(), so the offsets in those
// two change together with this one.
constexpr int SEPARATOR_OFFSET = 120;    // the status bar's separator, from its right edge
// The status font: the classic asked for the smallest size the font
// engine had, which was a small legible bitmap font; an engine that scales
// any size would make a size of one pixel, so the smallest legible size is
// asked for instead.
constexpr int STATUS_FONT_HEIGHT = -11;

// ---------------------------------------------------------------- helpers

bool meets(const Rect& a, const Rect& b) {
    // Right and bottom edges are exclusive, so rectangles that only share an edge do not meet: a
    // paint area ending at y 300 leaves a bar starting at 300 alone.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Draws nothing if the bitmap cannot be loaded. The bitmap is not deleted here, only taken out of
// the memory DC again.
void drawBitmap(HDC hdc, const char* name, int x, int y, std::uint32_t rop) {
    HBITMAP bitmap = loadBitmap(name);
    if (!bitmap) return;
    const Size size = getBitmapSize(bitmap);
    HDC memory = createCompatibleDC(hdc);
    HBITMAP old = selectBitmap(memory, bitmap);
    bitBlt(hdc, x, y, size.cx, size.cy, memory, 0, 0, rop);
    selectBitmap(memory, old);
    deleteDC(memory);
}

// Both text fonts ask for the same fixed cell of 15 by 7, so normal and error text differ only in
// the slant.
HFONT makeTextFont(bool italic) {
    LogFont lf;
    lf.height = 15;
    lf.width = 7;
    lf.weight = FW_NORMAL;
    lf.italic = italic;
    lf.pitchAndFamily = FIXED_PITCH | FF_MODERN;
    lf.faceName = "Courier New";
    return createFont(lf);
}

// A null result does not stop create(), unlike one from makeTextFont().
HFONT makeStatusFont() {
    LogFont lf;
    lf.height = STATUS_FONT_HEIGHT;
    lf.weight = FW_NORMAL;
    lf.pitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lf.faceName = "Arial New";
    return createFont(lf);
}

// ---------------------------------------------------------------- toolbar

void drawButton(HDC hdc, int i, bool pushed) {
    const ToolbarButton& b = toolbarButtons[i];
    const int left = ui.toolbar.left, top = ui.toolbar.top;
    // The layers go on in order: the frame, the picture over it, then the disabled mask over the
    // picture.
    drawBitmap(hdc, pushed ? "PUSHEDBUTTON" : "BUTTON", left + 4, top + 1 + i * ui.buttonHeight, SRCCOPY);
    // A pushed picture moves one pixel right and down, from (7, 3) to (8, 4) within its slot,
    // while the frame stays put.
    const int x = pushed ? left + 8 : left + 7;
    const int y = (pushed ? top + 4 : top + 3) + i * ui.buttonHeight;
    drawBitmap(hdc, b.bitmap, x, y, SRCCOPY);
    // SRCAND keeps the picture where the mask is white and blackens it where the mask is black, so
    // it needs the picture drawn first.
    if (!b.enabled) drawBitmap(hdc, "DISABLED", x, y, SRCAND);
}

// Draws straight to the window instead of waiting for WM_PAINT, so a press shows at once. An index
// outside the table, such as the -1 for no button, is ignored.
void redrawButton(int i, bool pushed) {
    if (i < 0 || i >= ui.buttonCount) return;
    HDC hdc = getDC(ui.main);
    drawButton(hdc, i, pushed);
    releaseDC(ui.main, hdc);
}

void paintToolbar(HDC hdc) {
    HBRUSH grey = createSolidBrush(TOOLBAR_GREY);
    fillRect(hdc, &ui.toolbar, grey);
    deleteBrush(grey);
    HPEN old = selectPen(hdc, stockPen(BLACK_PEN));
    moveTo(hdc, ui.toolbar.right - 1, ui.toolbar.top);
    lineTo(hdc, ui.toolbar.right - 1, ui.toolbar.bottom);
    selectPen(hdc, old);
    // The held button is painted as it was last drawn, so a repaint in the middle of a press does
    // not pop it up.
    for (int i = 0; i < ui.buttonCount; ++i) drawButton(hdc, i, i == ui.heldButton && ui.heldDrawnPushed);
}

// The buttons area: x < toolbar left + button width + 4 and 0 < y < the
// buttons' bottom.  -1 outside it.
int buttonAt(int x, int y) {
    if (x >= ui.toolbar.left + ui.buttonWidth + 4) return -1;
    if (y <= 0 || y >= ui.buttonCount * ui.buttonHeight + ui.toolbar.top + 1) return -1;
    // The buttons are painted from one pixel below the toolbar's top, so the area reaches one
    // pixel past the last full slot. With 13 buttons of height 30, y 390 passes the test above and
    // 390 / 30 gives 13; the minimum brings it back to 12, the last button.
    return std::min(y / ui.buttonHeight, ui.buttonCount - 1);
}

// The driver's cursor while it loads or collects, else the window's own.
void showPointerCursor(HCURSOR own) {
    if (ui.driverCursor == driver::BUSY_CURSOR) setCursor(loadStandardCursor(IDC_WAIT));
    else if (ui.driverCursor == driver::GC_CURSOR) setCursor(ui.gcCursor);
    else setCursor(own);
}

void showButtonHelp(int i) {
    char text[BUTTON_HELP_LENGTH + 1];
    // If the string is missing, the help text on show stays as it is.
    if (loadString(toolbarButtons[i].statusText, text, sizeof text)) setHelpText(text);
}

// Follows two separate states: heldButton is the one the mouse went down on, pointerButton the one
// whose help is showing. While a button is held, its picture goes down only when the pointer is
// over that same button.
void mouseMove(int x, int y) {
    const int i = buttonAt(x, y);
    if (i >= 0) {
        showPointerCursor(ui.handCursor);
        if (ui.heldButton >= 0) {
            const bool over = i == ui.heldButton;
            // Redraws only on a change, as this runs for every mouse movement.
            if (over != ui.heldDrawnPushed) {
                ui.heldDrawnPushed = over;
                redrawButton(ui.heldButton, over);
            }
        }
        if (i != ui.pointerButton) {
            ui.pointerButton = i;
            showButtonHelp(i);
        }
        return;
    }
    // The button is drawn released but stays held, so moving back over it pushes it again, and
    // letting go out here posts no command.
    if (ui.heldButton >= 0 && ui.heldDrawnPushed) {
        ui.heldDrawnPushed = false;
        redrawButton(ui.heldButton, false);
    }
    showPointerCursor(nullptr);
    if (ui.pointerButton >= 0) {
        ui.pointerButton = -1;
        setHelpText(nullptr);
    }
}

// A button's tip is its status text, with single blanks between its words
// (the status text of Run has two).
bool buttonToolTip(ToolTip* tip) {
    const int i = buttonAt(tip->at.x, tip->at.y);
    char text[BUTTON_HELP_LENGTH + 1];
    if (i < 0 || !loadString(toolbarButtons[i].statusText, text, sizeof text)) return false;
    std::string words;
    for (const char* p = text; *p; ++p)
        if (*p != ' ' || (!words.empty() && words.back() != ' ')) words += *p;
    // The loop drops leading blanks and keeps one of each run, which can leave a single blank at
    // the end: "a  b " becomes "a b " and then "a b".
    if (!words.empty() && words.back() == ' ') words.pop_back();
    std::snprintf(tip->text, sizeof tip->text, "%s", words.c_str());
    const int top = ui.toolbar.top + i * ui.buttonHeight;
    // The area matches the slot that buttonAt() maps to this button: with a height of 30, button 2
    // covers y 60 to 89.
    tip->area = {ui.toolbar.left, top, ui.toolbar.left + ui.buttonWidth + 4, top + ui.buttonHeight};
    return true;
}

// A disabled button is never held, so the release finds nothing to post.
void buttonDown(HWND hwnd, int x, int y) {
    if (x >= ui.toolbar.right || y == 0) return;
    const int i = buttonAt(x, y);
    if (i < 0 || !toolbarButtons[i].enabled) return;
    ui.heldButton = i;
    ui.heldDrawnPushed = true;
    // With the mouse captured, the moves and the release still arrive here after the pointer has
    // left the window.
    setCapture(hwnd);
    redrawButton(i, true);
}

// The command goes out on release, and only if the held button is still drawn pushed, which means
// the pointer was last over it.
void buttonUp(HWND hwnd) {
    const int i = ui.heldButton;
    if (i >= 0 && ui.heldDrawnPushed) {
        showPointerCursor(nullptr);
        // Posted, not sent, so the command runs from the message queue after the button has been
        // drawn up and the capture released.
        postMessage(hwnd, WM_COMMAND, makeWParam(toolbarButtons[i].command, 0), 0);
        // pointerButton is left alone, so the help does not come back until the pointer moves off
        // this button.
        setHelpText(nullptr);
        ui.heldDrawnPushed = false;
        redrawButton(i, false);
    }
    ui.heldButton = -1;
    releaseCapture();
}

// ---------------------------------------------------------------- status bar

Rect helpArea() {
    // For a bar 500 pixels wide the help text runs from 5 to 378, the separator starts at 380 and
    // the file label runs from 392 to 493.
    const Rect& bar = ui.statusBar;
    return {bar.left + 5, bar.top + 4, bar.right - 122, bar.bottom - 2};
}

Rect editFileArea() {
    const Rect& bar = ui.statusBar;
    return {bar.right - 108, bar.top + 4, bar.right - 7, bar.bottom - 2};
}

// "Edit: name.ext", without the directory; "Edit: None" when there is none.
std::string editFileLabel() {
    if (ui.editFile.empty()) return "Edit: None";
    const size_t slash = ui.editFile.rfind('/');
    return "Edit: " + (slash == std::string::npos ? ui.editFile : ui.editFile.substr(slash + 1));
}

void drawStatusText(HDC hdc, const std::string& text, const Rect& area, unsigned format) {
    // A window too narrow or too low for the area gives it no extent, and nothing is drawn.
    if (area.right <= area.left || area.bottom <= area.top) return;
    HFONT old = selectFont(hdc, ui.statusFont);
    setBkMode(hdc, TRANSPARENT);
    setTextColor(hdc, rgb(0, 0, 0));
    drawText(hdc, text.c_str(), static_cast<int>(text.size()), &area, format | DT_SINGLELINE | DT_VCENTER);
    selectFont(hdc, old);
}

void drawHelpText(HDC hdc) {
    const Rect area = helpArea();
    if (area.right <= area.left) return;
    // The text is drawn without a background, so the old text has to be wiped first. This lets
    // setHelpText() call here directly, outside a paint.
    fillRect(hdc, &area, stockBrush(LTGRAY_BRUSH));
    drawStatusText(hdc, ui.helpText, area, DT_LEFT);
}

void paintStatusBar(HDC hdc) {
    const Rect& bar = ui.statusBar;
    // There is no background while the bar has no width or height. It goes down first because the
    // file label has no fill of its own.
    if (ui.statusBackground) {
        HDC memory = createCompatibleDC(hdc);
        HBITMAP old = selectBitmap(memory, ui.statusBackground);
        bitBlt(hdc, bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top, memory, 0, 0, SRCCOPY);
        selectBitmap(memory, old);
        deleteDC(memory);
    }
    drawStatusText(hdc, editFileLabel(), editFileArea(), DT_RIGHT);
    drawHelpText(hdc);
}

// The "STATUSBAR" bitmap stretched over the whole bar, and the separator
// stretched to its height 120 pixels left of its right edge.
void rebuildStatusBackground() {
    // The bitmap is made to the bar's size, so it is replaced at each layout. Clearing the handle
    // keeps paintStatusBar() off a deleted bitmap if the new size is empty.
    if (ui.statusBackground) deleteBitmap(ui.statusBackground);
    ui.statusBackground = nullptr;
    const int width = ui.statusBar.right - ui.statusBar.left, height = ui.statusBar.bottom - ui.statusBar.top;
    if (width <= 0 || height <= 0) return;
    ui.statusBackground = createCompatibleBitmap(nullptr, width, height);
    HDC target = createCompatibleDC(nullptr);
    HBITMAP oldTarget = selectBitmap(target, ui.statusBackground);
    HDC source = createCompatibleDC(nullptr);
    auto stretch = [&](const char* name, int x, int w) {
        HBITMAP bitmap = loadBitmap(name);
        if (!bitmap) return;
        const Size size = getBitmapSize(bitmap);
        HBITMAP old = selectBitmap(source, bitmap);
        stretchBlt(target, x, 0, w, height, source, 0, 0, size.cx, size.cy, SRCCOPY);
        selectBitmap(source, old);
    };
    stretch("STATUSBAR", 0, width);
    // Loaded here just for its width: the separator keeps that and is stretched in height only.
    if (HBITMAP sep = loadBitmap("STATUSBARSEP")) stretch("STATUSBARSEP", width - SEPARATOR_OFFSET, getBitmapSize(sep).cx);
    deleteDC(source);
    // The finished bitmap is taken out of the DC before the DC goes, as paintStatusBar() selects
    // it into another.
    selectBitmap(target, oldTarget);
    deleteDC(target);
}

// ---------------------------------------------------------------- layout

void layout(HWND hwnd) {
    Rect client;
    getClientRect(hwnd, &client);
    // A window made smaller than its bars keeps them at the top and left.
    const int barTop = std::max(0, client.bottom - STATUS_HEIGHT);
    ui.statusBar = {0, barTop, client.right, client.bottom};
    ui.toolbar = {0, 0, ui.buttonWidth + TOOLBAR_MARGIN, barTop};
    // Reads ui.statusBar, so it has to follow the new rectangles.
    rebuildStatusBackground();
    // The console is created after the main window, so a size message can come before there is one
    // to move.
    if (isWindow(ui.console))
        moveWindow(ui.console, ui.toolbar.right, 0, std::max(0, client.right - ui.toolbar.right), barTop, true);
    // No erasing is asked for: the toolbar paints its whole area itself.
    invalidateRect(hwnd, nullptr, false);
}

// ---------------------------------------------------------------- messages

void destroyResources() {
    closeHelp();
    if (ui.textFont) deleteFont(ui.textFont);
    if (ui.errorFont) deleteFont(ui.errorFont);
    if (ui.statusFont) deleteFont(ui.statusFont);
    if (ui.statusBackground) deleteBitmap(ui.statusBackground);
    // Cleared because this runs both when create() fails and on WM_DESTROY; a second run then
    // finds nothing to delete.
    ui.textFont = ui.errorFont = ui.statusFont = nullptr;
    ui.statusBackground = nullptr;
}

// Runs inside createWindow(), and -1 makes that call fail, so createMainWindow() then gets no
// window. A missing font or cursor stops the start, except for the status font.
LRESULT create(HWND hwnd) {
    ui.main = hwnd;
    ui.textFont = makeTextFont(false);
    ui.errorFont = makeTextFont(true);
    ui.statusFont = makeStatusFont();
    const char* failure = !ui.textFont ? "Out of memory creating text font"
                          : !ui.errorFont ? "Out of memory creating error font" : nullptr;
    ui.arrowCursor = loadStandardCursor(IDC_ARROW);
    ui.handCursor = loadCursor("HANDCURSOR");
    ui.gcCursor = loadCursor("GARBAGECURSOR");
    if (!failure && (!ui.arrowCursor || !ui.handCursor || !ui.gcCursor)) failure = "Out of memory loading cursors";
    if (failure) {
        messageBox(hwnd, failure, APPLICATION_TITLE, MB_ICONHAND | MB_SYSTEMMODAL | MB_OK);
        destroyResources();
        return -1;
    }
    const Size frame = getBitmapSize(loadBitmap("BUTTON"));
    // These are the slot sizes, not the bitmap's: a frame 26 pixels high gives slots of 28,
    // leaving 2 pixels between buttons.
    ui.buttonWidth = frame.cx + 2;
    ui.buttonHeight = frame.cy + 2;
    HMENU bar = getMenu(hwnd);
    ui.popupCount = 0;
    // Keeps the pop-ups in menu bar order, skipping entries without one, since menuSelect() turns
    // the position into a string number.
    for (int i = 0; i < getMenuItemCount(bar) && ui.popupCount < MAX_POPUPS; ++i)
        if (HMENU p = getSubMenu(bar, i)) ui.popups[ui.popupCount++] = p;
    ui.buttonCount = 0;
    while (toolbarButtons[ui.buttonCount].command != 0) ++ui.buttonCount;
    dragAcceptFiles(hwnd, true);
    return 0;
}

void paint(HWND hwnd) {
    PaintStruct ps;
    // beginPaint() also marks the area as painted, so it is called even when neither bar needs
    // drawing. The console is a window of its own and is not painted here.
    HDC hdc = beginPaint(hwnd, &ps);
    if (meets(ps.paint, ui.toolbar)) paintToolbar(hdc);
    if (meets(ps.paint, ui.statusBar)) paintStatusBar(hdc);
    endPaint(hwnd, &ps);
}

// The items that work on the console's selection, the clipboard or the
// line being edited are greyed from the console's answers; the context
// menu's are greyed here too, as it is tracked with this window as owner.
void initMenu(HMENU menu) {
    // sendMessage() waits for the console's answer, so the greying reflects its state as the menu
    // opens.
    auto ask = [](unsigned query) { return sendMessage(ui.console, query, 0, 0) != 0; };
    const bool canCopy = ask(console::WM_CANCOPY);
    auto enable = [menu](int id, bool on) { enableMenuItem(menu, static_cast<unsigned>(id), MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    enable(IDM_COPY, canCopy);
    enable(IDM_CUT, ask(console::WM_CANCUT));
    enable(IDM_CLEAR, ask(console::WM_CANCLEAR));
    enable(IDM_PASTE, ask(console::WM_CANPASTE));
    // Relies on these command numbers being consecutive: one added between them is greyed along
    // with Copy.
    for (int id = IDM_EVALUATE; id <= IDM_EDIT_FILE; ++id) enable(id, canCopy);
}

// The status text of the highlighted menu entry: a pop-up's is string
// position + 1, an item's the string of its command.
void menuSelect(int item, int flags, HMENU menu) {
    if (flags == MENU_CLOSED) {
        setHelpText(nullptr);
        return;
    }
    int id = item;
    if (flags & MF_POPUP) {
        // The string number comes from the pop-up's handle: the third one kept by create() gives
        // 3.
        const HMENU* found = std::find(ui.popups, ui.popups + ui.popupCount, menu);
        if (found == ui.popups + ui.popupCount) {
            setHelpText(nullptr);
            return;
        }
        id = static_cast<int>(found - ui.popups) + 1;
    }
    char text[MENU_HELP_LENGTH + 1];
    if (loadString(id, text, sizeof text)) setHelpText(text);
}

}  // namespace

// ---------------------------------------------------------------- interface

void setHelpText(const char* text) {
    // Stored even without a window, so that a later paint shows it; null means no text.
    ui.helpText = text ? text : "";
    if (!isWindow(ui.main)) return;
    HDC hdc = getDC(ui.main);
    drawHelpText(hdc);
    releaseDC(ui.main, hdc);
}

void setEditFileText(const char* name) {
    ui.editFile = name ? name : "";
    if (!isWindow(ui.main)) return;
    const Rect area = editFileArea();
    // The label has no fill of its own, so a change goes through a full paint that restores the
    // background under it. updateWindow() makes that happen now instead of when messages are next
    // handled.
    invalidateRect(ui.main, &area, false);
    updateWindow(ui.main);
}

void setButtonEnabled(int index, bool enabled) {
    // The count is 0 until create() has run, so a call before that changes nothing.
    if (index < 0 || index >= ui.buttonCount) return;
    toolbarButtons[index].enabled = enabled;
    redrawButton(index, false);
}

bool registerMainWindow() {
    WindowClass wc;
    // A change of width or height repaints the whole window, as the bars move with its edges.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.proc = MAINWNDPROC;
    wc.icon = loadIcon("Tarn");
    wc.background = stockBrush(WHITE_BRUSH);
    wc.menuName = "TarnMenu";
    wc.className = MAIN_WINDOW_CLASS;
    return registerClass(wc);
}

// Needs registerMainWindow() first, as the window is made from that class.
bool createMainWindow(int show) {
    HWND hwnd = createWindow(MAIN_WINDOW_CLASS, APPLICATION_TITLE, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, 0);
    if (!hwnd) return false;
    ui.accelerators = loadAccelerators("TarnAccelerators");
    // ui.buttonWidth and ui.textFont are ready here because create() ran during createWindow()
    // above.
    ui.console = console::createTextWindow(hwnd, ui.buttonWidth + 9, 0, ui.columns, ui.rows, ui.textFont,
                                           ui.accelerators);
    if (!ui.console) return false;
    // The largest the main window may be: every cell of the console, its
    // vertical bar, the toolbar and the status bar.
    Rect r;
    // Measured before the first layout fits the console to the window, while it still has the size
    // it was created with. With frames of 4, a console of 560, a scroll bar of 16 and buttons of
    // 30, the width is 8 + 560 + 16 + 40 = 624.
    getWindowRect(ui.console, &r);
    ui.maxSize.x = 2 * getSystemMetrics(SM_CXFRAME) + (r.right - r.left) + getSystemMetrics(SM_CXVSCROLL) +
                   ui.buttonWidth + 10;
    ui.maxSize.y = 2 * getSystemMetrics(SM_CYFRAME) + (r.bottom - r.top) + getSystemMetrics(SM_CYCAPTION) +
                   getSystemMetrics(SM_CYMENU) + 20;
    // Where the window manager places it.
    resizeWindow(hwnd, ui.maxSize.x, ui.maxSize.y);
    showWindow(hwnd, show);
    updateWindow(hwnd);
    return true;
}

LRESULT MAINWNDPROC(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return create(hwnd);
    case WM_DESTROY: destroyResources(); return 0;
    case WM_SIZE: layout(hwnd); return 0;
    case WM_SETFOCUS:
        // The main window takes no typing itself and hands the keyboard on to the console.
        if (isWindow(ui.console)) setFocus(ui.console);
        return 0;
    case WM_PAINT: paint(hwnd); return 0;
    case WM_CLOSE: {
        // Ends the process: the EXIT broadcast destroys this window.
        const int status = driver::broadcastControl(driver::EXIT);
        // Does not return, so control cannot run on into the next case.
        std::exit(status);
    }
    case WM_GETMINMAXINFO: {
        auto* mmi = reinterpret_cast<MinMaxInfo*>(lParam);
        // Still zero while the window is being created; the system's own limits hold until
        // createMainWindow() has worked out the size.
        if (ui.maxSize.x > 0) {
            Rect r;
            getWindowRect(hwnd, &r);
            mmi->maxSize = ui.maxSize;
            mmi->maxTrackSize = ui.maxSize;
            // Maximising keeps the present top left corner, so the window grows in place.
            mmi->maxPosition = {r.left, r.top};
        }
        return 0;
    }
    // Menu items and the commands posted by buttonUp() both arrive here, with the command in the
    // low word.
    case WM_COMMAND: command(hwnd, lowWord(wParam)); return 0;
    case WM_INITMENU: initMenu(reinterpret_cast<HMENU>(wParam)); return 0;
    case WM_MENUSELECT: menuSelect(lowWord(wParam), highWord(wParam), reinterpret_cast<HMENU>(lParam)); return 0;
    // The coordinates are signed because a captured pointer can be left of or above the window.
    case WM_MOUSEMOVE: mouseMove(lowSigned(lParam), highSigned(lParam)); return 0;
    case WM_GETTOOLTIP: return buttonToolTip(reinterpret_cast<ToolTip*>(lParam)) ? 1 : 0;
    case WM_LBUTTONDOWN: buttonDown(hwnd, lowSigned(lParam), highSigned(lParam)); return 0;
    case WM_LBUTTONUP: buttonUp(hwnd); return 0;
    case WM_DROPFILES: dropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_TIMER:
        if (wParam == KEYS_TIMER) pressBreakWhenBusy();
        if (wParam == REAP_TIMER) reapEditors();
        return 0;
    default: return defWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace gui
