// The class hierarchy window: every class defined when it opens, drawn as
// a box with its name and joined by lines to its superclasses, laid out as
// a forest from the superclasses on the left to their subclasses on the
// right.  The boxes can be dragged about and the picture scrolled; there is
// at most one such window.
//
// The picture is a snapshot.  Each node keeps the name and the
// superclasses of its class as they were when it was placed, so that the
// window draws without reading the tables again: a reload while it is open
// may have rolled them back and reused the class's entry.
#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "gui/browser_resources.h"
#include "gui/browsers.h"
#include "storage/storage.h"

namespace gui {

using namespace platform;
using storage::Class;

namespace {

constexpr const char* APPLICATION_TITLE = "Tarn";
constexpr const char* CLASSES_WINDOW_CLASS = "TarnClassesWindow";
constexpr const char* CAPTION = "Class Hierarchy";
constexpr std::uint32_t STYLE = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_HSCROLL | WS_VSCROLL;
constexpr COLORREF BOX_COLOUR = rgb(0, 0, 190);
constexpr int FIRST_ROW = 20, FIRST_COLUMN = 10;
constexpr int COLUMN_GAP = 50;    // from a box's name to its subclasses' column
constexpr int ROW_GAP = 35;       // between the last row of one subtree and the next
constexpr int OWNER_OFFSET = 50;  // a first window opens this far right of and below its owner
constexpr int FIT_MARGIN = 10;
constexpr int SCROLL_STEP = 5;
constexpr int MIN_TRACK = 50, MAX_WIDTH = 600, MAX_HEIGHT = 500;
constexpr int BOX_X = 4, BOX_Y = 2;  // a box around its name
constexpr int DRAG_LOW = 5, DRAG_HIGH = 10;  // a dragged name stays this far inside the client area

// One class placed: the rectangle of its name in client coordinates (moved
// with the scroll origin), its class, and what the picture needs of it.
struct HierarchyNode {
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    Class cls = storage::NIL;
    std::string name;
    std::vector<int> supers;  // the nodes of its direct superclasses
};

struct State {
    HWND window = nullptr;
    HierarchyNode* nodes = nullptr;  // room for one node per class
    int capacity = 0;
    int placed = 0;
    int dragged = -1;                // the node being dragged
    Point position;                  // the window's top-left corner on the screen
    Point origin;                    // scroll origin, both at most 0
    int clientWidth = 0, clientHeight = 0;
    int totalWidth = 0, totalHeight = 0;
    HCURSOR dragCursor = nullptr;
    bool dragCursorShown = false;
    bool sizing = false;             // WM_SIZE is being handled
    HFONT font = nullptr;            // the box font, made once
};
State state;

HFONT boxFont() {
    if (!state.font) {
        LogFont lf;
        lf.height = 15;
        lf.width = 7;
        lf.weight = FW_BOLD;
        lf.pitchAndFamily = FIXED_PITCH | FF_MODERN;
        lf.faceName = "Arial New";
        state.font = createFont(lf);
    }
    return state.font;
}

int middleOf(const HierarchyNode& n) { return n.top + (n.bottom - n.top) / 2; }

// ---------------------------------------------------------------- layout

bool hasSuperclass(Class d, Class c) {
    for (storage::Cell ss = storage::cclass(d).supers; storage::isPair(ss); ss = storage::snd(ss))
        if (storage::fst(ss) == c) return true;
    return false;
}

struct Layout {
    HDC hdc;
    Class end;                       // one past the last class placed
    std::vector<int> nodeOf;         // by class, -1 until placed
    bool isPlaced(Class c) const { return nodeOf[static_cast<size_t>(c - storage::CLASS_BASE)] >= 0; }
};

// Places class c with its name's top-left corner at (x, y) and its
// subclasses not yet placed in the column to its right, each subtree under
// the one before; c then moves down to the middle of its subclasses.
// Returns the top of the last box placed under c (y when it has none).
int placeClass(Layout& layout, Class c, int x, int y) {
    if (state.placed >= state.capacity) return y;
    const int k = state.placed++;
    layout.nodeOf[static_cast<size_t>(c - storage::CLASS_BASE)] = k;
    HierarchyNode& node = state.nodes[k];
    node.cls = c;
    node.name = storage::textString(storage::cclass(c).text);
    const Size extent = getTextExtent(layout.hdc, node.name.data(), static_cast<int>(node.name.size()));
    node.left = static_cast<std::int16_t>(x);
    node.top = static_cast<std::int16_t>(y);
    node.right = static_cast<std::int16_t>(x + extent.cx);
    node.bottom = static_cast<std::int16_t>(y + extent.cy);
    const int column = node.right + COLUMN_GAP;
    int last = y;
    bool first = true;
    for (Class d = storage::CLASS_BASE; d < layout.end; ++d) {
        if (layout.isPlaced(d) || !hasSuperclass(d, c)) continue;
        last = placeClass(layout, d, column, first ? y : last + ROW_GAP);
        first = false;
    }
    const int down = (last - y) / 2;
    node.top = static_cast<std::int16_t>(node.top + down);
    node.bottom = static_cast<std::int16_t>(node.bottom + down);
    return last;
}

// Every class without superclasses starts a tree, in table order; then
// every class still not placed (one caught in a cycle) starts one too.
void layOut(HWND hwnd) {
    Layout layout{getDC(hwnd), static_cast<Class>(storage::CLASS_BASE + state.capacity),
                  std::vector<int>(static_cast<size_t>(state.capacity), -1)};
    HFONT old = selectFont(layout.hdc, boxFont());
    int y = FIRST_ROW;
    for (int pass = 0; pass < 2; ++pass)
        for (Class c = storage::CLASS_BASE; c < layout.end; ++c) {
            if (layout.isPlaced(c) || (pass == 0 && storage::cclass(c).supers != storage::NIL)) continue;
            y = placeClass(layout, c, FIRST_COLUMN, y) + ROW_GAP;
        }
    selectFont(layout.hdc, old);
    releaseDC(hwnd, layout.hdc);
    for (int k = 0; k < state.placed; ++k) {
        HierarchyNode& node = state.nodes[k];
        for (storage::Cell ss = storage::cclass(node.cls).supers; storage::isPair(ss); ss = storage::snd(ss)) {
            const Class s = storage::fst(ss);
            if (s >= storage::CLASS_BASE && s < layout.end && layout.isPlaced(s))
                node.supers.push_back(layout.nodeOf[static_cast<size_t>(s - storage::CLASS_BASE)]);
        }
    }
}

// The window just big enough for the picture (within its limits), at the
// position it was last seen at.
void fit(HWND hwnd) {
    int right = 0, bottom = 0;
    for (int k = 0; k < state.placed; ++k) {
        right = std::max<int>(right, state.nodes[k].right);
        bottom = std::max<int>(bottom, state.nodes[k].bottom);
    }
    state.totalWidth = 2 * getSystemMetrics(SM_CXFRAME) + right;
    state.totalHeight = 2 * getSystemMetrics(SM_CYFRAME) + bottom + getSystemMetrics(SM_CYCAPTION);
    moveWindow(hwnd, state.position.x, state.position.y,
               getSystemMetrics(SM_CXVSCROLL) + state.totalWidth + FIT_MARGIN,
               getSystemMetrics(SM_CYHSCROLL) + state.totalHeight + FIT_MARGIN, true);
}

// ---------------------------------------------------------------- scrolling

// A bar reaches the whole picture, unless the picture fits and is not
// scrolled (then the bar goes).  Showing or hiding a bar changes the client
// area, so the ranges are set again for the area that results.
void setScrollRanges(HWND hwnd) {
    if (state.sizing) return;
    state.sizing = true;
    for (int round = 0; round < 2; ++round) {
        Rect client;
        getClientRect(hwnd, &client);
        state.clientWidth = client.right;
        state.clientHeight = client.bottom;
        const bool wide = state.clientWidth >= state.totalWidth && state.origin.x == 0;
        const bool tall = state.clientHeight >= state.totalHeight && state.origin.y == 0;
        setScrollRange(hwnd, SB_HORZ, 0, wide ? 0 : state.totalWidth, true);
        setScrollRange(hwnd, SB_VERT, 0, tall ? 0 : state.totalHeight, true);
    }
    Rect client;
    getClientRect(hwnd, &client);
    state.clientWidth = client.right;
    state.clientHeight = client.bottom;
    state.sizing = false;
}

void scrollTo(HWND hwnd, int x, int y) {
    const int newX = std::max(-state.totalWidth, std::min(x, 0));
    const int newY = std::max(-state.totalHeight, std::min(y, 0));
    const int dx = newX - state.origin.x, dy = newY - state.origin.y;
    for (int k = 0; k < state.placed; ++k) {
        HierarchyNode& n = state.nodes[k];
        n.left = static_cast<std::int16_t>(n.left + dx);
        n.right = static_cast<std::int16_t>(n.right + dx);
        n.top = static_cast<std::int16_t>(n.top + dy);
        n.bottom = static_cast<std::int16_t>(n.bottom + dy);
    }
    state.origin = {newX, newY};
    setScrollPos(hwnd, SB_HORZ, -newX, true);
    setScrollPos(hwnd, SB_VERT, -newY, true);
    scrollWindow(hwnd, dx, dy);
    invalidateRect(hwnd, nullptr, true);
    updateWindow(hwnd);
}

void scroll(HWND hwnd, int bar, int code, int thumb) {
    int x = state.origin.x, y = state.origin.y;
    int& along = bar == SB_HORZ ? x : y;
    switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP: along += SCROLL_STEP; break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN: along -= SCROLL_STEP; break;
    case SB_THUMBPOSITION: along = -thumb; break;
    default: return;
    }
    scrollTo(hwnd, x, y);
}

// ---------------------------------------------------------------- painting

void paint(HWND hwnd) {
    PaintStruct ps;
    HDC hdc = beginPaint(hwnd, &ps);
    if (!hdc) return;
    HFONT oldFont = selectFont(hdc, boxFont());
    HPEN pen = createPen(PS_SOLID, 1, BOX_COLOUR);
    HPEN oldPen = selectPen(hdc, pen);
    setTextColor(hdc, BOX_COLOUR);
    // The lines would trail behind a box being dragged: they come back when
    // it is dropped.
    if (state.dragged < 0)
        for (int k = 0; k < state.placed; ++k) {
            const HierarchyNode& c = state.nodes[k];
            for (int s : c.supers) {
                if (s == k) {
                    arc(hdc, c.right - 5, c.bottom - 5, c.right + 15, c.bottom + 20, c.right - 5, c.bottom + BOX_Y,
                        c.right + BOX_X, c.bottom - 5);
                    continue;
                }
                const HierarchyNode& super = state.nodes[s];
                moveTo(hdc, super.right + BOX_X, middleOf(super));
                lineTo(hdc, c.left - BOX_X, middleOf(c));
            }
        }
    for (int k = 0; k < state.placed; ++k) {
        const HierarchyNode& n = state.nodes[k];
        rectangle(hdc, n.left - BOX_X, n.top - BOX_Y, n.right + BOX_X, n.bottom + BOX_Y);
        moveTo(hdc, n.right + BOX_X, n.top);
        lineTo(hdc, n.right + BOX_X, n.bottom + BOX_Y);
        lineTo(hdc, n.left - 2, n.bottom + BOX_Y);
        textOut(hdc, n.left, n.top, n.name.data(), static_cast<int>(n.name.size()));
    }
    selectPen(hdc, oldPen);
    deletePen(pen);
    selectFont(hdc, oldFont);
    endPaint(hwnd, &ps);
}

// ---------------------------------------------------------------- dragging

void showDragCursor(bool on) {
    if (on) {
        setCursor(state.dragCursor);
    } else if (state.dragCursorShown) {
        setCursor(nullptr);  // back to the arrow every window shows
    }
    state.dragCursorShown = on && state.dragCursor;
}

void startDrag(HWND hwnd, int x, int y) {
    for (int k = 0; k < state.placed; ++k) {
        const HierarchyNode& n = state.nodes[k];
        if (n.left - BOX_X < x && x < n.right + BOX_X && n.top - BOX_Y < y && y < n.bottom + BOX_Y) {
            state.dragged = k;
            showDragCursor(true);
            invalidateRect(hwnd, nullptr, true);
            setCapture(hwnd);
            return;
        }
    }
}

// The name's rectangle with room for its box and shadow.
Rect aroundNode(const HierarchyNode& n) {
    return {n.left - 5, n.top - 3, n.right + 5, n.bottom + 3};
}

void drag(HWND hwnd, int x, int y) {
    if (state.dragged < 0) {
        showDragCursor(false);
        return;
    }
    showDragCursor(true);
    x = std::max(DRAG_LOW, std::min(x, state.clientWidth - DRAG_HIGH));
    y = std::max(DRAG_LOW, std::min(y, state.clientHeight - DRAG_HIGH));
    HierarchyNode& n = state.nodes[state.dragged];
    Rect before = aroundNode(n);
    invalidateRect(hwnd, &before, false);
    const int width = n.right - n.left, height = n.bottom - n.top;
    n.left = static_cast<std::int16_t>(x);
    n.top = static_cast<std::int16_t>(y);
    n.right = static_cast<std::int16_t>(x + width);
    n.bottom = static_cast<std::int16_t>(y + height);
    Rect after = aroundNode(n);
    invalidateRect(hwnd, &after, true);
    updateWindow(hwnd);
}

void drop(HWND hwnd) {
    if (state.dragged < 0) return;
    releaseCapture();
    state.dragged = -1;
    showDragCursor(false);
    invalidateRect(hwnd, nullptr, true);
    updateWindow(hwnd);
    fit(hwnd);
}

// ---------------------------------------------------------------- the window

void create(HWND hwnd) {
    state.window = hwnd;
    state.dragCursor = loadCursor(MOVE_CLASS_CURSOR);
    state.dragged = -1;
    state.origin = {0, 0};
    Rect r;
    getWindowRect(hwnd, &r);
    state.position = {r.left, r.top};
    state.capacity = storage::classHwm() - storage::CLASS_BASE;
    state.placed = 0;
    state.nodes = new (std::nothrow) HierarchyNode[static_cast<size_t>(std::max(state.capacity, 1))];
    if (!state.nodes) {
        state.capacity = 0;
        messageBox(hwnd, "Out of memory: create nodes list", nullptr, MB_OK | MB_ICONWARNING);
    } else {
        layOut(hwnd);
    }
    setScrollPos(hwnd, SB_HORZ, 0, true);
    setScrollPos(hwnd, SB_VERT, 0, true);
    fit(hwnd);
}

void destroy() {
    delete[] state.nodes;
    state.nodes = nullptr;
    state.capacity = state.placed = 0;
    if (state.dragged >= 0) releaseCapture();
    state.dragged = -1;
    showDragCursor(false);
    state.window = nullptr;
}

LRESULT CLASSESWNDPROC(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: create(hwnd); return 0;
    case WM_DESTROY: destroy(); return 0;
    case WM_MOVE: {
        // The window's own corner, as the host places its frame: worked out
        // from the client origin and the frame metrics it would be off by
        // the host's frame, and each refit after a drop would move the
        // window a little further.
        Rect r;
        getWindowRect(hwnd, &r);
        state.position = {r.left, r.top};
        return 0;
    }
    case WM_SIZE: setScrollRanges(hwnd); return 0;
    case WM_PAINT: paint(hwnd); return 0;
    case WM_GETMINMAXINFO: {
        auto* mmi = reinterpret_cast<MinMaxInfo*>(lParam);
        mmi->minTrackSize = {MIN_TRACK, MIN_TRACK};
        mmi->maxSize = {MAX_WIDTH, MAX_HEIGHT};
        mmi->maxTrackSize = {MAX_WIDTH, MAX_HEIGHT};
        return 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        scroll(hwnd, message == WM_HSCROLL ? SB_HORZ : SB_VERT, lowWord(wParam), highWord(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        startDrag(hwnd, lowSigned(static_cast<std::uintptr_t>(lParam)), highSigned(static_cast<std::uintptr_t>(lParam)));
        return 0;
    case WM_MOUSEMOVE:
        drag(hwnd, lowSigned(static_cast<std::uintptr_t>(lParam)), highSigned(static_cast<std::uintptr_t>(lParam)));
        return 0;
    case WM_LBUTTONUP: drop(hwnd); return 0;
    default: return defWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

bool registerClassesWindow() {
    static bool registered = false;
    if (registered) return true;
    WindowClass wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.proc = CLASSESWNDPROC;
    wc.background = stockBrush(LTGRAY_BRUSH);
    wc.className = CLASSES_WINDOW_CLASS;
    registered = registerClass(wc);
    return registered;
}

// Opens the window afresh where the old one was, or a little right of and
// below the owner; its picture shows the classes defined now.
void showClassHierarchy(HWND owner) {
    registerBrowserResources();
    if (!isWindow(owner)) owner = nullptr;
    Rect r;
    if (isWindow(state.window)) {
        getWindowRect(state.window, &r);
        destroyWindow(state.window);
    } else if (owner) {
        getWindowRect(owner, &r);
        r.left += OWNER_OFFSET;
        r.top += OWNER_OFFSET;
    } else {
        r = {OWNER_OFFSET, OWNER_OFFSET, 0, 0};
    }
    HWND hwnd = registerClassesWindow()
                    ? createWindow(CLASSES_WINDOW_CLASS, CAPTION, STYLE, r.left, r.top, 0, 0, owner, nullptr, 0)
                    : nullptr;
    if (!hwnd) {
        messageBox(owner, "Error creating window", APPLICATION_TITLE, MB_OK | MB_ICONWARNING);
        return;
    }
    fit(hwnd);
    showWindow(hwnd, SW_SHOWNORMAL);
    updateWindow(hwnd);
    setFocus(hwnd);
}

HWND classHierarchyWindow() { return isWindow(state.window) ? state.window : nullptr; }

std::vector<HierarchyBox> classHierarchyBoxes() {
    std::vector<HierarchyBox> boxes;
    if (!classHierarchyWindow()) return boxes;
    for (int k = 0; k < state.placed; ++k) {
        const HierarchyNode& n = state.nodes[k];
        boxes.push_back({n.name, {n.left, n.top, n.right, n.bottom}});
    }
    return boxes;
}

}  // namespace gui
