// A user's input for the tests: real mouse and key events given to Qt's
// widgets with QTest, so that Qt's own controls, menus and scroll bars and
// the layer's translation into messages react to them as they react to a
// person.  Linked into the test programs only (tarn_user_input).
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QtTest/QtTest>
#include <cstring>

#include "platform/internal.h"

namespace platform {

namespace {

constexpr int TOOL_TIP_WAIT = 2000;  // milliseconds; the host waits some 700 before a tip

Qt::KeyboardModifiers modifiersOf(unsigned modifiers) {
    Qt::KeyboardModifiers m;
    if (modifiers & USER_SHIFT) m |= Qt::ShiftModifier;
    if (modifiers & USER_CONTROL) m |= Qt::ControlModifier;
    if (modifiers & USER_ALT) m |= Qt::AltModifier;
    if (modifiers & USER_KEYPAD) m |= Qt::KeypadModifier;
    return m;
}

Qt::MouseButton buttonOf(UserButton button) { return button == USER_RIGHT ? Qt::RightButton : Qt::LeftButton; }

// The widget a user's pointer or keys reach for a window: a control's Qt
// control, else the client area the window draws on.
QWidget* widgetOf(HWND hwnd) {
    if (!hwnd) return QApplication::focusWidget();
    if (!isWindow(hwnd)) return nullptr;
    return hwnd->control ? hwnd->control : static_cast<QWidget*>(hwnd->client);
}

// Where a client position of the window lies in the widget the pointer
// meets there (a list's lines lie in its viewport).
QWidget* pointerTarget(HWND hwnd, QPoint* at) {
    QWidget* w = widgetOf(hwnd);
    if (auto* view = qobject_cast<QAbstractScrollArea*>(w)) {
        *at -= view->viewport()->geometry().topLeft();
        return view->viewport();
    }
    return w;
}

// The host's key and text for a character a user types.
void keyOfCharacter(unsigned char c, int* key, Qt::KeyboardModifiers* modifiers) {
    *modifiers = Qt::NoModifier;
    if (c == '\n' || c == '\r') *key = Qt::Key_Return;
    else if (c == '\t') *key = Qt::Key_Tab;
    else if (c == '\b') *key = Qt::Key_Backspace;
    else if (c == 27) *key = Qt::Key_Escape;
    else if (c >= 1 && c <= 26) {
        *key = Qt::Key_A + (c - 1);  // a control code is typed with Ctrl
        *modifiers = Qt::ControlModifier;
    }
    else if (c >= 'a' && c <= 'z') *key = Qt::Key_A + (c - 'a');
    else if (c >= 'A' && c <= 'Z') {
        *key = Qt::Key_A + (c - 'A');
        *modifiers = Qt::ShiftModifier;
    } else *key = c;  // Qt names the other keys by their Latin-1 character
}

QString textOfCharacter(unsigned char c) {
    if (c == '\n') c = '\r';
    return QString(QChar(c));
}

Qt::KeyboardModifier modifierOfKey(int key) {
    switch (key) {
    case Qt::Key_Shift: return Qt::ShiftModifier;
    case Qt::Key_Control: return Qt::ControlModifier;
    case Qt::Key_Alt: return Qt::AltModifier;
    default: return Qt::NoModifier;
    }
}

void keyEvent(QWidget* w, bool press, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    if (!w) return;
    if (const Qt::KeyboardModifier own = modifierOfKey(key)) {
        // A modifier key alone, as the host gives it: held while pressed
        // (so its press says so) and offered to the shortcuts first.
        modifiers = press ? (modifiers | own) : (modifiers & ~own);
        QPointer<QWidget> alive(w);
        if (press) {
            QKeyEvent offer(QEvent::ShortcutOverride, key, modifiers);
            QApplication::sendEvent(w, &offer);
            if (!alive) return;
        }
        QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(w, &e);
        return;
    }
    QTest::sendKeyEvent(press ? QTest::Press : QTest::Release, w, static_cast<Qt::Key>(key), text, modifiers);
}

QMenu* openPopup() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// Clicks the enabled item of an open menu whose command is `command`.
bool clickMenuItem(QMenu* menu, int command) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || a->menu() || a->data().toInt() != command) continue;
        if (!a->isEnabled()) return false;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
        return true;
    }
    return false;
}

QRect scrollPart(QScrollBar* bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

}  // namespace

