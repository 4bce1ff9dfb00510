// Tarn's windowing layer.  The window code (the console, the main window,
// dialogs, browsers and the class hierarchy window) is written against this
// header only: window classes and window procedures receiving numbered
// messages, device contexts, menus, accelerators, scroll bars, the caret,
// cursors, the clipboard, message boxes, dialogs and resources.  The message
// numbers, styles and codes are the classic ones of the windowing system the
// window code was designed for, so that code keeps its own names.
//
// Underneath is Qt 6 Widgets; no other file includes a Qt header.
//
// How it behaves:
//  - One thread.  Posted messages travel through Qt's event queue, so they
//    are delivered by pumpMessages/waitMessage and by every nested loop
//    (modal dialogs, pop-up menus, message boxes).
//  - Input from Qt (keys, characters, mouse, focus, scroll bars, menus) is
//    turned into messages and dispatched at once to the window procedure.
//    Key presses are first offered to the message filter (accelerators),
//    then sent as WM_KEYDOWN followed by the WM_CHAR messages the key
//    produces (the classic TranslateMessage rules: no character for Delete,
//    arrows or function keys).  A NUL in the host's text is no character;
//    Return, Escape, Backspace, Tab and Ctrl with a letter make their
//    classic characters when the host gives none.
//  - WM_SETFOCUS and WM_KILLFOCUS tell real changes only: a menu that is
//    open holds the host's focus, but the window keeps the keyboard focus
//    as it always has, and gets it back when the menu closes.
//  - No exception crosses a Qt frame.  Whatever a window procedure throws
//    while called from Qt is caught and kept; the first one kept is thrown
//    again by rethrowPendingException, which the message pump calls once Qt
//    has returned to it.  A command that abandons the running work can
//    therefore simply throw the jump from its window procedure.
//  - Every window draws into its own picture of its client area; WM_PAINT
//    and getDC draw into that picture and the screen is refreshed from it,
//    so tests can read back pixels that were drawn by the window code
//    headless.
//  - Window extra bytes: every 4 bytes of a class's extra space hold one
//    pointer-sized value (setWindowLong/getWindowLong take the byte offset).
//  - Window rectangles of top-level windows start at the corner of the
//    frame the host's window manager draws and have the size within it:
//    the frame and caption belong to the window manager, so the frame and
//    caption metrics are 0.  A window made at the default position is
//    placed by the window manager.
//  - Clipboard text uses the classic "\r\n" line ends on this side; the
//    host's clipboard gets "\n".
//  - Text is in the ANSI character set (Latin-1).  Control codes 1..31 and
//    127 are drawn as the graphic symbols of the classic PC character set,
//    so that a console shows a glyph for every code.
//  - With the "offscreen" Qt platform nobody can answer a modal box: message
//    boxes are then written to standard error and answered with their
//    default button (tests can install a hook instead).
#pragma once

#include <cstdint>

namespace platform {

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR

struct Window;
struct DeviceContext;
struct FontObject;
struct BitmapObject;
struct PenObject;
struct BrushObject;
struct MenuObject;
struct AcceleratorTable;
struct CursorObject;
struct IconObject;
struct DropObject;
using HWND = Window*;
using HDC = DeviceContext*;
using HFONT = FontObject*;
using HBITMAP = BitmapObject*;
using HPEN = PenObject*;
using HBRUSH = BrushObject*;
using HMENU = MenuObject*;
using HACCEL = AcceleratorTable*;
using HCURSOR = CursorObject*;
using HICON = IconObject*;
using HDROP = DropObject*;

using WNDPROC = LRESULT (*)(HWND, unsigned message, WPARAM, LPARAM);
using DLGPROC = bool (*)(HWND, unsigned message, WPARAM, LPARAM);

struct Point {
    int x = 0, y = 0;
};
struct Size {
    int cx = 0, cy = 0;
};
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
struct Msg {
    HWND hwnd = nullptr;
    unsigned message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

constexpr COLORREF rgb(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xff) | ((g & 0xff) << 8) | ((b & 0xff) << 16));
}
constexpr int redOf(COLORREF c) { return c & 0xff; }
constexpr int greenOf(COLORREF c) { return (c >> 8) & 0xff; }
constexpr int blueOf(COLORREF c) { return (c >> 16) & 0xff; }

// Message parameters pack two 16-bit values; coordinates are signed.
constexpr LPARAM makeLParam(int low, int high) {
    return static_cast<LPARAM>(static_cast<std::uint32_t>((low & 0xffff) | ((high & 0xffff) << 16)));
}
constexpr WPARAM makeWParam(int low, int high) { return static_cast<WPARAM>(makeLParam(low, high)); }
constexpr int lowWord(std::uintptr_t v) { return static_cast<int>(v & 0xffff); }
constexpr int highWord(std::uintptr_t v) { return static_cast<int>((v >> 16) & 0xffff); }
constexpr int lowSigned(std::uintptr_t v) { return static_cast<std::int16_t>(v & 0xffff); }
constexpr int highSigned(std::uintptr_t v) { return static_cast<std::int16_t>((v >> 16) & 0xffff); }

