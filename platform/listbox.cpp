// List boxes: the Qt control behind a dialog's "LISTBOX" item, its lines
// drawn by the dialog procedure when the list is owner-drawn, its columns,
// and the list box messages that dialog.cpp leaves to this file.
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <cstring>

#include "platform/internal.h"

namespace platform {

namespace {

constexpr int DATA_ROLE = Qt::UserRole;  // a line's item data

bool ownerDrawn(HWND w) { return (w->controlStyle & LBS_OWNERDRAWFIXED) != 0; }
bool hasStrings(HWND w) { return !ownerDrawn(w) || (w->controlStyle & LBS_HASSTRINGS) != 0; }
bool multiColumn(HWND w) { return (w->controlStyle & LBS_MULTICOLUMN) != 0; }

class ListBox : public QListWidget {
public:
    ListBox(HWND w, QWidget* host) : QListWidget(host), window(w) {}
    HWND window;
    // A list box always keeps a line selected once one is: a click with
    // Ctrl on the selected line selects it again rather than taking the
    // selection away, as Qt's lists do.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* e) const override {
        QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, e);
        if (index.isValid() && (flags & (QItemSelectionModel::Toggle | QItemSelectionModel::Deselect)))
            flags = QItemSelectionModel::ClearAndSelect;
        return flags;
    }
    int itemHeight = 0;   // an owner-drawn line's height
    int columnWidth = 0;  // a multi-column list's column width (0: the lines' own)
    // Where the viewport lies in the list's client area, in which the owner
    // sees its lines.
    QPoint viewportOffset() const { return viewport()->geometry().topLeft(); }
};

ListBox* listOf(HWND w) { return w ? dynamic_cast<ListBox*>(w->control) : nullptr; }

// Draws an owner-drawn line by asking the owner to draw it on the list's
// picture, then shows that part of the picture.
void drawOwnerLine(ListBox* list, QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
    HWND w = list->window;
    if (!isWindow(w) || !isWindow(w->parent)) return;
    const QPoint offset = list->viewportOffset();
    const QRect item = option.rect.translated(offset);
    const QRect visible = item & QRect(0, 0, w->picture.width(), w->picture.height());
    if (visible.isEmpty()) return;
    DrawItemStruct dis;
    dis.ctlId = w->controlId;
    dis.itemId = index.row();
    dis.itemAction = ODA_DRAWENTIRE;
    if (option.state & QStyle::State_Selected) dis.itemState |= ODS_SELECTED;
    if (option.state & QStyle::State_HasFocus) dis.itemState |= ODS_FOCUS;
    dis.hwndItem = w;
    dis.rcItem = {item.left(), item.top(), item.right() + 1, item.bottom() + 1};
    dis.itemData = static_cast<LPARAM>(index.data(DATA_ROLE).toLongLong());
    dis.hdc = createItemDC(w, visible, list->font());
    dispatchFromQt(w->parent, WM_DRAWITEM, static_cast<WPARAM>(w->controlId), reinterpret_cast<LPARAM>(&dis), false);
    deleteItemDC(dis.hdc);
    if (isWindow(w)) painter->drawImage(visible.translated(-offset), w->picture, visible);
}

class LineDelegate : public QStyledItemDelegate {
public:
    explicit LineDelegate(ListBox* list) : QStyledItemDelegate(list), list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        HWND w = list->window;
        QSize size = ownerDrawn(w) ? QSize(1, list->itemHeight) : QStyledItemDelegate::sizeHint(option, index);
        if (multiColumn(w) && list->columnWidth > 0) size.setWidth(list->columnWidth);
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!ownerDrawn(list->window)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        guarded([&] { drawOwnerLine(list, painter, option, index); });
    }

private:
    ListBox* list;
};

void notifyOwner(HWND w, int code) {
    if (isWindow(w) && isWindow(w->parent))
        dispatchFromQt(w->parent, WM_COMMAND, makeWParam(w->controlId, code), reinterpret_cast<LPARAM>(w), false);
}

LPARAM dataOf(const QListWidgetItem* item) { return static_cast<LPARAM>(item->data(DATA_ROLE).toLongLong()); }

// The row a new line with item data `data` takes in a sorted list without
// strings: after every line it is not less than, as the owner compares.
int sortedRow(HWND w, ListBox* l, LPARAM data) {
    for (int row = 0; row < l->count(); ++row) {
        CompareItemStruct cis;
        cis.ctlId = w->controlId;
        cis.hwndItem = w;
        cis.itemData1 = data;
        cis.itemId2 = row;
        cis.itemData2 = dataOf(l->item(row));
        sendMessage(w->parent, WM_COMPAREITEM, static_cast<WPARAM>(w->controlId), reinterpret_cast<LPARAM>(&cis));
        if (!isWindow(w)) return -1;
        if (cis.result < 0) return row;
    }
    return l->count();
}

// A new line at `row` (the end for -1), or, in a sorted list without
// strings, where the owner's order puts it.
LRESULT insertLine(HWND w, ListBox* l, int row, LPARAM lParam, bool sorted) {
    auto* item = new QListWidgetItem;
    if (hasStrings(w)) {
        const char* text = reinterpret_cast<const char*>(lParam);
        item->setText(ansiToQt(text ? text : "", text ? static_cast<int>(std::strlen(text)) : 0));
    } else {
        item->setData(DATA_ROLE, static_cast<qlonglong>(lParam));
    }
    if (sorted) row = sortedRow(w, l, lParam);
    if (row < 0 || row > l->count()) row = l->count();
    QSignalBlocker block(l);
    l->insertItem(row, item);
    return l->row(item);
}