void userMouseDown(HWND hwnd, int x, int y, UserButton button, unsigned modifiers) {
    QPoint at(x, y);
    if (QWidget* w = pointerTarget(hwnd, &at)) QTest::mousePress(w, buttonOf(button), modifiersOf(modifiers), at);
}

void userMouseUp(HWND hwnd, int x, int y, UserButton button, unsigned modifiers) {
    QPoint at(x, y);
    if (QWidget* w = pointerTarget(hwnd, &at)) QTest::mouseRelease(w, buttonOf(button), modifiersOf(modifiers), at);
}

void userMouseMove(HWND hwnd, int x, int y) {
    QPoint at(x, y);
    if (QWidget* w = pointerTarget(hwnd, &at)) QTest::mouseMove(w, at);
}

void userClick(HWND hwnd, int x, int y, UserButton button, unsigned modifiers) {
    QPoint at(x, y);
    if (QWidget* w = pointerTarget(hwnd, &at)) QTest::mouseClick(w, buttonOf(button), modifiersOf(modifiers), at);
}

void userDoubleClick(HWND hwnd, int x, int y) {
    QPoint at(x, y);
    if (QWidget* w = pointerTarget(hwnd, &at)) QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

void userKeyDown(HWND hwnd, int virtualKey, unsigned modifiers) {
    if (hostKeyOf(virtualKey) != Qt::Key_unknown)
        keyEvent(widgetOf(hwnd), true, hostKeyOf(virtualKey), modifiersOf(modifiers), QString());
}

void userKeyUp(HWND hwnd, int virtualKey, unsigned modifiers) {
    if (hostKeyOf(virtualKey) != Qt::Key_unknown)
        keyEvent(widgetOf(hwnd), false, hostKeyOf(virtualKey), modifiersOf(modifiers), QString());
}

namespace {

// The text the host gives a key, as X11 gives it: a letter's or digit's
// (a control code with Ctrl), Return's, Escape's and so on; none for the
// others.
QString textOfKey(int vk, unsigned modifiers) {
    if (modifiers & USER_ALT) return QString();
    if (vk >= 'A' && vk <= 'Z') {
        if (modifiers & USER_CONTROL) return QString(QChar(vk - 'A' + 1));
        return QString(QChar((modifiers & USER_SHIFT) ? vk : vk - 'A' + 'a'));
    }
    if (vk >= '0' && vk <= '9' && !(modifiers & USER_CONTROL)) return QString(QChar(vk));
    switch (vk) {
    case VK_RETURN: return "\r";
    case VK_ESCAPE: return "\x1b";
    case VK_BACK: return "\b";
    case VK_TAB: return "\t";
    case VK_SPACE: return " ";
    default: return QString();
    }
}

}  // namespace

void userKey(HWND hwnd, int virtualKey, unsigned modifiers) {
    QWidget* w = widgetOf(hwnd);
    const int key = hostKeyOf(virtualKey);
    if (!w || key == Qt::Key_unknown) return;
    const QString text = textOfKey(virtualKey, modifiers);
    QPointer<QWidget> alive(w);
    keyEvent(w, true, key, modifiersOf(modifiers), text);
    if (alive) keyEvent(w, false, key, modifiersOf(modifiers), text);
}

void userType(HWND hwnd, const char* text) {
    for (const char* p = text; p && *p; ++p) {
        QWidget* w = widgetOf(hwnd);
        if (!w) return;
        const unsigned char c = static_cast<unsigned char>(*p);
        int key;
        Qt::KeyboardModifiers modifiers;
        keyOfCharacter(c, &key, &modifiers);
        QPointer<QWidget> alive(w);
        keyEvent(w, true, key, modifiers, textOfCharacter(c));
        if (alive) keyEvent(w, false, key, modifiers, textOfCharacter(c));
    }
}

void userPressBreak(HWND hwnd, HostBreakForm form) {
    QWidget* w = widgetOf(hwnd);
    if (!w) return;
    // X11's keysym for Break: Qt has no key for it and gives its code alone.
    constexpr quint32 XK_BREAK = 0xff6b;
    int key = Qt::Key_Cancel;
    quint32 native = 0;
    Qt::KeyboardModifiers modifiers;
    switch (form) {
    case HOST_CANCEL_KEY: break;
    case HOST_CONTROL_PAUSE:
        key = Qt::Key_Pause;
        modifiers = Qt::ControlModifier;
        break;
    case HOST_BREAK_KEYSYM:
        key = 0;
        native = XK_BREAK;
        break;
    case HOST_CONTROL_BREAK_KEYSYM:
        key = 0;
        native = XK_BREAK;
        modifiers = Qt::ControlModifier;
        break;
    }
    QPointer<QWidget> alive(w);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, 0, native, 0);
    QApplication::sendEvent(w, &press);
    if (!alive) return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, 0, native, 0);
    QApplication::sendEvent(w, &release);
}