// ---------------------------------------------------------------- messages

enum : unsigned {
    WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008, WM_ENABLE = 0x000A,
    WM_SETTEXT = 0x000C, WM_GETTEXT = 0x000D, WM_GETTEXTLENGTH = 0x000E, WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010, WM_ERASEBKGND = 0x0014, WM_SYSCOLORCHANGE = 0x0015,
    WM_GETMINMAXINFO = 0x0024, WM_GETFONT = 0x0031,
    WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102,
    WM_INITDIALOG = 0x0110, WM_COMMAND = 0x0111, WM_TIMER = 0x0113,
    WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115, WM_INITMENU = 0x0116, WM_INITMENUPOPUP = 0x0117,
    WM_MENUSELECT = 0x011F,
    WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205,
    WM_DROPFILES = 0x0233,
    WM_CUT = 0x0300, WM_COPY = 0x0301, WM_PASTE = 0x0302, WM_CLEAR = 0x0303,
    WM_USER = 0x0400,
};

// WM_SIZE: wParam
enum { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

// WM_HSCROLL / WM_VSCROLL: low word of wParam; the high word is the thumb
// position for SB_THUMBPOSITION and SB_THUMBTRACK.
enum {
    SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8
};
enum { SB_HORZ = 0, SB_VERT = 1 };

// Mouse messages: wParam holds the MK_ flags, lParam the client position
// (x low, y high, both signed).
enum { MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8 };

// Key messages: wParam the virtual-key code (WM_KEYDOWN/UP) or the
// character (WM_CHAR); lParam the key data: repeat count in the low word
// and KF_EXTENDED for the grey keys.
constexpr LPARAM KF_EXTENDED = 0x01000000;
enum {
    VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_CANCEL = 0x03, VK_BACK = 0x08, VK_TAB = 0x09,
    VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_F2 = 0x71, VK_F9 = 0x78, VK_F10 = 0x79,
    VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23,
    VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
    VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F1 = 0x70, VK_F12 = 0x7B
};

// WM_COMMAND: wParam = makeWParam(id, notification), lParam = the control's
// HWND (0 for menus; accelerators give notification 1).
// WM_MENUSELECT: wParam = makeWParam(item id, flags), lParam = the menu; for
// a pop-up the item is its position and lParam the pop-up's own handle.
// Flags 0xFFFF with lParam 0: the menu was closed.
constexpr int MENU_CLOSED = 0xFFFF;

struct MinMaxInfo {
    Point reserved, maxSize, maxPosition, minTrackSize, maxTrackSize;
};

// Tool tips, a message of this layer's own: when the pointer comes to rest
// on a window's client area, its procedure is sent WM_GETTOOLTIP with
// lParam a ToolTip holding the pointer's client position.  A procedure that
// has a tip there writes its text and the part of the client area it
// belongs to (the tip goes when the pointer leaves that part) and answers
// 1; the default procedure answers 0, no tip.
constexpr unsigned WM_GETTOOLTIP = 0x03FF;
constexpr int TOOLTIP_LENGTH = 255;
struct ToolTip {
    Point at;
    char text[TOOLTIP_LENGTH + 1] = "";
    Rect area;
};

// ---------------------------------------------------------------- start-up

// Creates the application.  Call once before anything else.
void initialise(int& argc, char** argv);
bool isHeadless();  // the offscreen platform: nobody can see or click

// ---------------------------------------------------------------- message loop

// Dispatches every message and Qt event that is waiting; returns at once
// when there is none.
void pumpMessages();
// Waits until at least one message or event arrives, then dispatches all
// that are waiting.
void waitMessage();
// Rethrows the first exception a window procedure threw while called from
// Qt, if any (see above).
void rethrowPendingException();
bool hasPendingException();

// Called for every key and character message made from Qt input before it
// is dispatched, unless a modal loop runs; returning true swallows it.
using MessageFilter = bool (*)(const Msg&);
void setMessageFilter(MessageFilter filter);

LRESULT sendMessage(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam);
bool postMessage(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT defWindowProc(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------- windows

constexpr unsigned CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002, CS_DBLCLKS = 0x0008;
constexpr std::uint32_t WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000,
    WS_VISIBLE = 0x10000000, WS_DISABLED = 0x08000000, WS_CLIPCHILDREN = 0x02000000,
    WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000, WS_VSCROLL = 0x00200000,
    WS_HSCROLL = 0x00100000, WS_SYSMENU = 0x00080000, WS_THICKFRAME = 0x00040000,
    WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000, WS_MINIMIZEBOX = 0x00020000,
    WS_MAXIMIZEBOX = 0x00010000,
    WS_OVERLAPPEDWINDOW = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);
enum { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3, SW_SHOW = 5 };

struct WindowClass {
    unsigned style = 0;
    WNDPROC proc = nullptr;
    int extraBytes = 0;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    const char* menuName = nullptr;  // menu resource of top-level windows
    const char* className = nullptr;
};
bool registerClass(const WindowClass& wc);

// WM_CREATE receives lParam = createParam.  Returns nullptr when the class
// is unknown or WM_CREATE answers -1.
HWND createWindow(const char* className, const char* title, std::uint32_t style, int x, int y,
                  int width, int height, HWND parent, HMENU menu, LPARAM createParam);
void destroyWindow(HWND hwnd);
bool isWindow(HWND hwnd);
HWND getParent(HWND hwnd);
void showWindow(HWND hwnd, int how);
void updateWindow(HWND hwnd);
// A top-level window's position is its frame's top-left corner, where the
// host's window manager draws the caption; its size is without that frame
// (whose metrics are 0).
void moveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint);
void resizeWindow(HWND hwnd, int width, int height);  // where it is
// The whole of a top-level window as the window manager shows it, frame
// and caption included, in screen coordinates.
bool getFrameRect(HWND hwnd, Rect* rect);
void getClientRect(HWND hwnd, Rect* rect);
void getWindowRect(HWND hwnd, Rect* rect);  // screen coordinates
void clientToScreen(HWND hwnd, Point* p);
void screenToClient(HWND hwnd, Point* p);
void setWindowText(HWND hwnd, const char* text);
int getWindowText(HWND hwnd, char* buffer, int size);
void enableWindow(HWND hwnd, bool enable);
bool isWindowEnabled(HWND hwnd);
bool isWindowVisible(HWND hwnd);
// Calls proc for every top-level window, in the order they were made,
// while it returns true.
using EnumWindowsProc = bool (*)(HWND hwnd, LPARAM lParam);
void enumWindows(EnumWindowsProc proc, LPARAM lParam);
LPARAM setWindowLong(HWND hwnd, int offset, LPARAM value);  // returns the previous value
LPARAM getWindowLong(HWND hwnd, int offset);
HWND setFocus(HWND hwnd);  // returns the window that had the focus
HWND getFocus();
HWND setCapture(HWND hwnd);
void releaseCapture();
HWND getCapture();

enum { SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4,
       SM_CYMENU = 15, SM_CXFRAME = 32, SM_CYFRAME = 33 };
int getSystemMetrics(int index);

// Host input for tests: a key press and its release, delivered to the
// window as the host's keyboard delivers them, so that the translation into
// key and character messages runs as it does for a user.  `text` (Latin-1,
// `length` characters, NULs included) is what the host says the key
// produced; virtualKey 0 stands for a key without a code of its own, named
// by its text (a letter such as the one of 0xD2).
enum { HOST_SHIFT = 1, HOST_CONTROL = 2, HOST_KEYPAD = 4 };
void simulateKeyPress(HWND hwnd, int virtualKey, unsigned hostModifiers, const char* text, int length);

// ---------------------------------------------------------------- a user's input (tests)

// A person's mouse and keys for the tests, given to the host's widgets as
// real events (the library tarn_user_input, which only the tests link):
// the host's controls, menus and scroll bars and the translation into
// messages react as they do to a person.  Positions are client positions
// of the window (for a dialog control, of the control itself).
enum { USER_SHIFT = 1, USER_CONTROL = 2, USER_ALT = 4, USER_KEYPAD = 8 };
enum UserButton { USER_LEFT, USER_RIGHT };
void userMouseDown(HWND hwnd, int x, int y, UserButton button = USER_LEFT, unsigned modifiers = 0);
void userMouseUp(HWND hwnd, int x, int y, UserButton button = USER_LEFT, unsigned modifiers = 0);
void userMouseMove(HWND hwnd, int x, int y);  // with the buttons held as they are
void userClick(HWND hwnd, int x, int y, UserButton button = USER_LEFT, unsigned modifiers = 0);
void userDoubleClick(HWND hwnd, int x, int y);
// A key pressed and released (or only pressed, only released) on the
// window (nullptr: on whatever has the keyboard focus), with the text the
// host gives it.
void userKey(HWND hwnd, int virtualKey, unsigned modifiers = 0);
void userKeyDown(HWND hwnd, int virtualKey, unsigned modifiers = 0);
void userKeyUp(HWND hwnd, int virtualKey, unsigned modifiers = 0);
// Each character typed on its key (Latin-1; "\n" is Return).
void userType(HWND hwnd, const char* text);
// The forms in which hosts deliver Ctrl+Break.
enum HostBreakForm { HOST_CANCEL_KEY, HOST_CONTROL_PAUSE, HOST_BREAK_KEYSYM, HOST_CONTROL_BREAK_KEYSYM };
void userPressBreak(HWND hwnd, HostBreakForm form);
// The keyboard focus moved to the window as a click there would move it.
void userFocus(HWND hwnd);
// Dialog controls: a click on a button or check box, on a list's row or a
// double-click there (the row scrolled into view first); an edit field's
// text selected and typed over.  False when there is no such control.
bool userClickControl(HWND dialog, int id);
bool userClickListRow(HWND dialog, int id, int row);
bool userDoubleClickListRow(HWND dialog, int id, int row);
bool userReplaceText(HWND dialog, int id, const char* text);
// A click on a part of a window's scroll bar, or its thumb dragged to
// where the position lies.  False when the bar is not shown.
enum UserScrollPart { USER_LINE_UP, USER_LINE_DOWN, USER_PAGE_UP, USER_PAGE_DOWN };
bool userScroll(HWND hwnd, int bar, UserScrollPart part);
bool userDragThumb(HWND hwnd, int bar, int position);
// Menus: the command chosen with the mouse from the window's menu bar, or
// from the pop-up menu open now (0: a click beside it closes it).  False
// when there is no such enabled item.  userOpenMenuItems lists the items of
// the open pop-up, one a line, greyed ones marked " (greyed)".
bool userChooseMenuItem(HWND hwnd, int command);
bool userChoosePopupItem(int command);
// The menu bar's pop-up at the position opened by a click on its title;
// the pointer resting on an item of the open pop-up; Escape closing it.
bool userOpenMenu(HWND hwnd, int position);
bool userHoverPopupItem(int command);
bool userCloseMenu();
int userOpenMenuItems(char* buffer, int size);
// The window manager's close button of the window's top-level window.
void userCloseWindow(HWND hwnd);
// The pointer moved to the position and left resting there: the tool tip
// the host then shows, if any, into `toolTip`.
bool userHover(HWND hwnd, int x, int y, char* toolTip, int size);
// Where a dialog's static text is drawn, in screen coordinates: the text
// control found by its text as the dialog gives it ("&" included).  False
// when the dialog has no such control.
bool shownTextRect(HWND dialog, const char* text, Rect* where);

// Keyboard and pointer state.
short getKeyState(int virtualKey);  // negative while the key is down
bool getCursorPos(Point* p);        // screen coordinates of the pointer
void setCursorPos(int x, int y);

// Called when a top-level window is about to be destroyed, before its
// WM_DESTROY, while it still shows what it showed (pictures of windows for
// tests and demonstrations).  nullptr: none.
using WindowHook = void (*)(HWND hwnd);
void setTopLevelCloseHook(WindowHook hook);

// Files dropped from the desktop.  A window that accepts them gets
// WM_DROPFILES with wParam = the drop (valid while the message is handled)
// and lParam = the client position; a drop on a child that does not accept
// files goes to the nearest parent that does.  Only local files are taken.
void dragAcceptFiles(HWND hwnd, bool accept);
// index -1: the number of files; otherwise copies the index-th file name
// and returns its length (0 when there is no such file).
int dragQueryFile(HDROP drop, int index, char* buffer, int size);
// Tests: drags the files onto the window at its client position (x, y) and
// drops them, as the host's drag and drop does.
void simulateFileDrop(HWND hwnd, int x, int y, const char* const* files, int count);

// Timers: WM_TIMER with wParam = id every `milliseconds`.
bool setTimer(HWND hwnd, int id, int milliseconds);
void killTimer(HWND hwnd, int id);

// ---------------------------------------------------------------- painting

struct PaintStruct {
    HDC hdc = nullptr;
    bool erase = false;
    Rect paint;  // bounding box of the update region
};
HDC beginPaint(HWND hwnd, PaintStruct* ps);
void endPaint(HWND hwnd, const PaintStruct* ps);
HDC getDC(HWND hwnd);
void releaseDC(HWND hwnd, HDC hdc);
void invalidateRect(HWND hwnd, const Rect* rect, bool erase);  // nullptr: the whole client area
void validateRect(HWND hwnd, const Rect* rect);
bool getUpdateRect(HWND hwnd, Rect* rect);
// Moves the client area's pixels by (dx, dy) and invalidates what they
// uncover, as the classic ScrollWindow(hwnd, dx, dy, NULL, NULL).
void scrollWindow(HWND hwnd, int dx, int dy);

// Reading back what a window shows (tests and screenshots).
COLORREF getPixel(HWND hwnd, int x, int y);  // from the window's client picture
// Writes a PNG of the window as it appears on the screen, frame widgets
// (menu, scroll bars) and child windows included.
bool saveWindowPicture(HWND hwnd, const char* fileName);

// ---------------------------------------------------------------- drawing

enum { TRANSPARENT = 1, OPAQUE = 2 };
enum { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_NULL = 5 };
enum { WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
       NULL_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8, ANSI_FIXED_FONT = 11,
       ANSI_VAR_FONT = 12, SYSTEM_FONT = 13 };
HBRUSH stockBrush(int which);
HPEN stockPen(int which);
HFONT stockFont(int which);
HPEN createPen(int style, int width, COLORREF colour);
HBRUSH createSolidBrush(COLORREF colour);
void deletePen(HPEN pen);
void deleteBrush(HBRUSH brush);

enum { FW_NORMAL = 400, FW_BOLD = 700 };
constexpr int DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2;
constexpr int FF_DONTCARE = 0x00, FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30;
struct LogFont {
    int height = 0;  // > 0: cell height in pixels; < 0: character height; 0: default
    int width = 0;   // average character width; 0: the face's own
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    int pitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const char* faceName = nullptr;
};
// Asks for the face by name; when the host lacks it, a fixed-pitch request
// falls back to the system's fixed-pitch font, any other to the system's
// sans-serif font, at the same size.
HFONT createFont(const LogFont& lf);
void deleteFont(HFONT font);

struct TextMetrics {
    int height = 0, ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0;
    int aveCharWidth = 0, maxCharWidth = 0;
    bool fixedPitch = false;
};
// Fixed-pitch fonts are laid out in whole-pixel cells of aveCharWidth.
void getTextMetrics(HDC hdc, TextMetrics* tm);
Size getTextExtent(HDC hdc, const char* text, int length);

HFONT selectFont(HDC hdc, HFONT font);  // each select returns the previous object
HPEN selectPen(HDC hdc, HPEN pen);
HBRUSH selectBrush(HDC hdc, HBRUSH brush);
HBITMAP selectBitmap(HDC hdc, HBITMAP bitmap);  // memory device contexts only
COLORREF setTextColor(HDC hdc, COLORREF colour);
COLORREF setBkColor(HDC hdc, COLORREF colour);
int setBkMode(HDC hdc, int mode);

// Text with its top-left corner at (x, y); an opaque background fills the
// text's cells.
void textOut(HDC hdc, int x, int y, const char* text, int length);
enum { DT_LEFT = 0x00, DT_CENTER = 0x01, DT_RIGHT = 0x02, DT_VCENTER = 0x04, DT_BOTTOM = 0x08,
       DT_SINGLELINE = 0x20, DT_NOCLIP = 0x100 };
void drawText(HDC hdc, const char* text, int length, const Rect* rect, unsigned format);
void moveTo(HDC hdc, int x, int y);
void lineTo(HDC hdc, int x, int y);  // the end point itself is not drawn
void rectangle(HDC hdc, int left, int top, int right, int bottom);  // pen outline, brush inside
void ellipse(HDC hdc, int left, int top, int right, int bottom);
// The arc of the ellipse in the box, counter-clockwise from the ray towards
// (xStart, yStart) to the ray towards (xEnd, yEnd).
void arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
void fillRect(HDC hdc, const Rect* rect, HBRUSH brush);
void invertRect(HDC hdc, const Rect* rect);

// Bitmaps and bit-block transfers.
constexpr std::uint32_t SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6,
                       SRCINVERT = 0x00660046, NOTSRCCOPY = 0x00330008, DSTINVERT = 0x00550009,
                       PATCOPY = 0x00F00021, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;
HDC createCompatibleDC(HDC hdc);  // hdc may be nullptr
void deleteDC(HDC hdc);
HBITMAP createCompatibleBitmap(HDC hdc, int width, int height);
// Pixels row by row, 0x00RRGGBB each.
HBITMAP createBitmap(int width, int height, const std::uint32_t* pixels);
void deleteBitmap(HBITMAP bitmap);
Size getBitmapSize(HBITMAP bitmap);
bool bitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, std::uint32_t rop);
bool stretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                int sourceWidth, int sourceHeight, std::uint32_t rop);

