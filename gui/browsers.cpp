// The class, name and type-constructor browsers: modal dialogs that show
// what the loaded scripts define, read straight from the interpreter's
// tables, each line with a small picture in front of it.  Their texts are
// printed by the output subsystem into the shared text buffer; their edit
// buttons start the editor at the line that defines the selected object.
//
// A browser may open while the interpreter is in the middle of a command
// (the menu is served by the message pump, which runs during evaluations),
// so it changes nothing in the tables and starts no garbage collection:
// the objects it lists are table entries, which never move, kept in
// vectors, and the few pairs it builds to print a type applied to its
// variables are taken only while the free list holds them (see Scratch).
#include "gui/browsers.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/console.h"
#include "driver/driver.h"
#include "gui/browser_resources.h"
#include "output/output.h"
#include "storage/storage.h"

namespace gui {

using namespace platform;
using storage::Cell;
using storage::Class;
using storage::Inst;
using storage::Name;
using storage::NIL;
using storage::Tycon;

namespace {

constexpr const char* APPLICATION_TITLE = "Tarn";
constexpr int TEXT_LEFT = 21;        // a line's text, from the line's left edge
constexpr int PICTURE_LEFT = 4;      // its picture
constexpr int NOTE_INDENT = 15;      // constructor and selector lines of the notes
constexpr int COLUMN_WIDTH = 100;    // the least width of the name and type-constructor columns

struct Hooks {
    BrowserHook opened = nullptr;
    HWND dialog = nullptr;  // the browser that is open, the owner of its boxes
};
Hooks hooks;

// ---------------------------------------------------------------- texts

// What `print` writes to the null stream, as one line of text (at most the
// shared buffer's size).
template <class Print>
std::string printed(Print print) {
    console::sharedTextIndex = 0;
    print();
    console::streamPutChar('\n', nullptr);
    return console::SharedTextBuffer;
}

void put(const char* text) { console::streamPrintf(nullptr, "%s", text); }

// Pairs a browser may take off the free list without starting a
// collection: counted once, with a margin, when a list is filled.  A
// collection now could lose cells that the interrupted command holds only
// in its own variables.
class Scratch {
public:
    Scratch() : left_(storage::detail::collectOnEveryAlloc ? 0 : storage::freeCount() - MARGIN) {}
    bool take(int pairs) {
        if (pairs > left_) return false;
        left_ -= pairs;
        return true;
    }

private:
    static constexpr int MARGIN = 16;
    int left_;
};

// T a b ... with the variables named by position.  Without room for the
// pairs, in the prefix form ([] a, (,) a b) that needs none.
void putApplied(Cell head, int arity, Scratch& scratch) {
    if (scratch.take(arity)) {
        Cell type = head;
        for (int k = 0; k < arity; ++k) type = storage::ap(type, storage::makeOffset(k));
        output::printType(nullptr, type);
        return;
    }
    if (arity > 0) put("(");
    output::printType(nullptr, head);
    for (int k = 0; k < arity; ++k) {
        put(" ");
        output::putTypeVar(k);
    }
    if (arity > 0) put(")");
}

// C (T a b ...): an instance's head as a predicate.
void putInstanceHead(Inst i, Scratch& scratch) {
    const storage::InstRecord& r = storage::inst(i);
    if (scratch.take(r.arity + 1)) {
        output::printPredicate(nullptr, storage::instanceHead(i));
        return;
    }
    output::printPredicate(nullptr, r.cls);
    put(" ");
    putApplied(r.head, r.arity, scratch);
}

// instance [context =>] C (T a ...)
std::string instanceLine(Inst i, Scratch& scratch) {
    return printed([&] {
        put("instance ");
        if (storage::inst(i).specifics != NIL) {
            output::printContext(nullptr, storage::inst(i).specifics);
            put(" => ");
        }
        putInstanceHead(i, scratch);
    });
}

// name :: type, with an operator in parentheses.
std::string typedName(Name n, const char* kind = "") {
    return printed([&] {
        put(kind);
        output::printExpression(nullptr, n);
        put(" :: ");
        if (storage::name(n).type == NIL)
            put("<Unknown type>");
        else
            output::printType(nullptr, storage::name(n).type);
    });
}

const char* textOf(storage::Text t) { return storage::textString(t); }

// The entries of a table whose texts the listings show (neither generated
// nor starting with '_'), sorted by text as ":names" sorts them: byte
// order, equal texts in table order.
template <class Entry>
std::vector<Cell> listedByText(Cell first, Cell end, Entry entry) {
    std::vector<Cell> cells;
    for (Cell c = first; c < end; ++c) {
        const storage::Text t = entry(c).text;
        if (!storage::isGeneratedText(t) && textOf(t)[0] != '_') cells.push_back(c);
    }
    std::stable_sort(cells.begin(), cells.end(),
                     [&](Cell a, Cell b) { return std::strcmp(textOf(entry(a).text), textOf(entry(b).text)) < 0; });
    return cells;
}

// ---------------------------------------------------------------- pictures in front of lines

// A line's picture in two variants: the key colour replaced by the window
// colour for a normal line and by the highlight colour for a selected one.
struct LinePicture {
    HBITMAP normal = nullptr;
    HBITMAP selected = nullptr;
};

std::uint32_t pixelOf(COLORREF c) {
    return (static_cast<std::uint32_t>(redOf(c)) << 16) | (static_cast<std::uint32_t>(greenOf(c)) << 8) |
           static_cast<std::uint32_t>(blueOf(c));
}

HBITMAP withKeyReplaced(HBITMAP source, COLORREF by) {
    const Size size = getBitmapSize(source);
    std::vector<std::uint32_t> pixels(static_cast<size_t>(size.cx * size.cy));
    if (pixels.empty() || !getBitmapBits(source, pixels.data())) return nullptr;
    for (std::uint32_t& p : pixels)
        if (p == pixelOf(KEY_COLOUR)) p = pixelOf(by);
    return createBitmap(size.cx, size.cy, pixels.data());
}

LinePicture preparePicture(const char* name) {
    HBITMAP source = loadBitmap(name);
    if (!source) return {};
    return {withKeyReplaced(source, getSysColor(COLOR_WINDOW)), withKeyReplaced(source, getSysColor(COLOR_HIGHLIGHT))};
}

void releasePicture(LinePicture& p) {
    if (p.normal) deleteBitmap(p.normal);
    if (p.selected) deleteBitmap(p.selected);
    p = {};
}

// The height of every owner-drawn line: the picture's and one pixel.
int lineHeightOf(const char* picture) {
    HBITMAP b = loadBitmap(picture);
    return b ? getBitmapSize(b).cy + 1 : 16;
}

void drawBitmap(HDC hdc, HBITMAP bitmap, int x, int y) {
    if (!bitmap) return;
    HDC memory = createCompatibleDC(hdc);
    selectBitmap(memory, bitmap);
    const Size size = getBitmapSize(bitmap);
    bitBlt(hdc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    deleteDC(memory);
}

// One line of an owner-drawn list: its background in the window or the
// highlight colour, the text `textLeft` pixels in, the picture (if any)
// `pictureLeft` pixels in, and the focus rectangle on the selected line
// while the list has the focus.  The whole line is filled, so that a line
// that loses the highlight keeps none of it.
void drawLine(const DrawItemStruct& dis, const std::string& text, const LinePicture* picture, int textLeft,
              int pictureLeft) {
    if (dis.itemId < 0 || !(dis.itemAction & (ODA_DRAWENTIRE | ODA_SELECT | ODA_FOCUS))) return;
    const bool selected = dis.itemState & ODS_SELECTED;
    HDC hdc = dis.hdc;
    const Rect& r = dis.rcItem;
    HBRUSH background = createSolidBrush(getSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    fillRect(hdc, &r, background);
    deleteBrush(background);
    setTextColor(hdc, getSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    setBkMode(hdc, TRANSPARENT);
    TextMetrics tm;
    getTextMetrics(hdc, &tm);
    const int height = r.bottom - r.top;
    textOut(hdc, r.left + textLeft, r.top + (height - tm.height) / 2, text.data(), static_cast<int>(text.size()));
    if (picture) {
        HBITMAP b = selected ? picture->selected : picture->normal;
        drawBitmap(hdc, b, r.left + pictureLeft, r.top + (height - getBitmapSize(b).cy) / 2);
    }
    if (selected && (dis.itemState & ODS_FOCUS)) drawFocusRect(hdc, &r);
}

// The browser's own picture, where its control 6000 lies.
void paintDialogPicture(HWND dialog, const char* picture) {
    PaintStruct ps;
    HDC hdc = beginPaint(dialog, &ps);
    if (HWND marker = getDlgItem(dialog, ID_PICTURE); hdc && marker) {
        Rect box;
        getWindowRect(marker, &box);
        Point at{box.left, box.top};
        screenToClient(dialog, &at);
        drawBitmap(hdc, loadBitmap(picture), at.x, at.y);
    }
    endPaint(dialog, &ps);
}

// ---------------------------------------------------------------- lists

LRESULT sendItem(HWND dialog, int id, unsigned message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return sendDlgItemMessage(dialog, id, message, wParam, lParam);
}

int selectionOf(HWND dialog, int id) {
    const LRESULT r = sendItem(dialog, id, LB_GETCURSEL);
    return r == LB_ERR ? -1 : static_cast<int>(r);
}

Cell selectedCell(HWND dialog, int id) {
    const int row = selectionOf(dialog, id);
    if (row < 0) return NIL;
    const LRESULT data = sendItem(dialog, id, LB_GETITEMDATA, static_cast<WPARAM>(row));
    return data == LB_ERR ? Cell{NIL} : static_cast<Cell>(data);
}

std::string lineText(HWND dialog, int id, int row) {
    const LRESULT n = sendItem(dialog, id, LB_GETTEXTLEN, static_cast<WPARAM>(row));
    if (n == LB_ERR || n < 0) return {};
    std::string text(static_cast<size_t>(n) + 1, '\0');
    sendItem(dialog, id, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n));
    return text;
}

// Adds a line with a text and the object it stands for; its row.
int addLine(HWND dialog, int id, const std::string& text, Cell object) {
    const LRESULT row = sendItem(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (row != LB_ERR) sendItem(dialog, id, LB_SETITEMDATA, static_cast<WPARAM>(row), object);
    return static_cast<int>(row);
}

// The main list's columns as wide as its widest line, picture included, and
// never narrower than the columns the browsers have always had: no name is
// cut short.
void fitColumns(HWND dialog) {
    constexpr int MARGIN = 6;
    HWND list = getDlgItem(dialog, ID_MAIN_LIST);
    HDC hdc = getDC(list);
    if (!hdc) return;
    HFONT old = selectFont(hdc, reinterpret_cast<HFONT>(sendMessage(list, WM_GETFONT, 0, 0)));
    int width = COLUMN_WIDTH;
    const int lines = static_cast<int>(sendItem(dialog, ID_MAIN_LIST, LB_GETCOUNT));
    for (int row = 0; row < lines; ++row) {
        const std::string text = lineText(dialog, ID_MAIN_LIST, row);
        width = std::max(width, TEXT_LEFT + getTextExtent(hdc, text.data(), static_cast<int>(text.size())).cx + MARGIN);
    }
    selectFont(hdc, old);
    releaseDC(list, hdc);
    sendItem(dialog, ID_MAIN_LIST, LB_SETCOLUMNWIDTH, static_cast<WPARAM>(width));
}

// The search field: the first line, from the top, that begins with what is
// typed (case ignored) becomes the selection; nothing changes when no line
// does.  True when the selection moved.
bool searchList(HWND dialog, int field, int list) {
    char typed[256];
    getDlgItemText(dialog, field, typed, sizeof typed);
    const LRESULT row = sendItem(dialog, list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(typed));
    if (row == LB_ERR) return false;
    sendItem(dialog, list, LB_SETCURSEL, static_cast<WPARAM>(row));
    return true;
}

// ---------------------------------------------------------------- editing a definition

void information(const char* text) { messageBox(hooks.dialog, text, APPLICATION_TITLE, MB_OK | MB_ICONINFORMATION); }

// Makes the file of the script that defined an object, at the object's
// line, the file to edit, and starts the editor there.  The editor runner
// reports a missing editor setting or a program that cannot be started on
// the console and ends by the error jump, which must not cross the dialog's
// frame: the console window behind the browser holds the reason, and a box
// says so, since the browser keeps the console out of sight.
void editDefinition(int script, int line) {
    const char* file = driver::scriptFile(script);
    if (!file) {
        information("No definition available.");
        return;
    }
    driver::setLastEdit(file, line);
    const std::string name = file;  // the runner must not see the file change under it
    try {
        driver::runEditor(line, name.c_str());
    } catch (const driver::RecoveryJump&) {
        information("The editor could not be started:\nthe console window says why.");
    }
}

// Runs one browser: registers what it needs, refuses to open a second
// time while it is open, and gives its boxes the dialog as owner.
int runBrowser(const DialogTemplate& dialog, HWND owner, DLGPROC proc) {
    static bool open = false;
    if (open) return IDCANCEL;
    registerBrowserResources();
    open = true;
    struct Closing {
        ~Closing() {
            open = false;
            hooks.dialog = nullptr;
        }
    } closing;
    return dialogBox(dialog, owner, proc, 0);
}

void opened(HWND dialog) {
    hooks.dialog = dialog;
    // Control 6000 only marks the place of the browser's picture; shown, it
    // would cover the picture the dialog draws there.
    if (HWND marker = getDlgItem(dialog, ID_PICTURE)) showWindow(marker, SW_HIDE);
    if (hooks.opened) hooks.opened(dialog);
}

bool closes(int command) { return command == ID_CLOSE || command == ID_CANCEL; }

// The commands of the name and type-constructor browsers: a new selection
// in the main list shows its notes, a double-click or the edit button edits
// its definition, typing in the search field selects the first line it
// begins, and "C&lose" or Escape ends the browser.
void listBrowserCommand(HWND dialog, WPARAM wParam, int searchField, void (*showNotes)(HWND), void (*edit)(HWND)) {
    const int id = lowWord(wParam), code = highWord(wParam);
    if (id == ID_MAIN_LIST && code == LBN_SELCHANGE) showNotes(dialog);
    if ((id == ID_MAIN_LIST && code == LBN_DBLCLK) || id == ID_BUTTON_A) edit(dialog);
    if (id == searchField && code == EN_CHANGE && searchList(dialog, searchField, ID_MAIN_LIST)) showNotes(dialog);
    if (closes(id)) endDialog(dialog, id);
}

// ---------------------------------------------------------------- the class browser

struct ClassBrowser {
    std::unordered_map<Cell, std::string> texts;  // the line of each class, instance and member
    LinePicture classes, instances, members;
};
ClassBrowser classBrowser;

// The selected class's instances (sorted by their texts), members and
// superclasses; the last instance and member added are selected.
void fillForClass(HWND dialog, Class c) {
    for (int id : {ID_INSTANCES, ID_MEMBERS, ID_SUPERCLASSES}) sendItem(dialog, id, LB_RESETCONTENT);
    if (c == NIL) return;
    Scratch scratch;
    int last = -1;
    for (Cell is = storage::cclass(c).instances; storage::isPair(is); is = storage::snd(is)) {
        const Inst i = storage::fst(is);
        classBrowser.texts[i] = printed([&] { putInstanceHead(i, scratch); });
        last = static_cast<int>(sendItem(dialog, ID_INSTANCES, LB_ADDSTRING, 0, i));
    }
    sendItem(dialog, ID_INSTANCES, LB_SETCURSEL, static_cast<WPARAM>(last));
    last = -1;
    for (Cell ms = storage::cclass(c).members; storage::isPair(ms); ms = storage::snd(ms)) {
        const Name m = storage::fst(ms);
        classBrowser.texts[m] = typedName(m);
        last = static_cast<int>(sendItem(dialog, ID_MEMBERS, LB_ADDSTRING, 0, m));
    }
    sendItem(dialog, ID_MEMBERS, LB_SETCURSEL, static_cast<WPARAM>(last));
    std::string supers;
    for (Cell ss = storage::cclass(c).supers; storage::isPair(ss); ss = storage::snd(ss)) {
        if (!supers.empty()) supers += ", ";
        supers += textOf(storage::cclass(storage::fst(ss)).text);
    }
    sendItem(dialog, ID_SUPERCLASSES, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(supers.c_str()));
}

void editSelectedClass(HWND dialog) {
    const Class c = selectedCell(dialog, ID_MAIN_LIST);
    if (c != NIL) editDefinition(storage::scriptOfClass(c), storage::cclass(c).line);
}

void editSelectedInstance(HWND dialog) {
    const Inst i = selectedCell(dialog, ID_INSTANCES);
    if (i == NIL) return;
    if (storage::inst(i).line == 0)
        information("Built-in instance:\nNo definition available.");
    else
        editDefinition(storage::scriptOfInst(i), storage::inst(i).line);
}

bool classCommand(HWND dialog, int id, int code) {
    switch (id) {
    case ID_MAIN_LIST:
        if (code == LBN_SELCHANGE) fillForClass(dialog, selectedCell(dialog, ID_MAIN_LIST));
        if (code == LBN_DBLCLK) editSelectedClass(dialog);
        return true;
    case ID_INSTANCES:
    case ID_MEMBERS:
        if (code == LBN_DBLCLK) editSelectedInstance(dialog);
        return true;
    case ID_BUTTON_A: showClassHierarchy(dialog); return true;
    case ID_EDIT_CLASS: editSelectedClass(dialog); return true;
    case ID_EDIT_INSTANCE: editSelectedInstance(dialog); return true;
    default: break;
    }
    if (!closes(id)) return false;
    endDialog(dialog, id);
    return true;
}

bool classesDialogProc(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MEASUREITEM:
        reinterpret_cast<MeasureItemStruct*>(lParam)->itemHeight = lineHeightOf(CLASS_BITMAP);
        return true;
    case WM_INITDIALOG:
        classBrowser.classes = preparePicture(CLASS_BITMAP);
        classBrowser.instances = preparePicture(INSTANCE_BITMAP);
        classBrowser.members = preparePicture(MEMBER_BITMAP);
        classBrowser.texts.clear();
        for (Class c = storage::CLASS_BASE; c < storage::classHwm(); ++c) {
            classBrowser.texts[c] = textOf(storage::cclass(c).text);
            sendItem(dialog, ID_MAIN_LIST, LB_ADDSTRING, 0, c);
        }
        sendItem(dialog, ID_MAIN_LIST, LB_SETCURSEL, 0);
        fillForClass(dialog, selectedCell(dialog, ID_MAIN_LIST));
        opened(dialog);
        return true;
    case WM_COMPAREITEM: {
        auto* cis = reinterpret_cast<CompareItemStruct*>(lParam);
        const int order = std::strcmp(classBrowser.texts[static_cast<Cell>(cis->itemData1)].c_str(),
                                      classBrowser.texts[static_cast<Cell>(cis->itemData2)].c_str());
        cis->result = order < 0 ? -1 : order > 0 ? 1 : 0;
        return true;
    }
    case WM_DRAWITEM: {
        const auto& dis = *reinterpret_cast<const DrawItemStruct*>(lParam);
        const LinePicture* picture = dis.ctlId == ID_MAIN_LIST ? &classBrowser.classes
                                     : dis.ctlId == ID_INSTANCES ? &classBrowser.instances
                                                                 : &classBrowser.members;
        drawLine(dis, classBrowser.texts[static_cast<Cell>(dis.itemData)], picture, TEXT_LEFT, PICTURE_LEFT);
        return true;
    }
    case WM_PAINT: paintDialogPicture(dialog, CLASSES_DIALOG_BITMAP); return true;
    case WM_COMMAND: return classCommand(dialog, lowWord(wParam), highWord(wParam));
    case WM_DESTROY:
        for (LinePicture* p : {&classBrowser.classes, &classBrowser.instances, &classBrowser.members})
            releasePicture(*p);
        return false;
    default: return false;
    }
}

// ---------------------------------------------------------------- the name browser

enum NameKind { CONSTRUCTOR, MEMBER, SELECTOR, PRIMITIVE, VALUE, NAME_KINDS };

NameKind kindOf(Name n) {
    const storage::NameRecord& r = storage::name(n);
    if (r.number >= 2) return CONSTRUCTOR;
    if (r.number < 0) return MEMBER;
    if (r.number == 1) return SELECTOR;
    if (r.primDef != nullptr) return PRIMITIVE;
    return VALUE;
}

struct NameBrowser {
    LinePicture pictures[NAME_KINDS];
};
NameBrowser nameBrowser;

constexpr const char* namePictures[NAME_KINDS] = {DATACONS_BITMAP, MEMBER_BITMAP, SELECTOR_BITMAP, PRIM_BITMAP,
                                                  NAME_BITMAP};
constexpr const char* namePrefixes[NAME_KINDS] = {"Data constructor, ", "Class member, ", "Selector function, ",
                                                  "Primitive, ", ""};

// Kind, name :: type   (file,line)
void showNameNotes(HWND dialog) {
    sendItem(dialog, ID_NAME_NOTES, LB_RESETCONTENT);
    const Name n = selectedCell(dialog, ID_MAIN_LIST);
    if (n == NIL) return;
    std::string notes = typedName(n, namePrefixes[kindOf(n)]);
    const int line = storage::name(n).line;
    if (const char* file = driver::scriptFile(storage::scriptOfName(n)); file && line != 0)
        notes += printed([&] { console::streamPrintf(nullptr, "   (%s,%d)", file, line); });
    sendItem(dialog, ID_NAME_NOTES, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(notes.c_str()));
}

void editSelectedName(HWND dialog) {
    const Name n = selectedCell(dialog, ID_MAIN_LIST);
    if (n == NIL) return;
    if (kindOf(n) == PRIMITIVE || storage::name(n).line == 0)
        information("Primitive function:\nNo definition available.");
    else
        editDefinition(storage::scriptOfName(n), storage::name(n).line);
}

bool namesDialogProc(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MEASUREITEM:
        reinterpret_cast<MeasureItemStruct*>(lParam)->itemHeight = lineHeightOf(PRIM_BITMAP);
        return true;
    case WM_INITDIALOG:
        for (int k = 0; k < NAME_KINDS; ++k) nameBrowser.pictures[k] = preparePicture(namePictures[k]);
        sendItem(dialog, ID_MAIN_LIST, WM_SETREDRAW, 0);
        for (Name n : listedByText(storage::NAME_BASE, storage::nameHwm(), storage::name))
            addLine(dialog, ID_MAIN_LIST, textOf(storage::name(n).text), n);
        fitColumns(dialog);
        sendItem(dialog, ID_MAIN_LIST, WM_SETREDRAW, 1);
        sendItem(dialog, ID_MAIN_LIST, LB_SETCURSEL, 0);
        showNameNotes(dialog);
        opened(dialog);
        return true;
    case WM_DRAWITEM: {
        const auto& dis = *reinterpret_cast<const DrawItemStruct*>(lParam);
        const Name n = static_cast<Name>(dis.itemData);
        if (!storage::isName(n)) return true;
        drawLine(dis, lineText(dialog, dis.ctlId, dis.itemId), &nameBrowser.pictures[kindOf(n)], TEXT_LEFT,
                 PICTURE_LEFT);
        return true;
    }
    case WM_PAINT: paintDialogPicture(dialog, NAMES_DIALOG_BITMAP); return true;
    case WM_COMMAND: listBrowserCommand(dialog, wParam, ID_NAME_SEARCH, showNameNotes, editSelectedName); return true;
    case WM_DESTROY:
        for (LinePicture& p : nameBrowser.pictures) releasePicture(p);
        return false;
    default: return false;
    }
}

// ---------------------------------------------------------------- the type-constructor browser

struct TyconBrowser {
    int constructorLines = 0, selectorLines = 0;  // in the notes, after their first two lines
    LinePicture dataType, newType, synonym, other, constructor, selector;
};
TyconBrowser tyconBrowser;

const char* headerOf(Cell what) {
    if (what == storage::DATA_TYPE) return "Datatype constructor";
    if (what == storage::NEW_TYPE) return "Newtype constructor";
    if (what == storage::TYPE_SYNONYM || what == storage::RESTRICTED_SYN) return "Type synonym";
    return "Type constructor";
}

// The notes: what T is, its definition with one line for each constructor
// and selector, and one line for each of its instances.
void showTyconNotes(HWND dialog) {
    sendItem(dialog, ID_TYCON_NOTES, WM_SETREDRAW, 0);
    sendItem(dialog, ID_TYCON_NOTES, LB_RESETCONTENT);
    tyconBrowser.constructorLines = tyconBrowser.selectorLines = 0;
    auto add = [&](const std::string& line) {
        sendItem(dialog, ID_TYCON_NOTES, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    };
    const Tycon t = selectedCell(dialog, ID_MAIN_LIST);
    if (t != NIL) {
        const storage::TyconRecord& r = storage::tycon(t);
        Scratch scratch;
        add(printed([&] {
            put(headerOf(r.what));
            if (driver::toggle('k')) {
                put(" with kind ");
                output::printKind(nullptr, r.kind);
            }
            put(":");
        }));
        add(printed([&] {
            if (r.what == storage::TYPE_SYNONYM || r.what == storage::RESTRICTED_SYN) {
                put("type ");
                putApplied(t, r.arity, scratch);
                if (r.what == storage::RESTRICTED_SYN) {
                    put(" = <restricted>");
                } else {
                    put(" = ");
                    output::printType(nullptr, r.defn);
                }
            } else {
                put(r.what == storage::NEW_TYPE ? "newtype " : "data ");
                putApplied(t, r.arity, scratch);
                if (r.defn != NIL) put(" = ...");
            }
        }));
        if (r.what == storage::DATA_TYPE || r.what == storage::NEW_TYPE) {
            for (Cell ds = r.defn; storage::isPair(ds); ds = storage::snd(ds)) {
                const Name n = storage::fst(ds);
                add(typedName(n));
                ++(storage::name(n).number >= 2 ? tyconBrowser.constructorLines : tyconBrowser.selectorLines);
            }
        }
        for (Inst i = storage::firstInstanceFor(t); i != NIL; i = storage::nextInstanceFor(t, i)) add(instanceLine(i, scratch));
    }
    sendItem(dialog, ID_TYCON_NOTES, WM_SETREDRAW, 1);
}

const LinePicture* tyconPicture(Tycon t) {
    const Cell what = storage::tycon(t).what;
    if (what == storage::DATA_TYPE) return &tyconBrowser.dataType;
    if (what == storage::NEW_TYPE) return &tyconBrowser.newType;
    if (what == storage::TYPE_SYNONYM || what == storage::RESTRICTED_SYN) return &tyconBrowser.synonym;
    return &tyconBrowser.other;
}

// The first two lines of the notes and the instance lines are plain; the
// constructor and selector lines are indented, with their pictures.
void drawNoteLine(HWND dialog, const DrawItemStruct& dis) {
    const int row = dis.itemId;
    const int firstSelector = 2 + tyconBrowser.constructorLines;
    const int end = firstSelector + tyconBrowser.selectorLines;
    const std::string text = lineText(dialog, dis.ctlId, row);
    if (row < 2 || row >= end)
        drawLine(dis, text, nullptr, PICTURE_LEFT, PICTURE_LEFT);
    else
        drawLine(dis, text, row < firstSelector ? &tyconBrowser.constructor : &tyconBrowser.selector,
                 TEXT_LEFT + NOTE_INDENT, PICTURE_LEFT + NOTE_INDENT);
}

void editSelectedTycon(HWND dialog) {
    const Tycon t = selectedCell(dialog, ID_MAIN_LIST);
    if (t == NIL) return;
    if (storage::isTycon(t) && storage::tycon(t).line != 0)
        editDefinition(storage::scriptOfTycon(t), storage::tycon(t).line);
    else
        information("Primitive type:\nNo definition available.");
}

bool tyconsDialogProc(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MEASUREITEM:
        reinterpret_cast<MeasureItemStruct*>(lParam)->itemHeight = lineHeightOf(CLASS_BITMAP);
        return true;
    case WM_INITDIALOG:
        tyconBrowser.dataType = preparePicture(TYPECONS_BITMAP);
        tyconBrowser.newType = preparePicture(NEWTYPE_BITMAP);
        tyconBrowser.synonym = preparePicture(TYPESIN_BITMAP);
        tyconBrowser.other = preparePicture(PRIM_BITMAP);
        tyconBrowser.constructor = preparePicture(DATACONS_BITMAP);
        tyconBrowser.selector = preparePicture(SELECTOR_BITMAP);
        for (Tycon t : listedByText(storage::TYCON_BASE, storage::tyconHwm(), storage::tycon))
            addLine(dialog, ID_MAIN_LIST, textOf(storage::tycon(t).text), t);
        fitColumns(dialog);
        sendItem(dialog, ID_MAIN_LIST, LB_SETCURSEL, 0);
        showTyconNotes(dialog);
        opened(dialog);
        return true;
    case WM_DRAWITEM: {
        const auto& dis = *reinterpret_cast<const DrawItemStruct*>(lParam);
        if (dis.ctlId == ID_TYCON_NOTES) {
            drawNoteLine(dialog, dis);
        } else if (const Tycon t = static_cast<Tycon>(dis.itemData); storage::isTycon(t)) {
            drawLine(dis, lineText(dialog, dis.ctlId, dis.itemId), tyconPicture(t), TEXT_LEFT, PICTURE_LEFT);
        }
        return true;
    }
    case WM_PAINT: paintDialogPicture(dialog, TYCONS_DIALOG_BITMAP); return true;
    case WM_COMMAND: listBrowserCommand(dialog, wParam, ID_TYCON_SEARCH, showTyconNotes, editSelectedTycon); return true;
    case WM_DESTROY:
        for (LinePicture* p : {&tyconBrowser.dataType, &tyconBrowser.newType, &tyconBrowser.synonym, &tyconBrowser.other,
                               &tyconBrowser.constructor, &tyconBrowser.selector})
            releasePicture(*p);
        return false;
    default: return false;
    }
}

}  // namespace

void browseClasses(HWND owner) { runBrowser(classBrowserDialog, owner, classesDialogProc); }
void browseNames(HWND owner) { runBrowser(nameBrowserDialog, owner, namesDialogProc); }
void browseTycons(HWND owner) { runBrowser(tyconBrowserDialog, owner, tyconsDialogProc); }

void setBrowserHook(BrowserHook hook) { hooks.opened = hook; }

}  // namespace gui