void userFocus(HWND hwnd) {
    QWidget* w = widgetOf(hwnd);
    if (!w) return;
    // A click would give it the focus; the user's click in a window the
    // tests draw on could do anything there, so the focus moves as Qt
    // moves it for a click.
    w->window()->activateWindow();
    w->setFocus(Qt::MouseFocusReason);
}

bool userClickControl(HWND dialog, int id) {
    HWND c = getDlgItem(dialog, id);
    QWidget* w = widgetOf(c);
    if (!w || !w->isVisible()) return false;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // On the box or the button's face, where a click takes.
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(6, b->height() / 2));
    } else {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }
    return true;
}

namespace {
QListWidget* listControl(HWND dialog, int id) { return qobject_cast<QListWidget*>(widgetOf(getDlgItem(dialog, id))); }

// The middle of a list's row, scrolled into view as a user would scroll.
bool rowPoint(QListWidget* list, int row, QPoint* at) {
    if (!list || row < 0 || row >= list->count()) return false;
    list->scrollToItem(list->item(row));
    *at = list->visualItemRect(list->item(row)).center();
    return true;
}
}  // namespace

bool userClickListRow(HWND dialog, int id, int row) {
    QListWidget* list = listControl(dialog, id);
    QPoint at;
    if (!rowPoint(list, row, &at)) return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

bool userDoubleClickListRow(HWND dialog, int id, int row) {
    QListWidget* list = listControl(dialog, id);
    QPoint at;
    if (!rowPoint(list, row, &at)) return false;
    QPointer<QListWidget> alive(list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (alive) QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

bool userReplaceText(HWND dialog, int id, const char* text) {
    HWND c = getDlgItem(dialog, id);
    auto* edit = qobject_cast<QLineEdit*>(widgetOf(c));
    if (!edit) return false;
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (!*text) QTest::keyClick(edit, Qt::Key_Delete);
    userType(c, text);
    return true;
}

bool userScroll(HWND hwnd, int bar, UserScrollPart part) {
    if (!isWindow(hwnd) || (bar != SB_HORZ && bar != SB_VERT) || !hwnd->bar[bar] || !hwnd->bar[bar]->isVisible())
        return false;
    QScrollBar* b = hwnd->bar[bar];
    const QStyle::SubControl controls[] = {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine,
                                           QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarAddPage};
    const QRect r = scrollPart(b, controls[part]);
    if (r.isEmpty()) return false;
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, r.center());
    return true;
}

bool userDragThumb(HWND hwnd, int bar, int position) {
    if (!isWindow(hwnd) || (bar != SB_HORZ && bar != SB_VERT) || !hwnd->bar[bar] || !hwnd->bar[bar]->isVisible())
        return false;
    QScrollBar* b = hwnd->bar[bar];
    const QRect thumb = scrollPart(b, QStyle::SC_ScrollBarSlider);
    const QRect groove = scrollPart(b, QStyle::SC_ScrollBarGroove);
    if (thumb.isEmpty()) return false;
    const bool vertical = b->orientation() == Qt::Vertical;
    const int span = (vertical ? groove.height() - thumb.height() : groove.width() - thumb.width());
    const int range = b->maximum() - b->minimum();
    const int clamped = std::clamp(position, b->minimum(), b->maximum());
    const int offset = range > 0 ? (clamped - b->minimum()) * span / range : 0;
    const QPoint from = thumb.center();
    QPoint to = vertical ? QPoint(from.x(), groove.top() + thumb.height() / 2 + offset)
                         : QPoint(groove.left() + thumb.width() / 2 + offset, from.y());
    // Past the end of the groove for the ends, so that rounding cannot stop
    // the thumb one step short of them.
    if (clamped == b->maximum()) to += vertical ? QPoint(0, thumb.height()) : QPoint(thumb.width(), 0);
    if (clamped == b->minimum()) to -= vertical ? QPoint(0, thumb.height()) : QPoint(thumb.width(), 0);
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(b, (from + to) / 2);
    QTest::mouseMove(b, to);
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, to);
    return true;
}

bool userOpenMenu(HWND hwnd, int position) {
    if (!isWindow(hwnd) || !hwnd->menuBar) return false;
    QMenuBar* bar = hwnd->menuBar;
    const QList<QAction*> titles = bar->actions();
    if (position < 0 || position >= titles.size()) return false;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(titles[position]).center());
    return openPopup() != nullptr;
}