// ---------------------------------------------------------------- scroll bars

// A range whose minimum equals its maximum hides the bar, which changes
// the client area (and so sends WM_SIZE), as it always has.
void setScrollRange(HWND hwnd, int bar, int minimum, int maximum, bool redraw);
void getScrollRange(HWND hwnd, int bar, int* minimum, int* maximum);
int setScrollPos(HWND hwnd, int bar, int position, bool redraw);  // returns the previous position
int getScrollPos(HWND hwnd, int bar);

// ---------------------------------------------------------------- caret

// One caret for the application, drawn inverted over its window and
// blinking.  hideCaret/showCaret nest.
bool createCaret(HWND hwnd, int width, int height);
void destroyCaret();
void setCaretPos(int x, int y);
void hideCaret(HWND hwnd);
void showCaret(HWND hwnd);
struct CaretInfo {
    HWND owner = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    bool visible = false;  // created and not hidden
};
CaretInfo getCaretInfo();

// ---------------------------------------------------------------- cursors and icons

enum { IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_CROSS = 32515,
       IDC_SIZEALL = 32646, IDC_HAND = 32649 };
HCURSOR loadStandardCursor(int id);
HCURSOR loadCursor(const char* name);  // cursor resource
HCURSOR setCursor(HCURSOR cursor);     // the shape shown now; returns the previous one
void destroyCursor(HCURSOR cursor);
HICON loadIcon(const char* name);

