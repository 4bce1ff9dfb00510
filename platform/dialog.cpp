// Message boxes, modal dialogs from dialog descriptions with their
// standard controls, and the file-open dialog.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QPixmap>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QFileDialog>
#include <QMessageBox>
#include <cstdio>
#include <cstring>

#include "platform/internal.h"

namespace platform {

// ---------------------------------------------------------------- message boxes

namespace {
// While a hook is set, messageBox shows and prints nothing itself: it passes the call on and
// returns the hook's answer unchanged. A null hook restores the ordinary behaviour.
MessageBoxHook boxHook = nullptr;

// Picks the answer when nobody can be asked. The low four bits of the type hold the button set, so
// a Yes/No box with an icon flag still yields IDYES, and the sets without a Yes button yield IDOK.
int defaultButton(unsigned type) {
    switch (type & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    default: return IDOK;
    }
}
}  // namespace

void setMessageBoxHook(MessageBoxHook hook) { boxHook = hook; }

// Hands activation back after a modal window closes. Only a top-level frame can be activated, so
// the parent chain is climbed first; the focus is then set on the owner itself, which may be a
// child of that frame. An owner that is null or was destroyed while the modal window was up is
// left alone.
void giveBackActivation(HWND owner) {
    if (!isWindow(owner)) return;
    HWND top = owner;
    while (top->parent) top = top->parent;
    top->frame->activateWindow();
    if (!isHeadless()) top->frame->raise();
    setFocus(owner);
}

// Tries the hook first, then the headless path, and only then builds a real box. Thus a hook also
// works without a display. The hook gets an empty string for a null text, but the caption is
// passed as it came and may be null.
int messageBox(HWND owner, const char* text, const char* caption, unsigned type) {
    if (boxHook) return boxHook(text ? text : "", caption, type);
    if (isHeadless()) {
        std::fprintf(stderr, "[message box] %s%s%s\n", caption ? caption : "", caption ? ": " : "", text ? text : "");
        return defaultButton(type);
    }
    QMessageBox box;
    box.setText(QString::fromLatin1(text ? text : ""));
    box.setWindowTitle(QString::fromLatin1(caption ? caption : ""));
    // Icon and button set share the type word: bits 4 to 7 choose the icon here, bits 0 to 3 the
    // buttons below. A type with neither gives a box with no icon and a single OK button.
    switch (type & 0xF0) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (type & 0xF) {
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MB_YESNOCANCEL: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    // enterModal and leaveModal must stay paired around exec, which runs its own event loop until
    // the box is answered. Activation goes back to the owner only after the modal state has ended.
    enterModal();
    int r = box.exec();
    leaveModal();
    giveBackActivation(owner);
    switch (r) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDOK;
    }
}

void messageBeep(unsigned) { QApplication::beep(); }

// ---------------------------------------------------------------- file-open dialog

namespace {
OpenFileHook openFileHook = nullptr;
}

void setOpenFileHook(OpenFileHook hook) { openFileHook = hook; }

// "Description\0*.hs;*.lhs\0...\0\0" becomes Qt's "Description (*.hs *.lhs);;...".
// A description that already ends with its patterns in parentheses, as
// "Haskell files(*.hs *.lhs)" does, is shown as it is.
std::string dialogFilters(const char* filter) {
    QStringList filters;
    for (const char* p = filter; p && *p;) {
        const QString description = QString::fromLatin1(p);
        p += std::strlen(p) + 1;
        // A description with no pattern after it ends the walk and is dropped, since p already
        // stands on the closing empty string and must not step past it.
        if (!*p) break;
        // Qt separates patterns by blanks, so "*.hs;*.lhs" becomes "*.hs *.lhs". The test below
        // compares with this converted form, so a description ending in "(*.hs;*.lhs)" does not
        // match and gets the patterns appended as well.
        const QString patterns = QString::fromLatin1(p).replace(';', ' ');
        p += std::strlen(p) + 1;
        if (description.endsWith("(" + patterns + ")"))
            filters << description;
        else
            filters << description + " (" + patterns + ")";
    }
    return qtToAnsi(filters.join(";;"));
}

// Returns true only when a path was chosen and, in the built-in dialog, copied whole into the
// caller's buffer. A missing buffer or a size of zero or less is refused before any hook or dialog
// runs.
bool getOpenFileName(OpenFileName* ofn) {
    if (!ofn || !ofn->file || ofn->fileSize <= 0) return false;
    const std::string filters = dialogFilters(ofn->filter);
    // shownFilters points into the local string, so it is valid only during the hook call. Both
    // ways onward clear it, lest the caller's structure keep a pointer to freed memory.
    ofn->shownFilters = filters.c_str();
    if (openFileHook) {
        const bool chosen = openFileHook(ofn);
        ofn->shownFilters = nullptr;
        return chosen;
    }
    ofn->shownFilters = nullptr;
    if (isHeadless()) {
        std::fprintf(stderr, "[file dialog not shown: no display]\n");
        return false;
    }
    QWidget* parent = isWindow(ofn->owner) ? static_cast<QWidget*>(ofn->owner->frame) : nullptr;
    enterModal();
    QString chosen = QFileDialog::getOpenFileName(parent, QString::fromLatin1(ofn->title ? ofn->title : ""),
                                                  QString::fromLocal8Bit(ofn->initialDir ? ofn->initialDir : ""),
                                                  QString::fromLatin1(filters.c_str()));
    leaveModal();
    giveBackActivation(ofn->owner);
    if (chosen.isEmpty()) return false;
    QByteArray bytes = chosen.toLocal8Bit();
    // The terminating NUL needs a byte too, hence >= and not >. With a fileSize of 260, a path of
    // 259 bytes fits and one of 260 is refused, leaving the buffer untouched rather than holding a
    // cut path.
    if (bytes.size() >= ofn->fileSize) return false;
    std::memcpy(ofn->file, bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
    return true;
}

// ---------------------------------------------------------------- dialogs

namespace {

constexpr const char* DIALOG_CLASS = "#32770";
constexpr const char* CONTROL_CLASS = "#TarnControl";
// dialogBox returns this both when the window cannot be created and when it is destroyed before a
// result can be read. A dialog procedure that ends with -1 cannot be told apart from these cases.
constexpr int NO_SUCH_DIALOG = -1;

// Counting starts at 1 because kindOf returns 0 for a class it does not know, and dialogBox skips
// such items.
enum ControlKind {
    PUSH_BUTTON = 1, CHECK_BOX, RADIO_BUTTON, GROUP_BOX, LINE_EDIT, TEXT_EDIT, STATIC_TEXT, STATIC_ICON, STATIC_FRAME,
    LIST_BOX, COMBO_BOX
};

// Compares class names without regard to case. The loop stops at the end of the shorter name, so
// the last test is true only if both ended together: "EDIT" and "Edit" match, "EDIT" and "EDITOR"
// do not. A null name matches nothing, not even another null.
bool sameName(const char* a, const char* b) {
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

// Maps a class name and style to a ControlKind. For buttons and statics the low four style bits
// are a number, not flags, so they are compared whole; ES_MULTILINE is a flag and is tested by
// itself. Any other button style, the default push button included, counts as PUSH_BUTTON.
int kindOf(const DialogItem& item) {
    const std::uint32_t low = item.style & 0xF;
    if (sameName(item.className, "BUTTON")) {
        if (low == BS_CHECKBOX || low == BS_AUTOCHECKBOX) return CHECK_BOX;
        if (low == BS_RADIOBUTTON || low == BS_AUTORADIOBUTTON) return RADIO_BUTTON;
        if (low == BS_GROUPBOX) return GROUP_BOX;
        return PUSH_BUTTON;
    }
    if (sameName(item.className, "EDIT")) return (item.style & ES_MULTILINE) ? TEXT_EDIT : LINE_EDIT;
    if (sameName(item.className, "STATIC")) {
        if (low == SS_ICON) return STATIC_ICON;
        if (low == SS_BLACKFRAME || low == SS_GRAYFRAME || low == SS_WHITEFRAME) return STATIC_FRAME;
        return STATIC_TEXT;
    }
    if (sameName(item.className, "LISTBOX")) return LIST_BOX;
    if (sameName(item.className, "COMBOBOX")) return COMBO_BOX;
    return 0;
}

// "&" marks a mnemonic in the classic texts; a label shows it underlined
// nowhere, so it is dropped ("&&" is one "&").
QString withoutMnemonic(const std::string& text) {
    QString r;
    for (size_t i = 0; i < text.size(); ++i) {
        // Skips the marker and takes the next character as it is, so "&Open" gives "Open" and "A
        // && B" gives "A & B". A lone "&" at the very end has nothing to mark and is kept.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        r.append(ansiToQt(&text[i], 1));
    }
    return r;
}

// Turns CR LF into the single LF that Qt's text widget uses for a line end; a CR without a
// following LF stays. controlTextFetch does the reverse when the text is read back.
QString editText(const std::string& text) {
    std::string s;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) s.push_back(text[i]);
    return ansiToQt(s.data(), static_cast<int>(s.size()));
}

// Tells the dialog of a control's event by WM_COMMAND, with the control id and the code packed in
// wParam and the control's handle in lParam. The signal handlers keep only the raw handle, so both
// windows are checked here in case one has already gone.
void notify(HWND control, int code) {
    if (isWindow(control) && isWindow(control->parent))
        dispatchFromQt(control->parent, WM_COMMAND, makeWParam(control->controlId, code),
                       reinterpret_cast<LPARAM>(control), false);
}

// Enter and Escape close a dialog as its OK and Cancel buttons would.
class DialogKeys : public QObject {
public:
    // Being a child of the dialog's frame, the filter is deleted along with it, so dialogBox never
    // deletes it. One filter serves every control of the dialog.
    explicit DialogKeys(HWND dialog) : QObject(dialog->frame), dialog(dialog) {}

protected:
    // Returning true keeps the key from the widget. The flag starts as false, so an event that
    // closeByKey does not claim goes on to the widget as usual.
    bool eventFilter(QObject* watched, QEvent* e) override {
        bool taken = false;
        guarded([&] { taken = closeByKey(watched, e); });
        return taken;
    }

private:
    bool closeByKey(QObject* watched, QEvent* e) {
        if (e->type() != QEvent::KeyPress || !isWindow(dialog)) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Escape sends IDCANCEL whether or not the dialog has a Cancel button. The dialog does not
        // close here; its procedure has to answer the command with endDialog.
        if (k->key() == Qt::Key_Escape) {
            dispatchFromQt(dialog, WM_COMMAND, makeWParam(IDCANCEL, BN_CLICKED), 0, false);
            return true;
        }
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
        // Enter must stay a line break in a multi-line edit, so the key is passed through there.
        if (qobject_cast<QPlainTextEdit*>(watched)) return false;
        // A focused push button wins over the default one. click() raises the clicked signal, so
        // the command reaches the dialog through notify, as with a mouse click.
        if (auto* b = qobject_cast<QPushButton*>(watched)) {
            b->click();
            return true;
        }
        // IDOK is used unless some button is marked as default, in which case that button's id is
        // sent. With a default button of id 7, Enter in a line edit sends WM_COMMAND for 7.
        int id = IDOK;
        for (QPushButton* b : dialog->frame->findChildren<QPushButton*>())
            if (b->isDefault()) id = windowOfWidget(b) ? windowOfWidget(b)->controlId : id;
        dispatchFromQt(dialog, WM_COMMAND, makeWParam(id, BN_CLICKED), 0, false);
        return true;
    }

    HWND dialog;
};

// The dialog procedure sees each message first, and a nonzero return means it has dealt with it.
// Since that return is reduced to 1, a procedure cannot pass any other value back to the sender.
LRESULT dialogWindowProc(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    if (hwnd->dialogProc && hwnd->dialogProc(hwnd, message, wParam, lParam)) return 1;
    if (message == WM_CLOSE) {
        // Closing the window counts as pressing Cancel. The command is posted, so the procedure
        // gets it later, and returning 0 here keeps defWindowProc from handling the close itself.
        postMessage(hwnd, WM_COMMAND, makeWParam(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    return defWindowProc(hwnd, message, wParam, lParam);
}

QListWidget* listOf(HWND w) { return qobject_cast<QListWidget*>(w->control); }
QComboBox* comboOf(HWND w) { return qobject_cast<QComboBox*>(w->control); }
QAbstractButton* buttonOf(HWND w) { return qobject_cast<QAbstractButton*>(w->control); }

LRESULT copyOut(const QString& text, LPARAM buffer) {
    std::string s = qtToAnsi(text);
    if (buffer) std::memcpy(reinterpret_cast<char*>(buffer), s.c_str(), s.size() + 1);
    return static_cast<LRESULT>(s.size());
}

// Translates list, combo, edit and button messages into calls on the Qt widget inside the control.
// listBoxMessage is asked first and may settle a message before the switch. Changes made here
// block the widget's signals where these would look like user actions, so a dialog setting up its
// controls is not notified of its own work.
LRESULT controlWindowProc(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT r = 0; listBoxMessage(hwnd, message, wParam, lParam, &r)) return r;
    switch (message) {
    case WM_SIZE:
        // The Qt widget fills its host window, so it has to follow each change of size.
        if (hwnd->control) hwnd->control->setGeometry(0, 0, lowWord(lParam), highWord(lParam));
        return 0;
    case WM_GETFONT: return hwnd->control ? reinterpret_cast<LRESULT>(fontOfControl(hwnd->control->font())) : 0;
    case BM_GETCHECK: return buttonOf(hwnd) && buttonOf(hwnd)->isChecked() ? 1 : 0;
    case BM_SETCHECK:
        if (auto* b = buttonOf(hwnd)) {
            QSignalBlocker block(b);
            b->setChecked(wParam != 0);
        }
        return 0;
    case EM_LIMITTEXT:
        // A limit of 0 means the largest length, taken as 32767 here; other kinds of control
        // ignore the message.
        if (auto* e = qobject_cast<QLineEdit*>(hwnd->control)) e->setMaxLength(wParam ? static_cast<int>(wParam) : 32767);
        return 0;
    case LB_ADDSTRING:
    case CB_ADDSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        QString item = ansiToQt(text ? text : "", text ? static_cast<int>(std::strlen(text)) : 0);
        if (auto* l = listOf(hwnd)) {
            QSignalBlocker block(l);
            auto* it = new QListWidgetItem(item);
            l->addItem(it);
            if (hwnd->controlStyle & LBS_SORT) l->sortItems();
            // The row is looked up after sorting, as the new item may have moved: adding "b" to a
            // sorted list of "a" and "c" returns 1, not 2.
            return l->row(it);
        }
        if (auto* c = comboOf(hwnd)) {
            QSignalBlocker block(c);
            c->addItem(item);
            return c->count() - 1;
        }
        return LB_ERR;
    }
    case LB_DELETESTRING: {
        auto* l = listOf(hwnd);
        const int row = static_cast<int>(wParam);
        if (!l || row < 0 || row >= l->count()) return LB_ERR;
        QSignalBlocker block(l);
        // takeItem removes the item from the list and hands its ownership to the caller, so it
        // must be deleted here. The reply is the number of items left.
        delete l->takeItem(row);
        return l->count();
    }
    case LB_RESETCONTENT:
    case CB_RESETCONTENT:
        if (auto* l = listOf(hwnd)) {
            QSignalBlocker block(l);
            l->clear();
        }
        if (auto* c = comboOf(hwnd)) {
            QSignalBlocker block(c);
            c->clear();
        }
        return 0;
    case LB_SETCURSEL:
    case CB_SETCURSEL: {
        // The row travels in an unsigned wParam; going through the signed type of the same width
        // brings -1 back as -1, which means no selection.
        const int row = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (auto* l = listOf(hwnd)) {
            QSignalBlocker block(l);
            if (row < 0 || row >= l->count()) {
                l->setCurrentRow(-1);
                // Both cases clear the selection, but only a row past the end is an error. In a
                // list of three items, -1 returns 0 and 3 returns LB_ERR.
                return row < 0 ? 0 : LB_ERR;
            }
            l->setCurrentRow(row);
            return row;
        }
        if (auto* c = comboOf(hwnd)) {
            QSignalBlocker block(c);
            c->setCurrentIndex(row < c->count() ? row : -1);
            return c->currentIndex();
        }
        return LB_ERR;
    }
    case LB_GETCURSEL:
    case CB_GETCURSEL: {
        int row = -1;
        // The selected line, which is not yet the current one while Qt
        // tells of a change made with the keys.
        if (auto* l = listOf(hwnd)) {
            const QList<QListWidgetItem*> selected = l->selectedItems();
            row = selected.isEmpty() ? -1 : l->row(selected.front());
        }
        if (auto* c = comboOf(hwnd)) row = c->currentIndex();
        return row < 0 ? LB_ERR : row;
    }
    case LB_GETCOUNT:
        if (auto* l = listOf(hwnd)) return l->count();
        return LB_ERR;
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
    case CB_GETLBTEXT: {
        const int row = static_cast<int>(wParam);
        QString text;
        if (auto* l = listOf(hwnd)) {
            if (row < 0 || row >= l->count()) return LB_ERR;
            text = l->item(row)->text();
        } else if (auto* c = comboOf(hwnd)) {
            if (row < 0 || row >= c->count()) return LB_ERR;
            text = c->itemText(row);
        } else {
            return LB_ERR;
        }
        // A length query passes no buffer, so copyOut only counts. The length is that of the
        // converted ANSI text without its terminating NUL.
        return copyOut(text, message == LB_GETTEXTLEN ? 0 : lParam);
    }
    default: return defWindowProc(hwnd, message, wParam, lParam);
    }
}

// dialogBox calls this before it creates any window; the static flag makes later calls do nothing,
// so the two classes are registered once.
void registerDialogClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    WindowClass dialog;
    dialog.proc = dialogWindowProc;
    dialog.className = DIALOG_CLASS;
    dialog.background = stockBrush(LTGRAY_BRUSH);
    registerClass(dialog);
    WindowClass control;
    control.proc = controlWindowProc;
    control.className = CONTROL_CLASS;
    registerClass(control);
}

// The other automatic radio buttons of the group lose their check.
void checkRadio(HWND chosen) {
    for (QRadioButton* r : chosen->parent->frame->findChildren<QRadioButton*>()) {
        HWND w = windowOfWidget(r);
        if (w && w != chosen && w->controlGroup == chosen->controlGroup) {
            QSignalBlocker block(r);
            r->setChecked(false);
        }
    }
}

// Builds the Qt widget for one control inside the control's client area and connects its signals
// to notify. Reads controlKind and not the class name, so dialogBox must set that field first. The
// widget belongs to the host by Qt parentage. An unknown kind gives null.
QWidget* makeControlWidget(HWND w, const DialogItem& item, const QFont& font) {
    QWidget* host = w->client;
    QWidget* widget = nullptr;
    const std::string text = item.text ? item.text : "";
    switch (w->controlKind) {
    case PUSH_BUTTON: {
        auto* b = new QPushButton(ansiToQt(text.data(), static_cast<int>(text.size())), host);
        // With auto-default off, a focused button does not become the default by itself, so
        // isDefault in DialogKeys finds the button the description marked with BS_DEFPUSHBUTTON.
        b->setAutoDefault(false);
        b->setDefault((item.style & 0xF) == BS_DEFPUSHBUTTON);
        QObject::connect(b, &QPushButton::clicked, b, [w]() { notify(w, BN_CLICKED); });
        widget = b;
        break;
    }
    case CHECK_BOX: {
        auto* b = new QCheckBox(ansiToQt(text.data(), static_cast<int>(text.size())), host);
        const bool automatic = (item.style & 0xF) == BS_AUTOCHECKBOX;
        QObject::connect(b, &QCheckBox::clicked, b, [w, b, automatic](bool checked) {
            if (!automatic) {
                // Qt has already toggled the box when clicked arrives. Undoing that before notify
                // means the dialog reads the old state with BM_GETCHECK and decides on the new one
                // itself.
                QSignalBlocker block(b);
                b->setChecked(!checked);  // a plain check box is checked by its dialog
            }
            notify(w, BN_CLICKED);
        });
        widget = b;
        break;
    }
    case RADIO_BUTTON: {
        auto* b = new QRadioButton(ansiToQt(text.data(), static_cast<int>(text.size())), host);
        b->setAutoExclusive(false);  // each control has a host of its own; groups are kept here
        const bool automatic = (item.style & 0xF) == BS_AUTORADIOBUTTON;
        QObject::connect(b, &QRadioButton::clicked, b, [w, b, automatic](bool) {
            QSignalBlocker block(b);
            if (automatic) {
                // Without Qt's exclusion a click on a checked radio button would uncheck it, so it
                // is set again. Its group is cleared before notify, so the dialog finds exactly
                // the new choice.
                b->setChecked(true);
                checkRadio(w);
            } else {
                b->setChecked(!b->isChecked());
            }
            notify(w, BN_CLICKED);
        });
        widget = b;
        break;
    }
    case GROUP_BOX: {
        auto* g = new QGroupBox(withoutMnemonic(text), host);
        // A group box usually surrounds other controls; letting the mouse through keeps it from
        // taking clicks meant for them.
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget = g;
        break;
    }
    case LINE_EDIT: {
        auto* e = new QLineEdit(ansiToQt(text.data(), static_cast<int>(text.size())), host);
        e->setReadOnly(item.style & ES_READONLY);
        QObject::connect(e, &QLineEdit::textChanged, e, [w]() { notify(w, EN_CHANGE); });
        widget = e;
        break;
    }
    case TEXT_EDIT: {
        auto* e = new QPlainTextEdit(editText(text), host);
        e->setReadOnly(item.style & ES_READONLY);
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [w]() { notify(w, EN_CHANGE); });
        widget = e;
        break;
    }
    case STATIC_TEXT: {
        auto* l = new QLabel(withoutMnemonic(text), host);
        const std::uint32_t align = item.style & 0x3;
        l->setAlignment((align == SS_CENTER ? Qt::AlignHCenter : align == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                        Qt::AlignTop);
        widget = l;
        break;
    }
    case LIST_BOX: widget = makeListBox(w, item.style, host); break;
    case STATIC_ICON: {
        // The icon's picture at its own size in the control's top-left corner.
        auto* l = new QLabel(host);
        // For an icon control the item's text is the name of the icon to load, not a caption. If
        // no icon is found the label stays empty.
        if (HICON icon = loadIcon(text.c_str())) l->setPixmap(iconPixmap(icon));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = l;
        break;
    }
    case STATIC_FRAME: {
        auto* f = new QFrame(host);
        const std::uint32_t low = item.style & 0xF;
        f->setFrameStyle(QFrame::Box | QFrame::Plain);
        QPalette p = f->palette();
        p.setColor(QPalette::WindowText, low == SS_BLACKFRAME ? QColor(0, 0, 0)
                                         : low == SS_GRAYFRAME ? QColor(128, 128, 128)
                                                               : QColor(255, 255, 255));
        f->setPalette(p);
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget = f;
        break;
    }
    case COMBO_BOX: {
        auto* c = new QComboBox(host);
        // Qt emits activated only for a choice by the user, so setting the row by CB_SETCURSEL
        // sends no CBN_SELCHANGE.
        QObject::connect(c, &QComboBox::activated, c, [w]() { notify(w, CBN_SELCHANGE); });
        widget = c;
        break;
    }
    default: return nullptr;
    }
    widget->setFont(font);
    widget->setGeometry(0, 0, host->width(), host->height());
    widget->show();
    w->client->setFocusPolicy(Qt::NoFocus);
    // Focus given to the host window is passed on to the Qt widget, which is the one that takes
    // the keys.
    w->client->setFocusProxy(widget);
    return widget;
}

}  // namespace

// Carries a new window title over to the Qt widget, in the form its type needs: buttons keep their
// "&" for Qt to read, labels and group boxes lose it, and multi-line edits get plain LF line ends.
// A control that has no widget yet is skipped.
void controlTextChanged(HWND hwnd) {
    QWidget* c = hwnd->control;
    if (!c) return;
    const QString plain = ansiToQt(hwnd->title.data(), static_cast<int>(hwnd->title.size()));
    if (auto* b = qobject_cast<QAbstractButton*>(c)) b->setText(plain);
    else if (auto* l = qobject_cast<QLabel*>(c)) l->setText(withoutMnemonic(hwnd->title));
    else if (auto* e = qobject_cast<QLineEdit*>(c)) {
        // The widget's own signal is blocked and EN_CHANGE sent by hand, so the dialog hears of
        // the change exactly once, even when the new text equals the old.
        QSignalBlocker block(e);
        e->setText(plain);
        notify(hwnd, EN_CHANGE);
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(c)) {
        QSignalBlocker block(t);
        t->setPlainText(editText(hwnd->title));
        notify(hwnd, EN_CHANGE);
    } else if (auto* g = qobject_cast<QGroupBox*>(c)) g->setTitle(withoutMnemonic(hwnd->title));
    else if (auto* cb = qobject_cast<QComboBox*>(c)) cb->setCurrentIndex(cb->findText(plain));
}

// The opposite of controlTextChanged: refreshes the stored title from widgets whose text the user
// can alter. Other kinds keep the title they have. In a multi-line edit each LF becomes CR LF, so
// "a\nb" is stored as "a\r\nb".
void controlTextFetch(HWND hwnd) {
    QWidget* c = hwnd->control;
    if (auto* e = qobject_cast<QLineEdit*>(c)) hwnd->title = qtToAnsi(e->text());
    else if (auto* t = qobject_cast<QPlainTextEdit*>(c)) {
        std::string s = qtToAnsi(t->toPlainText()), r;
        for (char ch : s) {
            if (ch == '\n') r.push_back('\r');
            r.push_back(ch);
        }
        hwnd->title = r;
    } else if (auto* cb = qobject_cast<QComboBox*>(c)) hwnd->title = qtToAnsi(cb->currentText());
}

// Creates the dialog and its controls, lets the procedure initialise them, then runs an event loop
// until endDialog is called or the window is gone. Returns the value given to endDialog, or
// NO_SUCH_DIALOG.
int dialogBox(const DialogTemplate& dialog, HWND owner, DLGPROC proc, LPARAM initParam) {
    registerDialogClasses();
    QFont font = dialog.fontName ? QFont(QString::fromLatin1(dialog.fontName)) : QApplication::font();
    font.setPointSize(dialog.pointSize > 0 ? dialog.pointSize : 8);
    QFontMetrics metrics(font);
    // Descriptions measure in quarters of the average character width and eighths of the character
    // height, so a dialog grows with its font. For a font 6 pixels wide and 16 high, 50 units
    // across are 50 * 6 / 4 = 75 pixels and 14 down are 14 * 16 / 8 = 28. Multiplying before
    // dividing keeps the fractions, and the floor of 1 keeps sizes from collapsing to zero.
    const int baseX = std::max(1, metrics.averageCharWidth()), baseY = std::max(1, metrics.height());
    auto px = [&](int du) { return du * baseX / 4; };
    auto py = [&](int du) { return du * baseY / 8; };

    int x = px(dialog.x), y = py(dialog.y);
    // The position in the description is relative to the owner's top-left corner; without an owner
    // it is taken as a screen position.
    if (isWindow(owner)) {
        Rect r;
        getWindowRect(owner, &r);
        x += r.left;
        y += r.top;
    }
    HWND dlg = createWindow(DIALOG_CLASS, dialog.title, WS_POPUP | WS_CAPTION, x, y, px(dialog.width),
                            py(dialog.height), owner, nullptr, 0);
    if (!dlg) return NO_SUCH_DIALOG;
    dlg->isDialog = true;
    dlg->frame->setWindowModality(Qt::ApplicationModal);
    dlg->frame->setFixedSize(px(dialog.width), py(dialog.height));
    auto* keys = new DialogKeys(dlg);
    HWND first = nullptr;
    int group = 0;
    for (int i = 0; i < dialog.itemCount; ++i) {
        const DialogItem& item = dialog.items[i];
        const int kind = kindOf(item);
        if (!kind) continue;
        // An item with WS_GROUP opens a new group that lasts until the next such item. Three radio
        // buttons of which the first and third carry the flag get the numbers 1, 1 and 2, so
        // checkRadio treats the third apart.
        if (item.style & WS_GROUP) ++group;
        HWND c = createWindow(CONTROL_CLASS, item.text, WS_CHILD | WS_VISIBLE | (item.style & WS_DISABLED),
                              px(item.x), py(item.y), px(item.width), py(item.height), dlg, nullptr, 0);
        if (!c) continue;
        // These fields must be filled before makeControlWidget, which reads the kind, and before
        // any click, since notify and checkRadio read the id and the group.
        c->controlId = item.id;
        c->controlKind = kind;
        c->controlGroup = group;
        c->controlStyle = item.style;
        c->control = makeControlWidget(c, item, font);
        if (c->control) c->control->installEventFilter(keys);
        // Repeated now that the Qt widget exists; the style given to createWindow was applied
        // before there was one.
        if (item.style & WS_DISABLED) enableWindow(c, false);
        const bool focusable = kind != STATIC_TEXT && kind != STATIC_ICON && kind != STATIC_FRAME && kind != GROUP_BOX;
        // Remembers the first enabled control that can take input, in the order of the
        // description. It is passed to WM_INITDIALOG and may receive the initial focus.
        if (!first && focusable && !(item.style & WS_DISABLED)) first = c;
    }
    // Installed only after all the controls exist, so the procedure never sees messages from a
    // half-built dialog, yet before the calls below, which need it.
    dlg->dialogProc = proc;
    // A jump out of the initialisation must not leave the dialog behind.
    bool focusFirst = false;
    try {
        measureOwnerDrawnLists(dlg);
        // A nonzero answer to WM_INITDIALOG asks for the focus on the first control. A procedure
        // that has set the focus itself returns zero so that its choice stands.
        focusFirst = sendMessage(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam) != 0;
    } catch (...) {
        destroyWindow(dlg);
        throw;
    }
    enterModal();
    // The procedure may have called endDialog, or destroyed the window, during WM_INITDIALOG. The
    // dialog is then never shown, and a result already set is still returned.
    if (isWindow(dlg) && !dlg->dialogEnded) {
        showWindow(dlg, SW_SHOW);
        if (focusFirst && isWindow(first)) setFocus(first);
        // The loop sleeps until events arrive and checks the window again after each batch, so a
        // dialog ended inside a handler is left once that handler has returned.
        QEventLoop loop;
        while (isWindow(dlg) && !dlg->dialogEnded) loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    leaveModal();
    // The result lives in the window, so it has to be read before destroyWindow.
    const int result = isWindow(dlg) ? dlg->dialogResult : NO_SUCH_DIALOG;
    destroyWindow(dlg);
    return result;
}

// Only records the result and raises the flag; dialogBox's loop notices it and destroys the
// window. Code after this call in the dialog procedure can therefore still use the dialog and its
// controls. Windows not made by dialogBox are ignored.
void endDialog(HWND dialog, int result) {
    if (!isWindow(dialog) || !dialog->isDialog) return;
    dialog->dialogResult = result;
    dialog->dialogEnded = true;
}

// Looks only at the direct children of the client area, where the control windows sit, and not at
// the Qt widgets inside them. If two controls share an id, the first one found is returned.
HWND getDlgItem(HWND dialog, int id) {
    if (!isWindow(dialog)) return nullptr;
    for (QWidget* w : dialog->client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        HWND c = windowOfWidget(w);
        if (c && c->parent == dialog && c->controlId == id) return c;
    }
    return nullptr;
}

// A missing control yields 0, the same as a genuine reply of 0. So isDlgButtonChecked reports
// false for an id that does not exist, and checkDlgButton does nothing.
LRESULT sendDlgItemMessage(HWND dialog, int id, unsigned message, WPARAM wParam, LPARAM lParam) {
    HWND c = getDlgItem(dialog, id);
    return c ? sendMessage(c, message, wParam, lParam) : 0;
}

void setDlgItemText(HWND dialog, int id, const char* text) {
    if (HWND c = getDlgItem(dialog, id)) setWindowText(c, text);
}

// For a missing control the buffer is still made an empty string, so the caller can read it
// without checking the returned length.
int getDlgItemText(HWND dialog, int id, char* buffer, int size) {
    HWND c = getDlgItem(dialog, id);
    if (!c) {
        if (buffer && size > 0) buffer[0] = '\0';
        return 0;
    }
    return getWindowText(c, buffer, size);
}

void checkDlgButton(HWND dialog, int id, bool checked) { sendDlgItemMessage(dialog, id, BM_SETCHECK, checked ? 1 : 0, 0); }

bool isDlgButtonChecked(HWND dialog, int id) { return sendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0) != 0; }

}  // namespace platform
