// Window classes, windows, the message queue and the translation of Qt's
// input into messages.
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_set>

#include "platform/internal.h"

// In a build with LeakSanitizer: fontconfig, which Qt's fonts run on, keeps
// its parsed configuration and caches for the life of the process (nobody
// calls FcFini), so they are still held at the exit and are no leak of ours.
// Defined here, in a file every program with windows links, so that the
// sanitizer finds it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace platform {

namespace {

constexpr int DEFAULT_WIDTH = 640;
constexpr int DEFAULT_HEIGHT = 480;
constexpr const char* WINDOW_PROPERTY = "tarnWindow";
constexpr quint32 X11_BREAK_KEYSYM = 0xff6b;  // XK_Break

// All the state the windows share. A window is entered in live and order before its WM_CREATE and
// leaves both in destroyWindow, after its WM_DESTROY. The timers belong to the windows' client
// widgets, so the map merely finds them. modalDepth above 0 switches the message filter off, and
// menuDepth above 0 holds back focus messages.
struct State {
    QApplication* app = nullptr;
    bool headless = false;
    std::map<std::string, std::unique_ptr<WindowClassRecord>> classes;
    std::unordered_set<HWND> live;
    std::vector<HWND> order;  // live windows in creation order (children after parents)
    std::exception_ptr pending;
    MessageFilter filter = nullptr;
    int modalDepth = 0;
    HWND capture = nullptr;
    Point pointer;            // last known pointer position, screen coordinates
    bool keyDown[256] = {};
    std::map<std::pair<HWND, int>, QTimer*> timers;
    QEvent::Type postedType = QEvent::None;
    HWND toldFocus = nullptr;  // the window last told it has the focus, until told it lost it
    int menuDepth = 0;         // pop-up menus being tracked
    WindowHook topLevelClose = nullptr;
};
State state;

// A message posted to a window travels as this event to its client widget.
class PostedMessage : public QEvent {
public:
    // Takes its event type from state, so initialise must have registered that type before the
    // first message is posted.
    PostedMessage(unsigned m, WPARAM w, LPARAM l) : QEvent(state.postedType), message(m), wParam(w), lParam(l) {}
    unsigned message;
    WPARAM wParam;
    LPARAM lParam;
};

std::string lowerCase(const char* s) {
    std::string r = s ? s : "";
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// The handle is stored as an integer, so the property can outlast the window. Readers have to
// check it with isWindow.
void attach(QWidget* widget, HWND w) { widget->setProperty(WINDOW_PROPERTY, QVariant::fromValue(reinterpret_cast<qulonglong>(w))); }

int scrollBarExtent() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

// ---------------------------------------------------------------- keys

// The virtual-key code of a Qt key, and whether it is one of the grey
// (extended) keys.  0 for keys the window code has no name for.
int virtualKeyOf(const QKeyEvent* e, bool* extended) {
    const bool keypad = (e->modifiers() & Qt::KeypadModifier) != 0;
    *extended = false;
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return VK_F1 + (k - Qt::Key_F1);
    auto grey = [&](int vk) {
        *extended = !keypad;
        return vk;
    };
    switch (k) {
    case Qt::Key_Left: return grey(VK_LEFT);
    case Qt::Key_Right: return grey(VK_RIGHT);
    case Qt::Key_Up: return grey(VK_UP);
    case Qt::Key_Down: return grey(VK_DOWN);
    case Qt::Key_Home: return grey(VK_HOME);
    case Qt::Key_End: return grey(VK_END);
    case Qt::Key_PageUp: return grey(VK_PRIOR);
    case Qt::Key_PageDown: return grey(VK_NEXT);
    case Qt::Key_Insert: return grey(VK_INSERT);
    case Qt::Key_Delete: return grey(VK_DELETE);
    case Qt::Key_Return: return VK_RETURN;
    case Qt::Key_Enter: *extended = true; return VK_RETURN;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    // Ctrl+Break, in each form the hosts give it: the cancel key, Pause
    // with Ctrl held, and X11's Break keysym, for which Qt has no key and
    // gives only the keysym (with Ctrl or, on keyboards with a Break key of
    // its own, without).
    case Qt::Key_Cancel: *extended = true; return VK_CANCEL;
    case Qt::Key_Pause:
        if (e->modifiers() & Qt::ControlModifier) {
            *extended = true;
            return VK_CANCEL;
        }
        return VK_PAUSE;
    case 0:
        if (e->nativeVirtualKey() == X11_BREAK_KEYSYM) {
            *extended = true;
            return VK_CANCEL;
        }
        break;
    default: break;
    }
    const QString t = e->text();
    if (t.size() == 1 && t[0].unicode() < 128) {
        int c = t[0].toUpper().unicode();
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    }
    return 0;
}

// The character a key makes by itself when the host gives it no text (or
// only a NUL, as some hosts do for Return, Escape, Insert and Ctrl
// combinations), as the classic keyboard translation makes it; 0 for none.
int characterOfKey(int vk, Qt::KeyboardModifiers modifiers) {
    switch (vk) {
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 27;
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    default: break;
    }
    // Ctrl with a letter gives the control codes 1 to 26, so Ctrl+C gives 'C' - 'A' + 1 = 3. With
    // Alt held as well there is no character, since many keyboards report AltGr as Ctrl+Alt.
    if (vk >= 'A' && vk <= 'Z' && (modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier))
        return vk - 'A' + 1;
    return 0;
}

// A character of a key's text in the ANSI character set; 0 when the set has
// no such character or it is none to type (NUL, DEL).
int ansiOfKeyText(QChar ch) {
    const unsigned u = ch.unicode();
    if (u == 0 || u == 0x7f) return 0;
    if (u <= 0xff) return static_cast<int>(u);
    const std::string a = qtToAnsi(QString(ch));
    // A real question mark has already returned above as 0x3f, so a '?' coming out of the
    // conversion can just be the substitute for a character the set lacks.
    return a.size() == 1 && a[0] != '?' ? static_cast<unsigned char>(a[0]) : 0;
}

// Alt with a key (or alone) and without Ctrl, in a window whose top-level
// window has a menu bar.  Ctrl+Alt is left alone: on many layouts it is
// AltGr, which types characters.
bool isMenuKey(const QKeyEvent* e, HWND w) {
    const Qt::KeyboardModifiers held = e->modifiers() & ~Qt::KeypadModifier;
    if (!(held & Qt::AltModifier) || (held & Qt::ControlModifier)) return false;
    HWND top = w;
    while (top->parent) top = top->parent;
    return top->menuBar != nullptr && top->menuBar->isVisible();
}

// Builds the lParam of a key message: a repeat count of 1 in the low bits, and bit 30 set when the
// key was already down. An ordinary first press gives 1, its auto-repeat 0x40000001.
LPARAM keyData(bool extended, bool repeat) {
    LPARAM data = 1;
    if (extended) data |= KF_EXTENDED;
    if (repeat) data |= LPARAM(1) << 30;
    return data;
}

// ---------------------------------------------------------------- windows

void setScrollBarShown(HWND w, int which, bool shown);

// An owned window stays above its owner's top-level window and, like a
// window the classic system lets its owner's modal dialog open, takes input
// while that dialog runs: the host counts it as belonging to the owner.
// Done as the window is first shown: its host window is made then, after it
// has been put where it belongs, and so the window manager places its frame
// there (a host window made earlier takes the position for its inside, and
// the frame would go as far up and left as it is thick).
void keepAboveOwner(HWND w) {
    const QVariant v = w->frame->property("tarnOwner");
    HWND top = v.isValid() ? reinterpret_cast<HWND>(v.toULongLong()) : nullptr;
    if (!isWindow(top)) return;
    while (top->parent) top = top->parent;
    top->frame->winId();
    w->frame->winId();
    if (QWindow* handle = w->frame->windowHandle()) handle->setTransientParent(top->frame->windowHandle());
}

}  // namespace

// ---------------------------------------------------------------- start-up

void initialise(int& argc, char** argv) {
    // A second call does nothing. Qt keeps references to argc and argv, so both must stay valid as
    // long as the application object.
    if (state.app) return;
    state.app = new QApplication(argc, argv);
    const QString name = QGuiApplication::platformName();
    state.headless = name == "offscreen" || name == "minimal";
    // Reserves the event type by which ClientWidget::event recognises a posted message.
    state.postedType = static_cast<QEvent::Type>(QEvent::registerEventType());
    // Closing the last window must not end Qt's loop by itself, because closing is left to the
    // window procedures.
    QApplication::setQuitOnLastWindowClosed(false);
}

bool isHeadless() { return state.headless; }

// The first exception wins: later ones are dropped until rethrowPendingException has taken it.
void keepException(std::exception_ptr e) {
    if (!state.pending) state.pending = e;
}

void rethrowPendingException() {
    if (!state.pending) return;
    std::exception_ptr e = state.pending;
    // Cleared before the throw, so the same exception is not thrown again by the next call.
    state.pending = nullptr;
    std::rethrow_exception(e);
}

bool hasPendingException() { return static_cast<bool>(state.pending); }

int modalDepth() { return state.modalDepth; }
// Calls must pair up with leaveModal. While the count is above 0, messages go to their windows
// without passing the filter.
void enterModal() { ++state.modalDepth; }
void leaveModal() { --state.modalDepth; }

// ---------------------------------------------------------------- message loop

void pumpMessages() {
    if (state.app) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void waitMessage() {
    // Unlike pumpMessages this blocks until there is an event to handle.
    if (state.app) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void setMessageFilter(MessageFilter filter) { state.filter = filter; }

LRESULT sendMessage(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    // isWindow is false once destruction has begun, so a message sent to a window on its way out
    // gets 0 and does not reach the procedure.
    if (!isWindow(hwnd) || !hwnd->proc) return 0;
    return hwnd->proc(hwnd, message, wParam, lParam);
}

bool postMessage(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    if (!isWindow(hwnd)) return false;
    // Qt owns the event from here on and deletes it after delivery. If the client widget goes
    // first, Qt drops its pending events with it.
    QCoreApplication::postEvent(hwnd->client, new PostedMessage(message, wParam, lParam));
    return true;
}

// The way from a Qt event handler to a window procedure. It runs inside guarded because an
// exception must not travel through Qt's event code. With filtered set and no modal loop running,
// the filter sees the message first, and a true result means it is used up.
void dispatchFromQt(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam, bool filtered) {
    guarded([&] {
        if (filtered && state.filter && state.modalDepth == 0) {
            Msg msg{hwnd, message, wParam, lParam};
            if (state.filter(msg)) return;
        }
        sendMessage(hwnd, message, wParam, lParam);
    });
}

// Answers for messages a window procedure passes on. The text cases call the functions directly,
// and those do not send these messages back, so there is no recursion. For WM_GETTEXT wParam is
// the buffer size and lParam the buffer.
LRESULT defWindowProc(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE: destroyWindow(hwnd); return 0;
    case WM_PAINT: {
        PaintStruct ps;
        beginPaint(hwnd, &ps);
        endPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETTEXT: setWindowText(hwnd, reinterpret_cast<const char*>(lParam)); return 1;
    case WM_GETTEXT: return getWindowText(hwnd, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(hwnd->title.size());
    default: return 0;
    }
}

// ---------------------------------------------------------------- classes

bool registerClass(const WindowClass& wc) {
    if (!wc.className || !wc.proc) return false;
    std::string key = lowerCase(wc.className);
    // Names are compared without regard to case, and a second registration under the same name is
    // refused, so windows that already point at the record keep a valid class.
    if (state.classes.count(key)) return false;
    auto rec = std::make_unique<WindowClassRecord>();
    rec->wc = wc;
    rec->name = wc.className;
    rec->menuName = wc.menuName ? wc.menuName : "";
    // The caller's strings may be gone later, so the copied class is pointed at the record's own.
    // This has to follow the assignments to name and menuName, which may move their text.
    rec->wc.className = rec->name.c_str();
    rec->wc.menuName = wc.menuName ? rec->menuName.c_str() : nullptr;
    state.classes[key] = std::move(rec);
    return true;
}

// ---------------------------------------------------------------- widgets

FrameWidget::FrameWidget(HWND w, QWidget* parent) : QWidget(parent), window(w) {
    attach(this, w);
}

void FrameWidget::resizeEvent(QResizeEvent*) {
    guarded([&] { layoutWindow(window); });
}

void FrameWidget::moveEvent(QMoveEvent*) {
    guarded([&] {
        if (window->destroyed) return;
        // The position of the client area, not of the frame: with the frame at (100, 50) and a
        // menu bar 20 high, WM_MOVE reports (100, 70).
        QPoint p = window->client->mapTo(window->frame, QPoint(0, 0)) + pos();
        sendMessage(window, WM_MOVE, 0, makeLParam(p.x(), p.y()));
    });
}

void FrameWidget::closeEvent(QCloseEvent* e) {
    // The window procedure decides; the default one destroys the window.
    e->ignore();
    dispatchFromQt(window, WM_CLOSE, 0, 0, false);
}

ClientWidget::ClientWidget(HWND w, QWidget* parent) : QWidget(parent), window(w) {
    attach(this, w);
    // paintEvent covers its whole area with the stored picture, so Qt need not clear the
    // background first, which would flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking Qt reports moves just while a button is held, and WM_MOUSEMOVE would be
    // missing the rest of the time.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

namespace {
// The window's tip for where the pointer rests, or none.
void showToolTip(ClientWidget* client, HWND window, const QHelpEvent* e) {
    ToolTip tip;
    tip.at = {e->pos().x(), e->pos().y()};
    LRESULT answered = 0;
    guarded([&] { answered = sendMessage(window, WM_GETTOOLTIP, 0, reinterpret_cast<LPARAM>(&tip)); });
    tip.text[TOOLTIP_LENGTH] = '\0';
    if (!answered || !tip.text[0]) {
        QToolTip::hideText();
        return;
    }
    const Rect& a = tip.area;
    QToolTip::showText(e->globalPos(), ansiToQt(tip.text, static_cast<int>(std::strlen(tip.text))), client,
                       QRect(a.left, a.top, a.right - a.left, a.bottom - a.top));
}
}  // namespace

bool ClientWidget::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        if (!window->destroyed) showToolTip(this, window, static_cast<QHelpEvent*>(e));
        return true;
    }
    if (e->type() == state.postedType) {
        auto* m = static_cast<PostedMessage*>(e);
        if (!window->destroyed) dispatchFromQt(window, m->message, m->wParam, m->lParam, false);
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        // Tab and Backtab are keys like any other here, not focus moves.
        keyPressEvent(static_cast<QKeyEvent*>(e));
        return true;
    }
    if (e->type() == QEvent::ShortcutOverride) {
        // Keys go to the window procedure before any Qt shortcut, but for
        // the menu keys of a window with a menu bar: Alt+letter opens the
        // menu whose letter is underlined and a lone Alt steps into the bar.
        if (isMenuKey(static_cast<QKeyEvent*>(e), window)) {
            e->ignore();
            return false;
        }
        e->accept();
        return true;
    }
    return QWidget::event(e);
}

void ClientWidget::paintEvent(QPaintEvent* e) {
    guarded([&] {
        // The picture is brought up to date before the painter opens on the widget. Then just the
        // exposed part is copied, one to one, and the caret is drawn last so that the picture does
        // not cover it.
        paintClient(window);
        QPainter p(this);
        p.drawImage(e->rect(), window->picture, e->rect());
        drawCaretOver(window, p);
    });
}

void ClientWidget::keyPressEvent(QKeyEvent* e) {
    bool extended = false;
    int vk = virtualKeyOf(e, &extended);
    const LPARAM data = keyData(extended, e->isAutoRepeat());
    bool swallowed = false;
    if (vk != 0) {
        state.keyDown[vk & 0xff] = true;
        guarded([&] {
            Msg msg{window, WM_KEYDOWN, static_cast<WPARAM>(vk), data};
            if (state.filter && state.modalDepth == 0 && state.filter(msg)) {
                swallowed = true;
                return;
            }
            sendMessage(window, WM_KEYDOWN, static_cast<WPARAM>(vk), data);
        });
    }
    // A menu key types nothing (Qt's menu bar has it, when it has the letter).
    if (swallowed || window->destroyed || vk == VK_DELETE || isMenuKey(e, window)) return;
    // The characters the key produces, in the ANSI character set.  They
    // never carry the extended flag: on a character message that flag would
    // make the keypad's Enter an editing key instead of Enter.
    const LPARAM charData = data & ~KF_EXTENDED;
    bool typed = false;
    for (QChar ch : e->text()) {
        const int c = ansiOfKeyText(ch);
        if (c == 0 || window->destroyed) continue;
        typed = true;
        dispatchFromQt(window, WM_CHAR, static_cast<WPARAM>(c), charData, true);
    }
    if (typed || window->destroyed) return;
    if (const int c = characterOfKey(vk, e->modifiers()))
        dispatchFromQt(window, WM_CHAR, static_cast<WPARAM>(c), charData, true);
}

void ClientWidget::keyReleaseEvent(QKeyEvent* e) {
    bool extended = false;
    int vk = virtualKeyOf(e, &extended);
    if (vk == 0) return;
    state.keyDown[vk & 0xff] = false;
    // Bits 30 and 31 mark a key that was down and is now being released, so an ordinary key gives
    // 0xC0000001.
    dispatchFromQt(window, WM_KEYUP, static_cast<WPARAM>(vk), keyData(extended, false) | (LPARAM(3) << 30), true);
}

// The host's key for a virtual-key code, for keys given as a user's.
int hostKeyOf(int vk) {
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
    if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
    static const std::pair<int, int> keys[] = {
        {VK_LEFT, Qt::Key_Left},     {VK_RIGHT, Qt::Key_Right},  {VK_UP, Qt::Key_Up},
        {VK_DOWN, Qt::Key_Down},     {VK_HOME, Qt::Key_Home},    {VK_END, Qt::Key_End},
        {VK_PRIOR, Qt::Key_PageUp},  {VK_NEXT, Qt::Key_PageDown}, {VK_INSERT, Qt::Key_Insert},
        {VK_DELETE, Qt::Key_Delete}, {VK_RETURN, Qt::Key_Return}, {VK_BACK, Qt::Key_Backspace},
        {VK_TAB, Qt::Key_Tab},       {VK_ESCAPE, Qt::Key_Escape}, {VK_SPACE, Qt::Key_Space},
        {VK_SHIFT, Qt::Key_Shift},   {VK_CONTROL, Qt::Key_Control}, {VK_CANCEL, Qt::Key_Cancel},
        {VK_MENU, Qt::Key_Alt},      {VK_PAUSE, Qt::Key_Pause},
    };
    for (const auto& [virtualKey, key] : keys)
        if (virtualKey == vk) return key;
    return Qt::Key_unknown;
}

// Sends a press and a release through Qt's own event path, so they take the same route as real
// keys. A window with a host control gets them on that control, not on its client widget. text may
// be null, and then length is ignored.
void simulateKeyPress(HWND hwnd, int virtualKey, unsigned hostModifiers, const char* text, int length) {
    if (!isWindow(hwnd)) return;
    const QString t = QString::fromLatin1(text ? text : "", text ? length : 0);
    int key = hostKeyOf(virtualKey);
    if (virtualKey == 0 && !t.isEmpty()) key = t[0].unicode();  // a Latin-1 key is named by its character
    if (virtualKey == VK_RETURN && (hostModifiers & HOST_KEYPAD)) key = Qt::Key_Enter;
    Qt::KeyboardModifiers modifiers;
    if (hostModifiers & HOST_SHIFT) modifiers |= Qt::ShiftModifier;
    if (hostModifiers & HOST_CONTROL) modifiers |= Qt::ControlModifier;
    if (hostModifiers & HOST_KEYPAD) modifiers |= Qt::KeypadModifier;
    QWidget* target = hwnd->control ? hwnd->control : static_cast<QWidget*>(hwnd->client);
    // The press may close the window or delete the control, so the release goes out just when both
    // are still there.
    QPointer<QWidget> alive(target);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, t);
    QApplication::sendEvent(target, &press);
    if (!alive || !isWindow(hwnd)) return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, t);
    QApplication::sendEvent(target, &release);
}

namespace {
// buttons() holds the state after the event, so a WM_LBUTTONUP comes without MK_LBUTTON, while the
// press that began it has the flag.
WPARAM mouseFlags(const QMouseEvent* e) {
    WPARAM f = 0;
    if (e->buttons() & Qt::LeftButton) f |= MK_LBUTTON;
    if (e->buttons() & Qt::RightButton) f |= MK_RBUTTON;
    if (e->modifiers() & Qt::ShiftModifier) f |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}
// Returns the position in client coordinates and, as a side effect, records the screen position
// that getCursorPos reports when headless. The handlers call it before looking at the button, so
// ignored buttons update the pointer too.
LPARAM mousePosition(const QMouseEvent* e) {
    QPoint p = e->position().toPoint();
    QPoint g = e->globalPosition().toPoint();
    state.pointer = {g.x(), g.y()};
    return makeLParam(p.x(), p.y());
}
}  // namespace

void ClientWidget::mousePressEvent(QMouseEvent* e) {
    LPARAM pos = mousePosition(e);
    if (e->button() == Qt::LeftButton) dispatchFromQt(window, WM_LBUTTONDOWN, mouseFlags(e), pos, false);
    if (e->button() == Qt::RightButton) dispatchFromQt(window, WM_RBUTTONDOWN, mouseFlags(e), pos, false);
}

void ClientWidget::mouseReleaseEvent(QMouseEvent* e) {
    LPARAM pos = mousePosition(e);
    if (e->button() == Qt::LeftButton) dispatchFromQt(window, WM_LBUTTONUP, mouseFlags(e), pos, false);
    if (e->button() == Qt::RightButton) dispatchFromQt(window, WM_RBUTTONUP, mouseFlags(e), pos, false);
}

void ClientWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    LPARAM pos = mousePosition(e);
    if (e->button() != Qt::LeftButton) return;
    // Qt sends the second press of a quick pair as a double click and not as a press. A class
    // without CS_DBLCLKS therefore gets it as a plain WM_LBUTTONDOWN, or it would lose every
    // second fast click.
    bool dbl = window->cls && (window->cls->wc.style & CS_DBLCLKS);
    dispatchFromQt(window, dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, mouseFlags(e), pos, false);
}