// ---------------------------------------------------------------- menus and accelerators

constexpr unsigned MF_STRING = 0x0000, MF_ENABLED = 0x0000, MF_BYCOMMAND = 0x0000, MF_GRAYED = 0x0001,
                  MF_DISABLED = 0x0002, MF_CHECKED = 0x0008, MF_POPUP = 0x0010,
                  MF_BYPOSITION = 0x0400, MF_SEPARATOR = 0x0800, MF_HELP = 0x4000;
constexpr unsigned TPM_LEFTALIGN = 0x0000, TPM_LEFTBUTTON = 0x0000, TPM_RIGHTBUTTON = 0x0002;
HMENU createMenu();       // a menu bar
HMENU createPopupMenu();  // a pop-up
// For MF_POPUP, item is the pop-up's HMENU cast to an integer.  "&" marks
// the mnemonic, "\t" starts the shortcut text; MF_HELP puts the item at the
// right of a menu bar.
bool appendMenu(HMENU menu, unsigned flags, std::uintptr_t item, const char* text);
int enableMenuItem(HMENU menu, unsigned item, unsigned flags);  // previous MF_GRAYED state, -1 if none
bool checkMenuItem(HMENU menu, unsigned item, unsigned flags);
HMENU getSubMenu(HMENU menu, int position);
int getMenuItemCount(HMENU menu);
unsigned getMenuState(HMENU menu, unsigned item, unsigned flags);
void destroyMenu(HMENU menu);
bool setMenu(HWND hwnd, HMENU menu);
HMENU getMenu(HWND hwnd);
void drawMenuBar(HWND hwnd);
// Shows the pop-up at (x, y) in screen coordinates and tracks it; the owner
// gets WM_INITMENU first and the chosen command as a posted WM_COMMAND.
bool trackPopupMenu(HMENU menu, unsigned flags, int x, int y, HWND owner);
// Tests: with a hook set, trackPopupMenu shows the menu even headless and,
// once it is up, calls the hook, which acts on it as the user would
// (userChoosePopupItem); a menu the hook leaves open is closed without a
// choice.  nullptr: the menu is the user's alone.
using PopupMenuHook = void (*)(HMENU menu);
void setPopupMenuHook(PopupMenuHook hook);

