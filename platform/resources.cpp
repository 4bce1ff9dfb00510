// Cursors and icons, and the registry of Tarn's compiled-in resources:
// strings, bitmaps, cursors, icons, menus, accelerators and dialogs, found
// by name (without regard to case) or number.
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <cstring>
#include <map>

#include "platform/internal.h"

namespace platform {

// An HCURSOR points at one of these. registerCursor makes them on the heap, while
// loadStandardCursor keeps its own in a static map.
struct CursorObject {
    QCursor cursor;
};

// Holds one picture in two forms: applyIcon gives the QIcon to a window's frame, and iconPixmap
// hands out the plain pixmap.
struct IconObject {
    QIcon icon;
    QPixmap picture;
};

namespace {

// Makes the key under which a name is stored and looked up. A null name becomes the empty string,
// and the cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string lowerCase(const char* s) {
    std::string r = s ? s : "";
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// The name tables are keyed by lowerCase(name), so the register and load functions must both go
// through it. Registering a name again replaces the entry. Menus are kept as builder functions,
// the other kinds as finished handles, strings or pointers.
struct Resources {
    std::map<int, std::string> strings;
    std::map<std::string, HBITMAP> bitmaps;
    std::map<std::string, HCURSOR> cursors;
    std::map<std::string, HICON> icons;
    std::map<std::string, HMENU (*)()> menus;
    std::map<std::string, HACCEL> accelerators;
    std::map<std::string, const DialogTemplate*> dialogs;
};
Resources resources;

}  // namespace

HACCEL loadAccelerators(const char* name) {
    auto it = resources.accelerators.find(lowerCase(name));
    return it == resources.accelerators.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- cursors and icons

const QCursor& qtCursor(HCURSOR cursor) {
    // Made on the first call and not at program start, because a QCursor needs the application
    // object to exist.
    static const QCursor arrow(Qt::ArrowCursor);
    return cursor ? cursor->cursor : arrow;
}

// Returns the same handle for the same id, which lets setCursor compare handles. Map nodes do not
// move when others are added, so handles given out earlier stay valid. An id without a case below
// gets an arrow of its own.
HCURSOR loadStandardCursor(int id) {
    static std::map<int, CursorObject> standard;
    auto it = standard.find(id);
    if (it != standard.end()) return &it->second;
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (id) {
    case IDC_IBEAM: shape = Qt::IBeamCursor; break;
    case IDC_WAIT: shape = Qt::WaitCursor; break;
    case IDC_CROSS: shape = Qt::CrossCursor; break;
    case IDC_SIZEALL: shape = Qt::SizeAllCursor; break;
    case IDC_HAND: shape = Qt::PointingHandCursor; break;
    default: break;
    }
    return &(standard[id] = CursorObject{QCursor(shape)});
}

HCURSOR loadCursor(const char* name) {
    auto it = resources.cursors.find(lowerCase(name));
    return it == resources.cursors.end() ? nullptr : it->second;
}

namespace {
HCURSOR shownCursor = nullptr;
}

// The shape shown until the next setCursor: the whole application shows it
// (the garbage collector's cursor, the toolbar's hand), nullptr gives every
// window its class cursor back.
HCURSOR setCursor(HCURSOR cursor) {
    HCURSOR old = shownCursor;
    if (cursor == shownCursor) return old;
    // The old override is taken off before the new one goes on. Qt stacks override cursors, so
    // without this each change would leave another one behind, and nullptr would uncover the
    // previous shape instead of the class cursor.
    if (shownCursor) QApplication::restoreOverrideCursor();
    shownCursor = cursor;
    if (cursor) QApplication::setOverrideCursor(cursor->cursor);
    return old;
}

void destroyCursor(HCURSOR) {
    // Cursors are shared resources that live as long as the program.
}

void applyIcon(HWND hwnd, HICON icon) {
    if (icon && hwnd->frame) hwnd->frame->setWindowIcon(icon->icon);
}

HICON loadIcon(const char* name) {
    auto it = resources.icons.find(lowerCase(name));
    return it == resources.icons.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- resources

void registerString(int id, const char* text) { resources.strings[id] = text ? text : ""; }

// Copies at most size - 1 bytes and ends them with a NUL: "Hello" into a buffer of 4 gives "Hel"
// and returns 3. An unknown id leaves an empty string and returns 0.
int loadString(int id, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    auto it = resources.strings.find(id);
    if (it == resources.strings.end()) return 0;
    int n = static_cast<int>(std::min<size_t>(it->second.size(), static_cast<size_t>(size - 1)));
    std::memcpy(buffer, it->second.data(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

void registerBitmap(const char* name, HBITMAP bitmap) { resources.bitmaps[lowerCase(name)] = bitmap; }

HBITMAP loadBitmap(const char* name) {
    auto it = resources.bitmaps.find(lowerCase(name));
    return it == resources.bitmaps.end() ? nullptr : it->second;
}

void registerCursor(const char* name, HBITMAP picture, HBITMAP mask, int hotX, int hotY) {
    // The picture's black pixels are drawn, the mask's white ones are clear.
    QImage pic = bitmapImage(picture).convertToFormat(QImage::Format_ARGB32);
    QImage m = mask ? bitmapImage(mask) : QImage();
    // ARGB32 gives the picture an alpha channel, so writing 0 makes a pixel fully transparent.
    // Pixels beyond a smaller mask, or without any mask, stay as they are.
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x)
            if (!m.isNull() && x < m.width() && y < m.height() && qRed(m.pixel(x, y)) > 127)
                pic.setPixel(x, y, 0);
    resources.cursors[lowerCase(name)] = new CursorObject{QCursor(QPixmap::fromImage(pic), hotX, hotY)};
}

void registerIcon(const char* name, HBITMAP picture) {
    QPixmap pixmap = QPixmap::fromImage(bitmapImage(picture));
    resources.icons[lowerCase(name)] = new IconObject{QIcon(pixmap), pixmap};
}

QPixmap iconPixmap(HICON icon) { return icon ? icon->picture : QPixmap(); }

void registerMenu(const char* name, HMENU (*build)()) { resources.menus[lowerCase(name)] = build; }

HMENU loadMenu(const char* name) {
    auto it = resources.menus.find(lowerCase(name));
    // Calls the builder, so each load runs it again instead of sharing one stored menu.
    return it == resources.menus.end() ? nullptr : it->second();
}

// The table is built once here, and loadAccelerators then returns that same handle each time.
void registerAccelerators(const char* name, const Accelerator* entries, int count) {
    resources.accelerators[lowerCase(name)] = createAcceleratorTable(entries, count);
}

// Keeps just the pointer, so the template must outlive its entry in the registry.
void registerDialog(const char* name, const DialogTemplate* dialog) { resources.dialogs[lowerCase(name)] = dialog; }

const DialogTemplate* findDialog(const char* name) {
    auto it = resources.dialogs.find(lowerCase(name));
    return it == resources.dialogs.end() ? nullptr : it->second;
}

}  // namespace platform