void ClientWidget::mouseMoveEvent(QMouseEvent* e) {
    dispatchFromQt(window, WM_MOUSEMOVE, mouseFlags(e), mousePosition(e), false);
}

// The focus as the windows see it.  A window gets WM_SETFOCUS and
// WM_KILLFOCUS only for real changes: Qt's focus moves to a menu (and, on
// some platforms, the activation too) while the menu is open, but the
// classic menus leave the keyboard focus where it was, and what depends on
// the focus (the console's selection, which the menu's Copy works on) must
// survive the menu.  So the focus going to a menu, and any change while a
// pop-up is tracked, is not told; and the focus coming to the window that
// is told it has it already is no change.
namespace {
bool toMenu(const QFocusEvent* e) {
    return e->reason() == Qt::PopupFocusReason || e->reason() == Qt::MenuBarFocusReason;
}
}  // namespace

void ClientWidget::focusInEvent(QFocusEvent*) {
    if (state.menuDepth > 0 || state.toldFocus == window) return;
    if (state.toldFocus) {
        HWND old = state.toldFocus;
        // Cleared before the old window is told, so a handler that moves the focus again does not
        // find that window still recorded as the focused one.
        state.toldFocus = nullptr;
        // The platform:: is needed: inside a widget class a bare isWindow would find QWidget's own
        // member function.
        if (platform::isWindow(old)) dispatchFromQt(old, WM_KILLFOCUS, 0, 0, false);
    }
    state.toldFocus = window;
    dispatchFromQt(window, WM_SETFOCUS, 0, 0, false);
}