constexpr unsigned char FVIRTKEY = 0x01, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10;
struct Accelerator {
    unsigned char flags = FVIRTKEY;
    int key = 0;  // virtual key with FVIRTKEY, else a character
    int command = 0;
};
HACCEL createAcceleratorTable(const Accelerator* entries, int count);
void destroyAcceleratorTable(HACCEL table);  // not for tables of loadAccelerators
HACCEL loadAccelerators(const char* name);  // accelerator resource
// When msg is a key that the table maps to a command, sends WM_COMMAND
// (notification 1) to hwnd and returns true.
bool translateAccelerator(HWND hwnd, HACCEL table, const Msg& msg);

// ---------------------------------------------------------------- clipboard

// Plain text only.  openClipboard fails when the host has no clipboard.
bool openClipboard(HWND owner);
void closeClipboard();
void emptyClipboard();
bool setClipboardText(const char* text);
// The clipboard's text, valid until the clipboard is closed; nullptr when
// it holds none.
const char* getClipboardText();
bool isClipboardTextAvailable();

// ---------------------------------------------------------------- message boxes

constexpr unsigned MB_OK = 0x00, MB_OKCANCEL = 0x01, MB_YESNOCANCEL = 0x03, MB_YESNO = 0x04,
                  MB_ICONHAND = 0x10, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20,
                  MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30, MB_ICONASTERISK = 0x40,
                  MB_ICONINFORMATION = 0x40, MB_SYSTEMMODAL = 0x1000;