bool startsWithIgnoringCase(const QString& text, const QString& prefix) {
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

// LB_FINDSTRING: the first line after `start` (from the top for -1, going
// round to the start) whose text begins with the given one, or, in a list
// without strings, whose item data is the given value.
LRESULT findLine(HWND w, ListBox* l, int start, LPARAM lParam) {
    const int n = l->count();
    if (n == 0) return LB_ERR;
    if (start < -1 || start >= n) start = -1;
    QString prefix;
    if (hasStrings(w)) {
        const char* text = reinterpret_cast<const char*>(lParam);
        prefix = ansiToQt(text ? text : "", text ? static_cast<int>(std::strlen(text)) : 0);
    }
    for (int k = 1; k <= n; ++k) {
        const int row = (start + k) % n;
        const QListWidgetItem* item = l->item(row);
        if (hasStrings(w) ? startsWithIgnoringCase(item->text(), prefix) : dataOf(item) == lParam) return row;
    }
    return LB_ERR;
}

QListWidgetItem* lineAt(ListBox* l, WPARAM wParam) {
    const int row = static_cast<int>(static_cast<std::intptr_t>(wParam));
    return row >= 0 && row < l->count() ? l->item(row) : nullptr;
}

}  // namespace

QWidget* makeListBox(HWND w, std::uint32_t style, QWidget* host) {
    auto* l = new ListBox(w, host);
    l->setItemDelegate(new LineDelegate(l));
    if (style & LBS_MULTICOLUMN) {
        // Columns filled from the top, one after another to the right.
        l->setFlow(QListView::TopToBottom);
        l->setWrapping(true);
        l->setResizeMode(QListView::Adjust);
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    const bool report = (style & LBS_NOTIFY) != 0;
    // The notice goes once the new line is selected: Qt makes the clicked
    // line current before it selects it, so that a notice of the current
    // line's change would find no selection yet.
    QObject::connect(l, &QListWidget::itemSelectionChanged, l, [w, report]() {
        if (report) notifyOwner(w, LBN_SELCHANGE);
    });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l, [w, report]() {
        if (report) notifyOwner(w, LBN_DBLCLK);
    });
    return l;
}

void measureOwnerDrawnLists(HWND dialog) {
    for (QWidget* child : dialog->client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        HWND c = windowOfWidget(child);
        ListBox* l = c && c->parent == dialog ? listOf(c) : nullptr;
        if (!l || !ownerDrawn(c)) continue;
        MeasureItemStruct mis;
        mis.ctlId = c->controlId;
        mis.itemHeight = QFontMetrics(l->font()).height();
        sendMessage(dialog, WM_MEASUREITEM, static_cast<WPARAM>(c->controlId), reinterpret_cast<LPARAM>(&mis));
        if (!isWindow(c)) continue;
        l->itemHeight = std::max(1, mis.itemHeight);
        l->doItemsLayout();
    }
}

bool listBoxMessage(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    ListBox* l = listOf(hwnd);
    if (!l) return false;
    LRESULT r = 0;
    switch (message) {
    case LB_ADDSTRING:
        if (hasStrings(hwnd)) return false;  // dialog.cpp adds texts
        r = insertLine(hwnd, l, l->count(), lParam, (hwnd->controlStyle & LBS_SORT) != 0);
        break;
    case LB_INSERTSTRING: r = insertLine(hwnd, l, static_cast<int>(static_cast<std::intptr_t>(wParam)), lParam, false); break;
    case LB_GETTEXT:
    case LB_GETTEXTLEN: {
        if (hasStrings(hwnd)) return false;
        const QListWidgetItem* item = lineAt(l, wParam);
        if (!item) {
            r = LB_ERR;
            break;
        }
        if (message == LB_GETTEXT && lParam) {
            const LPARAM data = dataOf(item);
            std::memcpy(reinterpret_cast<void*>(lParam), &data, sizeof data);
        }
        r = static_cast<LRESULT>(sizeof(LPARAM));
        break;
    }
    case LB_SETITEMDATA:
        if (QListWidgetItem* item = lineAt(l, wParam))
            item->setData(DATA_ROLE, static_cast<qlonglong>(lParam));
        else
            r = LB_ERR;
        break;
    case LB_GETITEMDATA: {
        const QListWidgetItem* item = lineAt(l, wParam);
        r = item ? dataOf(item) : LB_ERR;
        break;
    }
    case LB_FINDSTRING: r = findLine(hwnd, l, static_cast<int>(static_cast<std::intptr_t>(wParam)), lParam); break;
    case LB_GETITEMRECT: {
        QListWidgetItem* item = lineAt(l, wParam);
        if (!item || !lParam) {
            r = LB_ERR;
            break;
        }
        const QRect box = l->visualItemRect(item).translated(l->viewportOffset());
        *reinterpret_cast<Rect*>(lParam) = {box.left(), box.top(), box.right() + 1, box.bottom() + 1};
        break;
    }
    case LB_GETTOPINDEX: {
        const QModelIndex top = l->indexAt(QPoint(1, 1));
        r = top.isValid() ? top.row() : 0;
        break;
    }
    case LB_SETCOLUMNWIDTH:
        l->columnWidth = std::max(0, static_cast<int>(wParam));
        l->doItemsLayout();
        break;
    case LB_SETITEMHEIGHT:
        if (ownerDrawn(hwnd)) {
            l->itemHeight = std::max(1, lowWord(static_cast<std::uintptr_t>(lParam)));
            l->doItemsLayout();
        }
        break;
    case LB_GETITEMHEIGHT: r = ownerDrawn(hwnd) ? l->itemHeight : QFontMetrics(l->font()).height(); break;
    case WM_SETREDRAW:
        l->setUpdatesEnabled(wParam != 0);
        if (wParam) l->viewport()->update();
        break;
    default: return false;
    }
    *result = r;
    return true;
}

}  // namespace platform