void ClientWidget::focusOutEvent(QFocusEvent* e) {
    if (toMenu(e) || state.menuDepth > 0 || state.toldFocus != window) return;
    state.toldFocus = nullptr;
    dispatchFromQt(window, WM_KILLFOCUS, 0, 0, false);
}

void beginMenuTracking() { ++state.menuDepth; }

// The menu is gone: the focus goes back to the window that had it, which
// was never told it had lost it.
void endMenuTracking() {
    // Menus can nest. The focus is restored when the outermost one ends, and the test keeps a
    // surplus call from taking the count below zero.
    if (state.menuDepth > 0) --state.menuDepth;
    if (state.menuDepth > 0) return;
    HWND w = state.toldFocus;
    if (!isWindow(w) || w->destroyed || QApplication::focusWidget() == w->client) return;
    // The cast reaches QWidget::window(), which the client widget's member of the same name hides.
    QWidget* top = static_cast<QWidget*>(w->client)->window();
    if (top && !top->isActiveWindow()) top->activateWindow();
    // toldFocus still names this window, so focusInEvent returns early and the window gets no
    // WM_SETFOCUS for a focus it never lost.
    w->client->setFocus(Qt::PopupFocusReason);
}

void ClientWidget::wheelEvent(QWheelEvent* e) {
    // The wheel works the vertical bar's line actions, one per notch.
    if (!window->barShown[SB_VERT]) return;
    // Qt counts 120 units to a notch, positive away from the user: 240 sends SB_LINEUP twice, -120
    // sends SB_LINEDOWN once. A handler may destroy the window, so the loop checks before each
    // message.
    int notches = e->angleDelta().y() / 120;
    for (int i = 0; i < std::abs(notches) && !window->destroyed; ++i)
        dispatchFromQt(window, WM_VSCROLL, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0, false);
}

