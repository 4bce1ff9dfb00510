// Menus, pop-up menus and accelerators.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "platform/internal.h"

namespace platform {

// Keeps menus as plain trees of items and builds Qt menus from them, so that the tree stays the
// authority and the Qt side can be rebuilt. Enabling or checking an item changes just its flags; a
// pop-up shows the change when it is next filled, which happens as it opens, while the entries of
// the bar itself wait for buildMenuBar, reached through setMenu or drawMenuBar. Notices to the
// owner are sent at once, but a chosen command is posted. Accelerators stand apart: a table is
// matched against one message and the command is sent directly.
struct MenuObject {
    struct Item {
        unsigned flags = 0;
        unsigned id = 0;
        std::string text;
        // Belongs to the menu that holds the item: destroyMenu deletes it along with its parent.
        HMENU popup = nullptr;
    };
    bool bar = false;
    std::vector<Item> items;
};

struct AcceleratorTable {
    std::vector<Accelerator> entries;
};

namespace {

PopupMenuHook popupHook = nullptr;

// By position, this looks at the given menu alone; by command it searches depth first through
// nested pop-ups, so the first of several equal ids wins. The result points into the items vector
// and is no longer valid once appendMenu has added to that menu.
MenuObject::Item* findItem(HMENU menu, unsigned item, unsigned flags) {
    if (!menu) return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= menu->items.size()) return nullptr;
        return &menu->items[item];
    }
    for (auto& it : menu->items) {
        if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == item) return &it;
        if (it.popup)
            if (auto* inner = findItem(it.popup, item, flags)) return inner;
    }
    return nullptr;
}

void sendMenuSelect(HWND owner, unsigned id, unsigned flags, HMENU menu) {
    if (isWindow(owner))
        dispatchFromQt(owner, WM_MENUSELECT, makeWParam(static_cast<int>(id), static_cast<int>(flags)),
                       reinterpret_cast<LPARAM>(menu), false);
}

// Fills a Qt menu from a menu's items; commands go to `owner` as posted
// WM_COMMAND messages, highlighting as WM_MENUSELECT.
void fill(QMenu* qm, HMENU menu, HWND owner) {
    // A menu is filled again at each opening; without this its entries would pile up.
    qm->clear();
    for (const auto& it : menu->items) {
        if (it.flags & MF_SEPARATOR) {
            qm->addSeparator();
            continue;
        }
        if (it.flags & MF_POPUP) {
            QMenu* sub = qm->addMenu(QString::fromLatin1(it.text.c_str()));
            HMENU inner = it.popup;
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, inner, owner]() {
                guarded([&] {
                    // Sent, not posted, so that the owner has finished changing the items before
                    // fill reads them.
                    if (isWindow(owner)) sendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(inner), 0);
                    fill(sub, inner, owner);
                });
            });
            continue;
        }
        QAction* a = qm->addAction(QString::fromLatin1(it.text.c_str()));
        a->setData(static_cast<int>(it.id));
        a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
        if (it.flags & MF_CHECKED) {
            // Qt ignores setChecked on an action that is not checkable. Choosing the action flips
            // Qt's mark but not the item's flags, and the next fill starts from the flags again.
            a->setCheckable(true);
            a->setChecked(true);
        }
        // Copied by value because the lambdas outlive the loop, and the vector that `it` refers to
        // may move when items are added.
        const unsigned id = it.id, flags = it.flags;
        QObject::connect(a, &QAction::triggered, qm, [owner, id]() {
            guarded([&] {
                if (isWindow(owner)) postMessage(owner, WM_COMMAND, makeWParam(static_cast<int>(id), 0), 0);
            });
        });
        QObject::connect(a, &QAction::hovered, qm, [owner, id, flags, menu]() { sendMenuSelect(owner, id, flags, menu); });
    }
}

}  // namespace

// ---------------------------------------------------------------- menus

HMENU createMenu() {
    auto* m = new MenuObject;
    m->bar = true;
    return m;
}