enum { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };
// caption nullptr: no caption.
int messageBox(HWND owner, const char* text, const char* caption, unsigned type);
void messageBeep(unsigned type);
// Answers message boxes instead of showing them (tests): the hook gets the
// text, caption and type and returns the button.  nullptr restores boxes.
using MessageBoxHook = int (*)(const char* text, const char* caption, unsigned type);
void setMessageBoxHook(MessageBoxHook hook);

// ---------------------------------------------------------------- dialogs

// A dialog description: positions and sizes in dialog units (a quarter of
// the dialog font's average character width, an eighth of its height).
// Control classes: "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX".
constexpr std::uint32_t BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_CHECKBOX = 0x2, BS_AUTOCHECKBOX = 0x3,
    BS_RADIOBUTTON = 0x4, BS_AUTORADIOBUTTON = 0x9, BS_GROUPBOX = 0x7,
    ES_LEFT = 0x0, ES_MULTILINE = 0x4, ES_AUTOHSCROLL = 0x80, ES_READONLY = 0x800,
    SS_LEFT = 0x0, SS_CENTER = 0x1, SS_RIGHT = 0x2, SS_ICON = 0x3,  // SS_ICON: the text names an icon resource
    SS_BLACKFRAME = 0x7, SS_GRAYFRAME = 0x8, SS_WHITEFRAME = 0x9,   // a frame round an area, no text
    LBS_NOTIFY = 0x1, LBS_SORT = 0x2, CBS_DROPDOWNLIST = 0x3;