// Climbs from any widget to the nearest one attach has marked, so a control inside a client area
// is found as its window. If that nearest window is gone the answer is nullptr, not a window
// further out.
HWND windowOfWidget(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        QVariant v = w->property(WINDOW_PROPERTY);
        if (v.isValid()) {
            HWND h = reinterpret_cast<HWND>(v.toULongLong());
            return isWindow(h) ? h : nullptr;
        }
    }
    return nullptr;
}

namespace {

QColor backgroundColour(HWND w) {
    if (w->cls && w->cls->wc.background) return brushColour(w->cls->wc.background);
    return QColor(255, 255, 255);
}

void makeScrollBar(HWND w, int which) {
    auto* bar = new QScrollBar(which == SB_VERT ? Qt::Vertical : Qt::Horizontal, w->frame);
    bar->setRange(0, 0);
    bar->setFocusPolicy(Qt::NoFocus);
    w->bar[which] = bar;
    w->barShown[which] = true;
    const unsigned message = which == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    // Qt moves a bar by itself; the classic bar only reports the action and
    // the window sets the position.  So the slider is put back before Qt
    // applies the action, and the window procedure decides.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, w->frame, [w, which, bar, message](int action) {
        // The connection lasts as long as the frame, which outlives destroyWindow until Qt's loop
        // deletes it, so an action can still arrive for a destroyed window.
        if (w->destroyed) return;
        int code = -1;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove:
            // While the slider is dragged it stays where the user holds it, and the window is
            // merely told the position. The other actions put the slider back first.
            dispatchFromQt(w, message, makeWParam(SB_THUMBTRACK, bar->sliderPosition()), 0, false);
            return;
        default: return;
        }
        bar->setSliderPosition(w->barPos[which]);
        dispatchFromQt(w, message, makeWParam(code, w->barPos[which]), 0, false);
    });
    // Letting go reports the final position, then the end of scrolling. Afterwards the bar is set
    // to barPos, the position the window accepted, with signals blocked so that this correction is
    // not taken for a new action.
    QObject::connect(bar, &QAbstractSlider::sliderReleased, w->frame, [w, which, bar, message]() {
        if (w->destroyed) return;
        dispatchFromQt(w, message, makeWParam(SB_THUMBPOSITION, bar->sliderPosition()), 0, false);
        if (!w->destroyed) dispatchFromQt(w, message, makeWParam(SB_ENDSCROLL, 0), 0, false);
        if (!w->destroyed) {
            QSignalBlocker block(bar);
            bar->setValue(w->barPos[which]);
        }
    });
}

}  // namespace

