// Declarations shared by the files of the windowing layer and by nothing
// else.  This is the only header besides the .cpp files of platform/ that
// includes Qt.
#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <exception>
#include <string>
#include <vector>

#include "platform/platform.h"

class QAction;
class QCursor;
class QFont;
class QMenuBar;
class QPainter;
class QPixmap;
class QScrollBar;
class QTimer;

namespace platform {

struct WindowClassRecord {
    WindowClass wc;
    std::string name;
    std::string menuName;
};

class FrameWidget;
class ClientWidget;

// One window.  Its outer widget (the frame) holds an optional menu bar and
// the scroll bars around the client widget, on which the window draws.
// Child windows are children of their parent's client widget.
struct Window {
    const WindowClassRecord* cls = nullptr;
    WNDPROC proc = nullptr;
    std::uint32_t style = 0;
    HWND parent = nullptr;
    FrameWidget* frame = nullptr;
    ClientWidget* client = nullptr;
    QMenuBar* menuBar = nullptr;
    HMENU menu = nullptr;
    QWidget* control = nullptr;      // the Qt control of a dialog control, or nullptr
    std::vector<LPARAM> extra;       // one slot per 4 extra bytes
    QImage picture;                  // what the client area shows
    QRegion update;                  // invalid part of the client area
    bool eraseUpdate = false;
    bool destroyed = false;
    std::string title;
    int controlId = 0;               // dialog controls: their id,
    int controlKind = 0;             //   what kind of control (dialog.cpp),
    int controlGroup = 0;            //   the group of radio buttons they belong to
    std::uint32_t controlStyle = 0;  //   and their style bits
    // Scroll bars: the window's own bookkeeping of range and position (Qt's
    // bars only show it, they never move by themselves).
    QScrollBar* bar[2] = {nullptr, nullptr};
    int barMin[2] = {0, 0}, barMax[2] = {0, 0}, barPos[2] = {0, 0};
    bool barShown[2] = {false, false};
    int clientWidth = 0, clientHeight = 0;
    // Dialogs.
    bool isDialog = false;
    DLGPROC dialogProc = nullptr;
    int dialogResult = 0;
    bool dialogEnded = false;
};

void keepException(std::exception_ptr e);

// Sends a message made from Qt input: the filter may swallow key messages,
// and any exception the procedure throws is kept for the pump.
void dispatchFromQt(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam, bool filtered);
// Runs f, keeping any exception it throws for rethrowPendingException.
template <class F>
void guarded(F&& f) noexcept {
    try {
        f();
    } catch (...) {
        keepException(std::current_exception());
    }
}

// Places the menu bar, the scroll bars and the client widget inside the
// frame; sends WM_SIZE when the client area changed.
void layoutWindow(HWND hwnd);
void paintClient(HWND hwnd);   // sends WM_PAINT when part of the client is invalid
void drawCaretOver(HWND hwnd, QPainter& painter);
void caretWindowGone(HWND hwnd);
HWND windowOfWidget(const QWidget* widget);
int hostKeyOf(int virtualKey);  // Qt's key for a virtual-key code, Qt::Key_unknown for none
int modalDepth();
void enterModal();
void leaveModal();
// Around the tracking of a pop-up menu: the focus changes it causes are not
// told to the windows, and the focus goes back where it was afterwards.
void beginMenuTracking();
void endMenuTracking();
void giveBackActivation(HWND owner);
void timerWindowGone(HWND hwnd);
const QFont& qtFont(HFONT font);
QColor brushColour(HBRUSH brush);
const QCursor& qtCursor(HCURSOR cursor);
QImage bitmapImage(HBITMAP bitmap);
void keepException(std::exception_ptr e);
void controlTextChanged(HWND hwnd);
void controlTextFetch(HWND hwnd);
QString ansiToQt(const char* text, int length);
std::string qtToAnsi(const QString& text);
// The menu bar of a window is rebuilt from its HMENU (menu.cpp).
void buildMenuBar(HWND hwnd);
void applyIcon(HWND hwnd, HICON icon);
QPixmap iconPixmap(HICON icon);  // the icon's picture at its own size

// List boxes (listbox.cpp): the Qt control of a dialog's list box, the
// list box messages beyond those dialog.cpp answers, and the line height
// the owner of each owner-drawn list chooses before WM_INITDIALOG.
QWidget* makeListBox(HWND w, std::uint32_t style, QWidget* host);
bool listBoxMessage(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam, LRESULT* result);
void measureOwnerDrawnLists(HWND dialog);
// A device context for one line of an owner-drawn list (paint.cpp): it
// draws on the list's picture within clip, in the list's font, and tells
// nobody, since the list shows the line itself.
HDC createItemDC(HWND control, const QRect& clip, const QFont& font);
// The font object of a host font a control is drawn in (WM_GETFONT).
HFONT fontOfControl(const QFont& font);
void deleteItemDC(HDC hdc);

class FrameWidget : public QWidget {
public:
    explicit FrameWidget(HWND w, QWidget* parent);
    HWND window;

protected:
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void closeEvent(QCloseEvent*) override;
};

class ClientWidget : public QWidget {
public:
    explicit ClientWidget(HWND w, QWidget* parent);
    HWND window;

protected:
    bool event(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;  // drop.cpp
    void dragMoveEvent(QDragMoveEvent*) override;
    void dropEvent(QDropEvent*) override;
};

}  // namespace platform