bool userChooseMenuItem(HWND hwnd, int command) {
    if (!isWindow(hwnd) || !hwnd->menuBar) return false;
    const QList<QAction*> titles = hwnd->menuBar->actions();
    for (int i = 0; i < titles.size(); ++i) {
        QMenu* menu = titles[i]->menu();
        if (!menu) continue;
        bool holds = false;
        for (QAction* a : menu->actions()) holds = holds || (!a->isSeparator() && a->data().toInt() == command);
        if (!holds || !userOpenMenu(hwnd, i)) continue;
        if (clickMenuItem(openPopup(), command)) return true;
        userCloseMenu();
        return false;
    }
    return false;
}

bool userHoverPopupItem(int command) {
    QMenu* menu = openPopup();
    if (!menu) return false;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || a->data().toInt() != command) continue;
        QTest::mouseMove(menu, menu->actionGeometry(a).center());
        return true;
    }
    return false;
}

bool userCloseMenu() {
    QMenu* menu = openPopup();
    if (!menu) return false;
    QTest::keyClick(menu, Qt::Key_Escape);
    if (QMenu* still = openPopup()) QTest::keyClick(still, Qt::Key_Escape);
    // Escape on a menu of the bar steps back to the bar; once more leaves it.
    if (auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget())) QTest::keyClick(bar, Qt::Key_Escape);
    return openPopup() == nullptr;
}

void userCloseWindow(HWND hwnd) {
    if (!isWindow(hwnd)) return;
    // What the window manager's close button does: the window is asked.
    QWidget* top = static_cast<QWidget*>(hwnd->frame)->window();
    if (QWindow* handle = top->windowHandle()) handle->close();
    else top->close();
}

bool userChoosePopupItem(int command) {
    QMenu* menu = openPopup();
    if (!menu) return false;
    if (command != 0 && clickMenuItem(menu, command)) return true;
    // A click beside the menu closes it without a choice.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    if (openPopup() == menu) userCloseMenu();
    return command == 0;
}

int userOpenMenuItems(char* buffer, int size) {
    QMenu* menu = openPopup();
    std::string items;
    if (menu)
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) items += qtToAnsi(a->text()) + (a->isEnabled() ? "" : " (greyed)") + "\n";
    if (!buffer || size <= 0) return static_cast<int>(items.size());
    const size_t n = std::min(items.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, items.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

bool userHover(HWND hwnd, int x, int y, char* toolTip, int size) {
    QPoint at(x, y);
    QWidget* w = pointerTarget(hwnd, &at);
    if (!w || !toolTip || size <= 0) return false;
    toolTip[0] = '\0';
    // A tip shown before fades out first, as the host hides it a moment
    // after it is told to.
    QToolTip::hideText();
    for (int waited = 0; waited < TOOL_TIP_WAIT && QToolTip::isVisible(); waited += 50) QTest::qWait(50);
    QTest::mouseMove(w, at);
    // The pointer rests there until the host shows its tip, if any.
    for (int waited = 0; waited < TOOL_TIP_WAIT && !QToolTip::isVisible(); waited += 50) QTest::qWait(50);
    if (!QToolTip::isVisible()) return false;
    const std::string text = qtToAnsi(QToolTip::text());
    std::snprintf(toolTip, static_cast<size_t>(size), "%s", text.c_str());
    return true;
}

bool shownTextRect(HWND dialog, const char* text, Rect* where) {
    if (!isWindow(dialog) || !text || !where) return false;
    for (QLabel* label : dialog->frame->findChildren<QLabel*>()) {
        HWND c = windowOfWidget(label);
        if (!c || c->title != text) continue;
        const QRect inside = label->contentsRect();
        const QSize extent = QFontMetrics(label->font()).size(Qt::TextSingleLine, label->text());
        QRect drawn = QStyle::alignedRect(label->layoutDirection(), label->alignment(), extent, inside);
        drawn.moveTopLeft(label->mapToGlobal(drawn.topLeft()));
        *where = {drawn.left(), drawn.top(), drawn.left() + drawn.width(), drawn.top() + drawn.height()};
        return true;
    }
    return false;
}

}  // namespace platform