// ---------------------------------------------------------------- layout

void layoutWindow(HWND w) {
    if (!w || w->destroyed || !w->frame) return;
    const int width = w->frame->width(), height = w->frame->height();
    int top = 0;
    if (w->menuBar) {
        int mh = w->menuBar->sizeHint().height();
        w->menuBar->setGeometry(0, 0, width, mh);
        top = mh;
    }
    const int extent = scrollBarExtent();
    const int vw = w->barShown[SB_VERT] ? extent : 0;
    const int hh = w->barShown[SB_HORZ] ? extent : 0;
    const int cw = std::max(0, width - vw), ch = std::max(0, height - top - hh);
    w->client->setGeometry(0, top, cw, ch);
    if (w->bar[SB_VERT]) {
        w->bar[SB_VERT]->setGeometry(width - vw, top, vw, ch);
        w->bar[SB_VERT]->setVisible(w->barShown[SB_VERT]);
    }
    if (w->bar[SB_HORZ]) {
        w->bar[SB_HORZ]->setGeometry(0, top + ch, cw, hh);
        w->bar[SB_HORZ]->setVisible(w->barShown[SB_HORZ]);
    }
    // Nothing more to do when the size is unchanged. This also ends the recursion when a WM_SIZE
    // handler shows or hides a scroll bar and so comes back here.
    if (cw == w->clientWidth && ch == w->clientHeight && !w->picture.isNull()) return;
    // A QImage with a side of 0 is null, and a null picture means "not laid out yet" to the test
    // above, so the picture is at least 1 by 1.
    QImage picture(std::max(cw, 1), std::max(ch, 1), QImage::Format_RGB32);
    picture.fill(backgroundColour(w));
    if (!w->picture.isNull()) {
        QPainter p(&picture);
        // The old contents keep their place at the top left, and just the newly uncovered area has
        // to be painted.
        p.drawImage(0, 0, w->picture);
    }
    const int oldW = w->clientWidth, oldH = w->clientHeight;
    w->picture = picture;
    w->clientWidth = cw;
    w->clientHeight = ch;
    const unsigned cs = w->cls ? w->cls->wc.style : 0;
    // Classes with these styles want a full repaint when the width or the height changes. For the
    // others the new area minus the old is enough: growing from 100 by 50 to 120 by 50 invalidates
    // the 20 columns on the right.
    if ((cs & CS_HREDRAW && cw != oldW) || (cs & CS_VREDRAW && ch != oldH)) {
        invalidateRect(w, nullptr, true);
    } else {
        QRegion exposed(0, 0, cw, ch);
        exposed -= QRegion(0, 0, oldW, oldH);
        w->update += exposed;
        w->eraseUpdate = true;
        w->client->update(exposed);
    }
    // Sent last, when picture and sizes already agree, because the procedure may draw, ask for the
    // client size or change the scroll bars from here.
    sendMessage(w, WM_SIZE, SIZE_RESTORED, makeLParam(cw, ch));
}

// ---------------------------------------------------------------- windows