HMENU createPopupMenu() { return new MenuObject; }

// With MF_POPUP, `item` is a menu handle that the new entry takes over, so one pop-up must not be
// put in two menus; otherwise it is the command id.
bool appendMenu(HMENU menu, unsigned flags, std::uintptr_t item, const char* text) {
    if (!menu) return false;
    MenuObject::Item it;
    it.flags = flags;
    it.text = text ? text : "";
    if (flags & MF_POPUP)
        it.popup = reinterpret_cast<HMENU>(item);
    else
        it.id = static_cast<unsigned>(item);
    menu->items.push_back(std::move(it));
    return true;
}

// Returns the earlier greyed and disabled bits, or -1 when no item matches. Flags with neither bit
// enable the item; its other flags stay as they are.
int enableMenuItem(HMENU menu, unsigned item, unsigned flags) {
    MenuObject::Item* it = findItem(menu, item, flags);
    if (!it) return -1;
    int old = static_cast<int>(it->flags & (MF_GRAYED | MF_DISABLED));
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

bool checkMenuItem(HMENU menu, unsigned item, unsigned flags) {
    MenuObject::Item* it = findItem(menu, item, flags);
    if (!it) return false;
    it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return true;
}

HMENU getSubMenu(HMENU menu, int position) {
    if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size()) return nullptr;
    return menu->items[static_cast<size_t>(position)].popup;
}

int getMenuItemCount(HMENU menu) { return menu ? static_cast<int>(menu->items.size()) : -1; }

unsigned getMenuState(HMENU menu, unsigned item, unsigned flags) {
    MenuObject::Item* it = findItem(menu, item, flags);
    // All bits set means not found, since 0 is the valid state of a plain enabled item.
    return it ? it->flags : 0xFFFFFFFFu;
}

// Deletes the nested pop-ups first; an ordinary item has a null pop-up, on which the recursion
// stops. The Qt bar's handlers keep raw pointers to the menu, so it must outlive a bar built from
// it.
void destroyMenu(HMENU menu) {
    if (!menu) return;
    for (auto& it : menu->items) destroyMenu(it.popup);
    delete menu;
}

// Refuses child windows. A null menu removes the bar, and the earlier menu is not destroyed. The
// layout comes last because the bar's presence changes the room left for the client.
bool setMenu(HWND hwnd, HMENU menu) {
    if (!isWindow(hwnd) || hwnd->parent) return false;
    hwnd->menu = menu;
    buildMenuBar(hwnd);
    layoutWindow(hwnd);
    return true;
}

HMENU getMenu(HWND hwnd) { return isWindow(hwnd) ? hwnd->menu : nullptr; }

void drawMenuBar(HWND hwnd) {
    if (isWindow(hwnd)) buildMenuBar(hwnd);
}

void buildMenuBar(HWND hwnd) {
    if (!hwnd->menu) {
        delete hwnd->menuBar;
        hwnd->menuBar = nullptr;
        return;
    }
    if (!hwnd->menuBar) hwnd->menuBar = new QMenuBar(hwnd->frame);
    QMenuBar* bar = hwnd->menuBar;
    bar->clear();
    HMENU menu = hwnd->menu;
    for (const auto& it : menu->items) {
        if (!(it.flags & MF_POPUP)) {
            QAction* a = bar->addAction(QString::fromLatin1(it.text.c_str()));
            const unsigned id = it.id;
            a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
            QObject::connect(a, &QAction::triggered, bar, [hwnd, id]() {
                guarded([&] {
                    if (isWindow(hwnd)) postMessage(hwnd, WM_COMMAND, makeWParam(static_cast<int>(id), 0), 0);
                });
            });
            continue;
        }
        // A leading "\b" asked for the right edge; Qt's bar keeps its order.
        std::string text = it.text;
        if (!text.empty() && text[0] == '\b') text.erase(0, 1);
        QMenu* qm = bar->addMenu(QString::fromLatin1(text.c_str()));
        HMENU popup = it.popup;
        // The entry's index from its address in the vector: the third entry gives 2.
        const int position = static_cast<int>(&it - menu->items.data());
        QObject::connect(qm, &QMenu::aboutToShow, qm, [hwnd, qm, popup, menu, position]() {
            // The messages go out before the fill, so that items the owner enables or checks in
            // answer appear in this very opening. An exception must not pass through Qt's signal
            // code, hence guarded.
            guarded([&] {
                if (!isWindow(hwnd)) return;
                sendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
                sendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), position);
                sendMenuSelect(hwnd, static_cast<unsigned>(position), MF_POPUP, popup);
                fill(qm, popup, hwnd);
            });
        });
        QObject::connect(qm, &QMenu::aboutToHide, qm, [hwnd]() { sendMenuSelect(hwnd, 0, MENU_CLOSED, nullptr); });
        if (!popup) continue;
        fill(qm, popup, hwnd);  // so that the bar knows the items before the first opening
    }
}