struct DialogItem {
    const char* className = nullptr;
    const char* text = nullptr;
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::uint32_t style = 0;
};
struct DialogTemplate {
    const char* title = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    const char* fontName = nullptr;
    int pointSize = 8;
    const DialogItem* items = nullptr;
    int itemCount = 0;
};
// Control messages and notifications.  WM_GETFONT answers the font a
// control is drawn in, for measuring its texts (do not delete it).
enum : unsigned {
    BM_GETCHECK = 0x00F0, BM_SETCHECK = 0x00F1,
    EM_LIMITTEXT = 0x00C5,
    LB_ADDSTRING = 0x0180, LB_DELETESTRING = 0x0182, LB_RESETCONTENT = 0x0184, LB_SETCURSEL = 0x0186, LB_GETCURSEL = 0x0188,
    LB_GETTEXT = 0x0189, LB_GETTEXTLEN = 0x018A, LB_GETCOUNT = 0x018B,
    CB_ADDSTRING = 0x0143, CB_GETCURSEL = 0x0147, CB_GETLBTEXT = 0x0148, CB_RESETCONTENT = 0x014B,
    CB_SETCURSEL = 0x014E,
};
enum { BN_CLICKED = 0, LBN_SELCHANGE = 1, LBN_DBLCLK = 2, CBN_SELCHANGE = 1, EN_CHANGE = 0x0300 };
constexpr LRESULT LB_ERR = -1;

// Runs the dialog modally: WM_INITDIALOG (lParam = initParam) first, then
// WM_COMMAND for the controls; Enter is IDOK and Escape IDCANCEL.  Returns
// the value given to endDialog, -1 when the dialog cannot be made.  When it
// closes, the owner gets the activation and focus back.
int dialogBox(const DialogTemplate& dialog, HWND owner, DLGPROC proc, LPARAM initParam);
void endDialog(HWND dialog, int result);
HWND getDlgItem(HWND dialog, int id);
LRESULT sendDlgItemMessage(HWND dialog, int id, unsigned message, WPARAM wParam, LPARAM lParam);
void setDlgItemText(HWND dialog, int id, const char* text);
int getDlgItemText(HWND dialog, int id, char* buffer, int size);
void checkDlgButton(HWND dialog, int id, bool checked);
bool isDlgButtonChecked(HWND dialog, int id);

// ---------------------------------------------------------------- list boxes drawn by their owner