HWND createWindow(const char* className, const char* title, std::uint32_t style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, LPARAM createParam) {
    if (!state.app) return nullptr;
    auto it = state.classes.find(lowerCase(className));
    if (it == state.classes.end()) return nullptr;
    if (parent && !isWindow(parent)) return nullptr;
    const WindowClassRecord* cls = it->second.get();

    auto* w = new Window;
    w->cls = cls;
    w->proc = cls->wc.proc;
    w->style = style;
    w->parent = (style & WS_CHILD) ? parent : nullptr;
    w->title = title ? title : "";
    w->extra.assign(static_cast<size_t>((cls->wc.extraBytes + 3) / 4), 0);
    QWidget* parentWidget = w->parent ? static_cast<QWidget*>(w->parent->client) : nullptr;
    w->frame = new FrameWidget(w, parentWidget);
    w->client = new ClientWidget(w, w->frame);
    if (!w->parent) {
        w->frame->setWindowTitle(QString::fromLatin1(w->title.c_str()));
        applyIcon(w, cls->wc.icon);
        if (parent) w->frame->setProperty("tarnOwner", QVariant::fromValue(reinterpret_cast<qulonglong>(parent)));
    }
    if (style & WS_VSCROLL) makeScrollBar(w, SB_VERT);
    if (style & WS_HSCROLL) makeScrollBar(w, SB_HORZ);
    if (cls->wc.cursor) {
        w->client->setCursor(qtCursor(cls->wc.cursor));
    }
    state.live.insert(w);
    state.order.push_back(w);

    if (!w->parent) {
        if (!menu && cls->wc.menuName) menu = loadMenu(cls->wc.menuName);
        if (menu) {
            w->menu = menu;
            buildMenuBar(w);
        }
    }
    if (width == CW_USEDEFAULT) {
        width = DEFAULT_WIDTH;
        height = DEFAULT_HEIGHT;
    }
    // A top-level window at the default position is placed by the host's
    // window manager; otherwise its frame goes where it is asked to be.
    if (x == CW_USEDEFAULT) {
        w->frame->resize(std::max(width, 0), std::max(height, 0));
    } else {
        w->frame->resize(std::max(width, 0), std::max(height, 0));
        w->frame->move(x, y);
    }
    // The picture exists from the start, so WM_CREATE can already draw.
    w->clientWidth = -1;
    w->picture = QImage(1, 1, QImage::Format_RGB32);
    if (sendMessage(w, WM_CREATE, 0, createParam) == -1) {
        destroyWindow(w);
        return nullptr;
    }
    if (w->destroyed) return nullptr;
    w->picture = QImage();
    layoutWindow(w);
    if (style & WS_DISABLED) w->frame->setEnabled(false);
    if (style & WS_VISIBLE) showWindow(w, SW_SHOW);
    return w;
}

void setTopLevelCloseHook(WindowHook hook) { state.topLevelClose = hook; }

// Takes the window down in a fixed order: hook, WM_DESTROY, children, shared state, widgets. The
// record itself stays until Qt deletes the frame, so code further up the call stack can still read
// destroyed.
void destroyWindow(HWND hwnd) {
    if (!isWindow(hwnd) || hwnd->destroyed) return;
    if (!hwnd->parent && state.topLevelClose) guarded([&] { state.topLevelClose(hwnd); });
    // Asked again because the hook may have destroyed the window itself.
    if (!isWindow(hwnd) || hwnd->destroyed) return;
    // Set before WM_DESTROY, so that a destroyWindow called by the procedure returns at once. From
    // here sendMessage would refuse the window too, which is why the procedure is called directly
    // below.
    hwnd->destroyed = true;
    // The window goes whatever its procedure does; a jump it throws is kept
    // for the pump like one thrown under Qt.
    if (hwnd->proc) guarded([&] { hwnd->proc(hwnd, WM_DESTROY, 0, 0); });
    // Children after their parent, as the classic order has it.
    std::vector<HWND> children;
    // The children are collected first, because destroying one erases it from state.order and
    // would upset this loop.
    for (HWND c : state.order)
        if (c->parent == hwnd && !c->destroyed) children.push_back(c);
    for (HWND c : children) destroyWindow(c);
    if (state.capture == hwnd) state.capture = nullptr;
    if (state.toldFocus == hwnd) state.toldFocus = nullptr;
    // Whatever could still refer to the window lets go of it before it leaves live. After that
    // getWindowLong answers 0 as well.
    caretWindowGone(hwnd);
    timerWindowGone(hwnd);
    state.live.erase(hwnd);
    std::erase(state.order, hwnd);
    hwnd->frame->hide();
    if (!hwnd->parent) {
        HWND owner = nullptr;
        QVariant v = hwnd->frame->property("tarnOwner");
        if (v.isValid()) owner = reinterpret_cast<HWND>(v.toULongLong());
        // The owner's handle was stored as a number and the owner may be gone by now, so it is
        // checked before use. Child windows have no owner and skip this.
        if (isWindow(owner)) giveBackActivation(owner);
    }
    // The widgets go when Qt is back in its loop (this may run inside one of
    // their own event handlers); the record goes with them.
    QObject::connect(hwnd->frame, &QObject::destroyed, [hwnd]() { delete hwnd; });
    // A child's frame lies inside its parent's client widget, so Qt may delete it along with the
    // parent. Since the record is freed by the destroyed signal, it goes exactly once in either
    // case.
    hwnd->frame->deleteLater();
}

// The lookup goes by the pointer's value and comes before destroyed is read, so a handle whose
// record has been deleted is not dereferenced.
bool isWindow(HWND hwnd) { return hwnd && state.live.count(hwnd) && !hwnd->destroyed; }

HWND getParent(HWND hwnd) { return isWindow(hwnd) ? hwnd->parent : nullptr; }

void showWindow(HWND hwnd, int how) {
    if (!isWindow(hwnd)) return;
    if (how == SW_HIDE) {
        hwnd->frame->hide();
        return;
    }
    hwnd->style |= WS_VISIBLE;
    if (!hwnd->parent) {
        MinMaxInfo mmi;
        mmi.maxTrackSize = {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
        mmi.minTrackSize = {0, 0};
        sendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        if (mmi.maxTrackSize.x > 0 && mmi.maxTrackSize.y > 0)
            hwnd->frame->setMaximumSize(std::min(mmi.maxTrackSize.x, QWIDGETSIZE_MAX),
                                        std::min(mmi.maxTrackSize.y, QWIDGETSIZE_MAX));
        if (mmi.minTrackSize.x > 0 || mmi.minTrackSize.y > 0)
            hwnd->frame->setMinimumSize(std::max(mmi.minTrackSize.x, 0), std::max(mmi.minTrackSize.y, 0));
        keepAboveOwner(hwnd);
        if (how == SW_SHOWMAXIMIZED)
            hwnd->frame->showMaximized();
        else if (how == SW_SHOWMINIMIZED)
            hwnd->frame->showMinimized();
        else
            hwnd->frame->show();
        if (!state.headless) hwnd->frame->raise();
        hwnd->frame->activateWindow();
    } else {
        hwnd->frame->show();
    }
    layoutWindow(hwnd);
}

void updateWindow(HWND hwnd) {
    if (!isWindow(hwnd)) return;
    paintClient(hwnd);
    // A host control (a dialog's list box) paints itself; rendering it makes
    // it do so at once, whether or not the host has shown its window yet.
    if (hwnd->control && hwnd->control->isVisible()) hwnd->control->grab();
    // Works on a copy of the list, since painting runs window procedures that may create or
    // destroy windows and so change state.order.
    for (HWND c : std::vector<HWND>(state.order))
        if (c->parent == hwnd && isWindow(c)) updateWindow(c);
}

void moveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint) {
    if (!isWindow(hwnd)) return;
    // A top-level window's position is its frame's, as getWindowRect gives it.
    hwnd->frame->resize(std::max(width, 0), std::max(height, 0));
    hwnd->frame->move(x, y);
    layoutWindow(hwnd);
    if (repaint) invalidateRect(hwnd, nullptr, true);
}