// Blocks until the pop-up closes. The owner gets WM_INITMENU before the fill; WM_INITMENUPOPUP
// comes just for nested pop-ups.
bool trackPopupMenu(HMENU menu, unsigned, int x, int y, HWND owner) {
    if (!menu || !isWindow(owner)) return false;
    sendMessage(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    if (isHeadless() && !popupHook) {
        // Nobody could choose an item: the menu is not shown.
        std::fprintf(stderr, "[pop-up menu not shown: no display]\n");
        return false;
    }
    QMenu qm;
    fill(&qm, menu, owner);
    QObject::connect(&qm, &QMenu::aboutToHide, &qm, [owner]() { sendMenuSelect(owner, 0, MENU_CLOSED, nullptr); });
    if (popupHook) {
        QPointer<QMenu> shown(&qm);
        // A zero timer fires once exec runs its event loop, so the hook finds the menu already
        // open. If the hook leaves it open, it is closed here, as exec would otherwise go on
        // waiting.
        QTimer::singleShot(0, &qm, [shown, menu]() {
            guarded([&] { popupHook(menu); });
            if (shown && shown->isVisible()) shown->close();
        });
    }
    enterModal();
    beginMenuTracking();
    qm.exec(QPoint(x, y));
    endMenuTracking();
    leaveModal();
    return true;
}

void setPopupMenuHook(PopupMenuHook hook) { popupHook = hook; }

// ---------------------------------------------------------------- accelerators

HACCEL createAcceleratorTable(const Accelerator* entries, int count) {
    auto* t = new AcceleratorTable;
    for (int i = 0; i < count; ++i) t->entries.push_back(entries[i]);
    return t;
}

void destroyAcceleratorTable(HACCEL table) { delete table; }

// Entries are tried in table order and the first match wins. A virtual-key entry needs the exact
// state of all three modifiers: one with FCONTROL alone does not fire on Ctrl+Shift. A character
// entry compares WM_CHAR and ignores the modifiers.
bool translateAccelerator(HWND hwnd, HACCEL table, const Msg& msg) {
    if (!table || !isWindow(hwnd)) return false;
    const bool ctrl = getKeyState(VK_CONTROL) < 0, shift = getKeyState(VK_SHIFT) < 0, alt = getKeyState(VK_MENU) < 0;
    for (const Accelerator& a : table->entries) {
        bool match = false;
        if (a.flags & FVIRTKEY) {
            match = msg.message == WM_KEYDOWN && static_cast<int>(msg.wParam) == a.key &&
                    ctrl == ((a.flags & FCONTROL) != 0) && shift == ((a.flags & FSHIFT) != 0) &&
                    alt == ((a.flags & FALT) != 0);
        } else {
            match = msg.message == WM_CHAR && static_cast<int>(msg.wParam) == a.key;
        }
        if (match) {
            // The 1 marks the command as coming from an accelerator; the menus pass 0 there.
            sendMessage(hwnd, WM_COMMAND, makeWParam(a.command, 1), 0);
            return true;
        }
    }
    return false;
}


}  // namespace platform