// A dialog's "LISTBOX" item with LBS_OWNERDRAWFIXED is drawn by the dialog
// procedure, one line at a time, through WM_DRAWITEM:
//  - Before WM_INITDIALOG the dialog gets WM_MEASUREITEM (wParam the
//    control id, lParam a MeasureItemStruct whose itemHeight holds the
//    font's height); the itemHeight it leaves there is every line's height.
//  - Each line is drawn into the list's own client picture (getPixel reads
//    it back) with rcItem in the list's client coordinates, the device
//    context clipped to rcItem and holding the list's font.  Nothing is
//    drawn for an empty list.
//  - Without LBS_HASSTRINGS a line has no text: LB_ADDSTRING's lParam is
//    the item data, LB_GETTEXT copies the item data (one LPARAM) into the
//    buffer, and LBS_SORT orders the lines by WM_COMPAREITEM (lParam a
//    CompareItemStruct, in whose result the owner answers -1, 0 or 1 for
//    the first item against the second; a new line goes after those it is
//    not less than).
//  - LBS_MULTICOLUMN lays the lines out in columns of LB_SETCOLUMNWIDTH
//    pixels, filled from the top, scrolling sideways.
// LB_SETITEMDATA, LB_GETITEMDATA, LB_FINDSTRING, LB_GETITEMRECT and
// WM_SETREDRAW work on every list box.
constexpr std::uint32_t LBS_OWNERDRAWFIXED = 0x10, LBS_HASSTRINGS = 0x40, LBS_MULTICOLUMN = 0x200;
enum : unsigned {
    WM_SETREDRAW = 0x000B, WM_DRAWITEM = 0x002B, WM_MEASUREITEM = 0x002C, WM_COMPAREITEM = 0x0039,
    LB_INSERTSTRING = 0x0181, LB_FINDSTRING = 0x018F, LB_GETTOPINDEX = 0x018E, LB_SETCOLUMNWIDTH = 0x0195,
    LB_GETITEMRECT = 0x0198, LB_GETITEMDATA = 0x0199, LB_SETITEMDATA = 0x019A, LB_SETITEMHEIGHT = 0x01A0,
    LB_GETITEMHEIGHT = 0x01A1,
};
enum { ODT_LISTBOX = 2 };
enum { ODA_DRAWENTIRE = 1, ODA_SELECT = 2, ODA_FOCUS = 4 };
enum { ODS_SELECTED = 0x01, ODS_FOCUS = 0x10 };
struct DrawItemStruct {
    unsigned ctlType = ODT_LISTBOX;
    int ctlId = 0;
    int itemId = -1;
    unsigned itemAction = ODA_DRAWENTIRE;
    unsigned itemState = 0;  // ODS_ flags
    HWND hwndItem = nullptr;
    HDC hdc = nullptr;
    Rect rcItem;
    LPARAM itemData = 0;
};
struct MeasureItemStruct {
    unsigned ctlType = ODT_LISTBOX;
    int ctlId = 0;
    int itemId = 0;
    int itemWidth = 0, itemHeight = 0;
    LPARAM itemData = 0;
};
struct CompareItemStruct {
    unsigned ctlType = ODT_LISTBOX;
    int ctlId = 0;
    HWND hwndItem = nullptr;
    int itemId1 = -1;
    LPARAM itemData1 = 0;
    int itemId2 = -1;
    LPARAM itemData2 = 0;
    int result = 0;  // the owner's answer: -1, 0 or 1
};

// The colours the host's controls are drawn in.
enum { COLOR_WINDOW = 5, COLOR_WINDOWTEXT = 8, COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15,
       COLOR_BTNTEXT = 18 };
COLORREF getSysColor(int index);
// The dotted rectangle of the line that has the keyboard focus; drawing it
// twice removes it.
void drawFocusRect(HDC hdc, const Rect* rect);
// A bitmap's pixels row by row, 0x00RRGGBB each (createBitmap's format);
// pixels holds width x height values.  False for no bitmap.
bool getBitmapBits(HBITMAP bitmap, std::uint32_t* pixels);

// The file-open dialog.  filter: pairs of NUL-terminated texts (description,
// patterns separated by ';'), ended by an empty text.  Returns false when
// cancelled.
struct OpenFileName {
    HWND owner = nullptr;
    const char* filter = nullptr;
    char* file = nullptr;  // in: initial name, out: the chosen path
    int fileSize = 0;
    const char* initialDir = nullptr;
    const char* title = nullptr;
    // While the hook runs: the filters as the dialog shows them, ";;"
    // between them.
    const char* shownFilters = nullptr;
};
bool getOpenFileName(OpenFileName* ofn);
// Answers file-open dialogs instead of showing them (tests): the hook fills
// ofn->file and returns what the dialog would.  nullptr restores dialogs.
using OpenFileHook = bool (*)(OpenFileName* ofn);
void setOpenFileHook(OpenFileHook hook);

// ---------------------------------------------------------------- resources

// Tarn's resources are compiled into the program and registered at
// start-up by the code that owns them.
void registerString(int id, const char* text);
int loadString(int id, char* buffer, int size);  // characters copied, 0 when there is none
void registerBitmap(const char* name, HBITMAP bitmap);
HBITMAP loadBitmap(const char* name);  // the registered bitmap itself; do not delete it
void registerCursor(const char* name, HBITMAP picture, HBITMAP mask, int hotX, int hotY);
void registerIcon(const char* name, HBITMAP picture);
void registerMenu(const char* name, HMENU (*build)());
HMENU loadMenu(const char* name);  // a new menu built by the registered builder
void registerAccelerators(const char* name, const Accelerator* entries, int count);
void registerDialog(const char* name, const DialogTemplate* dialog);
const DialogTemplate* findDialog(const char* name);

}  // namespace platform