void getClientRect(HWND hwnd, Rect* rect) {
    *rect = Rect{};
    if (!isWindow(hwnd)) return;
    // During WM_CREATE clientWidth can still be -1, the mark for "no size yet", and is reported as
    // 0.
    rect->right = std::max(hwnd->clientWidth, 0);
    rect->bottom = std::max(hwnd->clientHeight, 0);
}

void getWindowRect(HWND hwnd, Rect* rect) {
    *rect = Rect{};
    if (!isWindow(hwnd)) return;
    // A top-level window's rectangle starts at its frame's corner, where
    // moveWindow puts it again.
    QPoint p = hwnd->parent ? hwnd->frame->mapToGlobal(QPoint(0, 0)) : hwnd->frame->frameGeometry().topLeft();
    *rect = {p.x(), p.y(), p.x() + hwnd->frame->width(), p.y() + hwnd->frame->height()};
}

void resizeWindow(HWND hwnd, int width, int height) {
    if (!isWindow(hwnd)) return;
    hwnd->frame->resize(std::max(width, 0), std::max(height, 0));
    layoutWindow(hwnd);
}

bool getFrameRect(HWND hwnd, Rect* rect) {
    *rect = Rect{};
    if (!isWindow(hwnd) || hwnd->parent) return false;
    const QRect f = hwnd->frame->frameGeometry();
    *rect = {f.left(), f.top(), f.right() + 1, f.bottom() + 1};
    return true;
}

void clientToScreen(HWND hwnd, Point* p) {
    if (!isWindow(hwnd)) return;
    QPoint g = hwnd->client->mapToGlobal(QPoint(p->x, p->y));
    *p = {g.x(), g.y()};
}

void screenToClient(HWND hwnd, Point* p) {
    if (!isWindow(hwnd)) return;
    QPoint c = hwnd->client->mapFromGlobal(QPoint(p->x, p->y));
    *p = {c.x(), c.y()};
}

void setWindowText(HWND hwnd, const char* text) {
    if (!isWindow(hwnd)) return;
    hwnd->title = text ? text : "";
    // Just top-level frames have a caption. A window with a host control passes the new text on to
    // that control.
    if (!hwnd->parent) hwnd->frame->setWindowTitle(QString::fromLatin1(hwnd->title.c_str()));
    if (hwnd->control) controlTextChanged(hwnd);
}

int getWindowText(HWND hwnd, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    if (!isWindow(hwnd)) return 0;
    // The text in a control may have changed since title was last set, so it is fetched before
    // copying. A buffer of 5 gets "Wind" from "Window", and the result is 4.
    if (hwnd->control) controlTextFetch(hwnd);
    int n = static_cast<int>(std::min<size_t>(hwnd->title.size(), static_cast<size_t>(size - 1)));
    std::memcpy(buffer, hwnd->title.data(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

void enableWindow(HWND hwnd, bool enable) {
    if (!isWindow(hwnd)) return;
    hwnd->frame->setEnabled(enable);
    if (enable)
        hwnd->style &= ~WS_DISABLED;
    else
        hwnd->style |= WS_DISABLED;
}

// Reads the window's own style bit, so a child of a disabled parent still counts as enabled if it
// was not disabled itself.
bool isWindowEnabled(HWND hwnd) { return isWindow(hwnd) && !(hwnd->style & WS_DISABLED); }

bool isWindowVisible(HWND hwnd) { return isWindow(hwnd) && hwnd->frame->isVisible(); }

void enumWindows(EnumWindowsProc proc, LPARAM lParam) {
    // Goes over a copy and checks each handle first, because proc may create or destroy windows.
    // It stops as soon as proc returns false.
    for (HWND w : std::vector<HWND>(state.order))
        if (isWindow(w) && !w->parent && !proc(w, lParam)) return;
}

// The offset counts bytes in steps of 4, as in the classic layout: offset 4 is the second slot.
// Outside the slots nothing is stored and the result is 0.
LPARAM setWindowLong(HWND hwnd, int offset, LPARAM value) {
    if (!isWindow(hwnd) || offset < 0 || static_cast<size_t>(offset / 4) >= hwnd->extra.size()) return 0;
    LPARAM old = hwnd->extra[static_cast<size_t>(offset / 4)];
    hwnd->extra[static_cast<size_t>(offset / 4)] = value;
    return old;
}

LPARAM getWindowLong(HWND hwnd, int offset) {
    // Also answers during WM_DESTROY, when the window no longer counts as live.
    if (!hwnd || !state.live.count(hwnd) || offset < 0 || static_cast<size_t>(offset / 4) >= hwnd->extra.size())
        return 0;
    return hwnd->extra[static_cast<size_t>(offset / 4)];
}

HWND setFocus(HWND hwnd) {
    // Read before the focus moves, as it is the result. Controls take the focus themselves in
    // place of their client widget.
    HWND old = getFocus();
    if (!isWindow(hwnd)) return old;
    QWidget* target = hwnd->control ? hwnd->control : static_cast<QWidget*>(hwnd->client);
    QWidget* top = target->window();
    if (top && !top->isActiveWindow()) top->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
    return old;
}

HWND getFocus() { return windowOfWidget(QApplication::focusWidget()); }

HWND setCapture(HWND hwnd) {
    HWND old = state.capture;
    state.capture = isWindow(hwnd) ? hwnd : nullptr;
    return old;
}

void releaseCapture() { state.capture = nullptr; }
// Checked on reading, so a window in the middle of its WM_DESTROY is no longer reported as having
// the capture.
HWND getCapture() { return isWindow(state.capture) ? state.capture : nullptr; }

int getSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
        QScreen* s = QGuiApplication::primaryScreen();
        QRect g = s ? s->geometry() : QRect(0, 0, 1024, 768);
        return index == SM_CXSCREEN ? g.width() : g.height();
    }
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return scrollBarExtent();
    case SM_CYMENU: {
        // The height of a bar with an item (an empty bar has none).
        static int height = [] {
            QMenuBar bar;
            bar.addMenu("X");
            return bar.sizeHint().height();
        }();
        return height;
    }
    case SM_CYCAPTION:
    case SM_CXFRAME:
    case SM_CYFRAME: return 0;  // drawn by the host's window manager
    default: return 0;
    }
}

short getKeyState(int virtualKey) {
    // keyDown follows the key events the client widgets have seen. A modifier pressed while
    // another widget had the focus is missing there, so the host is asked as well.
    bool down = state.keyDown[virtualKey & 0xff];
    Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    if (virtualKey == VK_SHIFT) down = down || (mods & Qt::ShiftModifier);
    if (virtualKey == VK_CONTROL) down = down || (mods & Qt::ControlModifier);
    if (virtualKey == VK_MENU) down = down || (mods & Qt::AltModifier);
    // Mouse buttons are not recorded in keyDown, so Qt's current state decides alone.
    if (virtualKey == VK_LBUTTON) down = QGuiApplication::mouseButtons() & Qt::LeftButton;
    if (virtualKey == VK_RBUTTON) down = QGuiApplication::mouseButtons() & Qt::RightButton;
    // The down state is the top bit, which makes the result negative as a short.
    return down ? static_cast<short>(0x8000) : 0;
}

bool getCursorPos(Point* p) {
    // Without a screen pointer the last position from a mouse event or setCursorPos is the answer.
    // Otherwise the host is asked and the stored value refreshed.
    if (!state.headless) {
        QPoint g = QCursor::pos();
        state.pointer = {g.x(), g.y()};
    }
    *p = state.pointer;
    return true;
}

void setCursorPos(int x, int y) {
    state.pointer = {x, y};
    if (!state.headless) QCursor::setPos(x, y);
}

// ---------------------------------------------------------------- timers

bool setTimer(HWND hwnd, int id, int milliseconds) {
    if (!isWindow(hwnd)) return false;
    auto key = std::make_pair(hwnd, id);
    // A new key puts a null pointer in the map, and the reference then fills that same entry.
    // Setting an existing id again restarts its timer with the new interval and makes no second
    // connection.
    QTimer*& t = state.timers[key];
    if (!t) {
        t = new QTimer(hwnd->client);
        QObject::connect(t, &QTimer::timeout, hwnd->client, [hwnd, id]() {
            if (isWindow(hwnd)) dispatchFromQt(hwnd, WM_TIMER, static_cast<WPARAM>(id), 0, false);
        });
    }
    // An interval of 0 would make Qt fire on every pass of its loop, so 1 millisecond is the
    // least.
    t->start(std::max(milliseconds, 1));
    return true;
}

void killTimer(HWND hwnd, int id) {
    auto it = state.timers.find(std::make_pair(hwnd, id));
    if (it == state.timers.end()) return;
    it->second->stop();
    // Deleted later and not at once, because a window may kill a timer while handling that timer's
    // own WM_TIMER.
    it->second->deleteLater();
    state.timers.erase(it);
}

void timerWindowGone(HWND hwnd) {
    for (auto it = state.timers.begin(); it != state.timers.end();) {
        if (it->first.first == hwnd) {
            // Stopping and forgetting is enough: the timer is a child of the client widget and is
            // deleted with it. The entry has to go, since its key holds the window's handle.
            it->second->stop();
            it = state.timers.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------- scroll bars

namespace {
void setScrollBarShown(HWND w, int which, bool shown) {
    // Without a change there is no new layout, so repeated range settings cost no further WM_SIZE.
    if (w->barShown[which] == shown) return;
    w->barShown[which] = shown;
    layoutWindow(w);
}
}  // namespace

void setScrollRange(HWND hwnd, int bar, int minimum, int maximum, bool) {
    if (!isWindow(hwnd) || (bar != SB_HORZ && bar != SB_VERT) || !hwnd->bar[bar]) return;
    // A reversed range is reduced to the single value minimum, which also keeps std::clamp within
    // its precondition that the lower bound is not above the upper.
    if (maximum < minimum) maximum = minimum;
    hwnd->barMin[bar] = minimum;
    hwnd->barMax[bar] = maximum;
    hwnd->barPos[bar] = std::clamp(hwnd->barPos[bar], minimum, maximum);
    {
        // Setting range and value would otherwise emit signals, though the change comes from the
        // window and not from the user.
        QSignalBlocker block(hwnd->bar[bar]);
        hwnd->bar[bar]->setRange(minimum, maximum);
        hwnd->bar[bar]->setValue(hwnd->barPos[bar]);
        hwnd->bar[bar]->setPageStep(1);
    }
    // Comes last because it may send WM_SIZE, whose handler can use the scroll functions again and
    // must find the new range. A range of a single value hides the bar, so setting 0 to 0 gives
    // its space to the client area.
    setScrollBarShown(hwnd, bar, minimum != maximum);
}

void getScrollRange(HWND hwnd, int bar, int* minimum, int* maximum) {
    *minimum = *maximum = 0;
    if (!isWindow(hwnd) || (bar != SB_HORZ && bar != SB_VERT)) return;
    *minimum = hwnd->barMin[bar];
    *maximum = hwnd->barMax[bar];
}

int setScrollPos(HWND hwnd, int bar, int position, bool) {
    if (!isWindow(hwnd) || (bar != SB_HORZ && bar != SB_VERT) || !hwnd->bar[bar]) return 0;
    int old = hwnd->barPos[bar];
    hwnd->barPos[bar] = std::clamp(position, hwnd->barMin[bar], hwnd->barMax[bar]);
    QSignalBlocker block(hwnd->bar[bar]);
    // During a drag the slider stays under the user's hand and just barPos changes. The
    // sliderReleased handler brings the two together afterwards.
    if (!hwnd->bar[bar]->isSliderDown()) hwnd->bar[bar]->setValue(hwnd->barPos[bar]);
    return old;
}

int getScrollPos(HWND hwnd, int bar) {
    if (!isWindow(hwnd) || (bar != SB_HORZ && bar != SB_VERT)) return 0;
    return hwnd->barPos[bar];
}

}  // namespace platform
