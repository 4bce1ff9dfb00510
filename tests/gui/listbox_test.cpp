// Owner-drawn list boxes of the windowing layer: the owner chooses the
// line height before WM_INITDIALOG, orders a sorted list without strings
// by WM_COMPAREITEM, and draws each line into the list's picture, told
// whether the line is selected; a list without strings keeps item data
// where others keep text, and multi-column lists fill their columns from
// the top.  Each dialog is closed by the user's click on its OK button.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

using namespace platform;

namespace {

// The first two are the control ids of the lists in the dialog; WATCHDOG is a timer id, which
// shares the enum only for convenience.
enum { ID_DATA = 101, ID_TEXTS = 102, WATCHDOG = 9 };
// The dialog posts this to itself from WM_INITDIALOG, so the test's step runs from the message
// loop, once initialisation has returned.
constexpr unsigned WM_TEST_STEP = WM_USER + 9;
// The height listProc answers to WM_MEASUREITEM; the tests look for it again in item rectangles
// and in the rectangles handed over for drawing.
constexpr int LINE_HEIGHT = 17;
constexpr COLORREF PLAIN = rgb(200, 30, 30), SELECTED = rgb(30, 30, 200);

// The first list has no LBS_HASSTRINGS, so the LPARAM given to LB_ADDSTRING is the item's data
// itself, and LBS_SORT then has to ask the owner for the order. The second has strings and no
// LBS_SORT, so its lines keep the order they were added in. The order of the entries matters too:
// the lists are expected to be measured as 101, then 102.
const DialogItem items[] = {
    // Item data only, kept in the owner's order.
    {"LISTBOX", nullptr, ID_DATA, 4, 4, 80, 60, LBS_OWNERDRAWFIXED | LBS_SORT | LBS_NOTIFY | WS_VSCROLL},
    // Texts in columns of 40 pixels.
    {"LISTBOX", nullptr, ID_TEXTS, 90, 4, 120, 56, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_MULTICOLUMN | LBS_NOTIFY},
    {"BUTTON", "OK", IDOK, 60, 70, 40, 14, BS_DEFPUSHBUTTON},
};
const DialogTemplate listDialog{"Lists", 10, 10, 220, 90, nullptr, 8, items, static_cast<int>(std::size(items))};

// What listProc has seen, shared with the test bodies through one file-level object because a
// dialog procedure is a plain function that cannot capture. runDialog resets it, so its contents
// stay readable after the dialog has closed, until the next run.
struct Seen {
    std::vector<std::string> order;  // messages in the order they came
    std::vector<DrawItemStruct> drawn;
    int compares = 0;
    std::function<void(HWND)> step;
    bool timedOut = false;
} seen;

bool listProc(HWND dlg, unsigned message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MeasureItemStruct*>(lParam);
        seen.order.push_back("measure " + std::to_string(mis->ctlId) + (mis->itemHeight > 0 ? " with a height" : ""));
        mis->itemHeight = LINE_HEIGHT;
        return true;
    }
    case WM_COMPAREITEM: {
        auto* cis = reinterpret_cast<CompareItemStruct*>(lParam);
        ++seen.compares;
        cis->result = cis->itemData1 < cis->itemData2 ? -1 : cis->itemData1 > cis->itemData2 ? 1 : 0;
        return true;
    }
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DrawItemStruct*>(lParam);
        seen.drawn.push_back(*dis);
        HBRUSH brush = createSolidBrush(dis->itemState & ODS_SELECTED ? SELECTED : PLAIN);
        fillRect(dis->hdc, &dis->rcItem, brush);
        deleteBrush(brush);
        return true;
    }
    case WM_INITDIALOG:
        seen.order.push_back("init");
        setTimer(dlg, WATCHDOG, 20000);
        postMessage(dlg, WM_TEST_STEP, 0, 0);
        return true;
    case WM_TEST_STEP:
        seen.step(dlg);
        userClickControl(dlg, IDOK);
        return true;
    case WM_COMMAND:
        if (lowWord(wParam) == IDOK) endDialog(dlg, IDOK);
        return true;
    case WM_TIMER:
        seen.timedOut = true;
        endDialog(dlg, IDCANCEL);
        return true;
    default: return false;
    }
}

// Runs the step inside a modal dialog. dialogBox returns only after the dialog has ended, so a
// step may capture the caller's locals by reference. The step is stored after the reset, which
// would otherwise wipe it.
void runDialog(std::function<void(HWND)> step) {
    seen = Seen{};
    seen.step = std::move(step);
    EXPECT_EQ(dialogBox(listDialog, nullptr, listProc, 0), IDOK);
    EXPECT_FALSE(seen.timedOut);
}

LRESULT send(HWND dlg, int id, unsigned message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return sendDlgItemMessage(dlg, id, message, wParam, lParam);
}

// The rectangle is in the list's client coordinates, which is why the tests can pass its corners
// straight to getPixel on the list.
Rect lineRect(HWND dlg, int id, int row) {
    Rect r;
    EXPECT_NE(send(dlg, id, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r)), LB_ERR);
    return r;
}

TEST(OwnerDrawnListTest, TheOwnerMeasuresBeforeInitialisationAndSortsItemData) {
    std::vector<LPARAM> data;
    std::string text;
    LRESULT length = 0;
    runDialog([&](HWND dlg) {
        // Four values with a duplicate: sorted by listProc's comparisons they become rows 10, 10,
        // 20, 30.
        for (LPARAM v : {30, 10, 20, 10}) send(dlg, ID_DATA, LB_ADDSTRING, 0, v);
        for (int row = 0; row < send(dlg, ID_DATA, LB_GETCOUNT); ++row)
            data.push_back(send(dlg, ID_DATA, LB_GETITEMDATA, static_cast<WPARAM>(row)));
        // Without strings a line's "text" is its item data.
        LPARAM copied = 0;
        // Row 2 holds 20. The buffer has to be a whole LPARAM, since that is what gets copied, and
        // the returned length is its size in bytes.
        length = send(dlg, ID_DATA, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(&copied));
        text = std::to_string(copied);
        // Starting after -1 searches from the top. Without strings the argument is a value to
        // match, and 30 stands in row 3.
        EXPECT_EQ(send(dlg, ID_DATA, LB_FINDSTRING, static_cast<WPARAM>(-1), 30), 3);
        EXPECT_EQ(send(dlg, ID_DATA, LB_GETITEMDATA, 9), LB_ERR);
        const Rect r = lineRect(dlg, ID_DATA, 1);
        EXPECT_EQ(r.bottom - r.top, LINE_HEIGHT);
        EXPECT_EQ(send(dlg, ID_DATA, LB_GETITEMHEIGHT), LINE_HEIGHT);
    });
    // ASSERT, not EXPECT: the lines below index the first three entries.
    ASSERT_GE(seen.order.size(), 3u);
    EXPECT_EQ(seen.order[0], "measure 101 with a height");
    EXPECT_EQ(seen.order[1], "measure 102 with a height");
    EXPECT_EQ(seen.order[2], "init");
    // Equal data goes after the lines it is not less than.
    EXPECT_EQ(data, (std::vector<LPARAM>{10, 10, 20, 30}));
    EXPECT_GT(seen.compares, 0);
    EXPECT_EQ(length, static_cast<LRESULT>(sizeof(LPARAM)));
    EXPECT_EQ(text, "20");
}

TEST(OwnerDrawnListTest, LinesAreDrawnByTheOwnerIntoTheListsPictureSelectedOrNot) {
    COLORREF plain = 0, selected = 0, clicked = 0, left = 0;
    bool drewSelected = false;
    runDialog([&](HWND dlg) {
        // Nothing is drawn for an empty list.
        HWND list = getDlgItem(dlg, ID_DATA);
        updateWindow(list);
        EXPECT_TRUE(seen.drawn.empty());
        for (LPARAM v : {1, 2, 3}) send(dlg, ID_DATA, LB_ADDSTRING, 0, v);
        send(dlg, ID_DATA, LB_SETCURSEL, 1);
        updateWindow(list);
        const Rect first = lineRect(dlg, ID_DATA, 0), second = lineRect(dlg, ID_DATA, 1);
        plain = getPixel(list, first.left + 3, first.top + 3);
        selected = getPixel(list, second.left + 3, second.top + 3);
        for (const DrawItemStruct& d : seen.drawn) {
            EXPECT_EQ(d.ctlId, ID_DATA);
            EXPECT_EQ(d.hwndItem, list);
            EXPECT_EQ(d.itemData, d.itemId + 1);
            EXPECT_EQ(d.rcItem.bottom - d.rcItem.top, LINE_HEIGHT);
            drewSelected |= d.itemId == 1 && (d.itemState & ODS_SELECTED);
            if (d.itemId != 1) {
                EXPECT_FALSE(d.itemState & ODS_SELECTED);
            }
        }
        // A click on the third line selects it, and the second is drawn
        // plain again.
        userClickListRow(dlg, ID_DATA, 2);
        updateWindow(list);
        const Rect third = lineRect(dlg, ID_DATA, 2);
        clicked = getPixel(list, third.left + 3, third.top + 3);
        left = getPixel(list, second.left + 3, second.top + 3);
        EXPECT_EQ(send(dlg, ID_DATA, LB_GETCURSEL), 2);
    });
    EXPECT_EQ(plain, PLAIN);
    EXPECT_EQ(selected, SELECTED);
    EXPECT_TRUE(drewSelected);
    EXPECT_EQ(clicked, SELECTED);
    EXPECT_EQ(left, PLAIN);
}

TEST(OwnerDrawnListTest, MultiColumnListsFillTheirColumnsFromTheTopAndFindTextsIgnoringCase) {
    runDialog([&](HWND dlg) {
        // The width is in pixels, unlike the dialog units of the template.
        send(dlg, ID_TEXTS, LB_SETCOLUMNWIDTH, 40);
        const char* words[] = {"alpha", "Beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"};
        for (const char* w : words) send(dlg, ID_TEXTS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w));
        updateWindow(getDlgItem(dlg, ID_TEXTS));
        const Rect a = lineRect(dlg, ID_TEXTS, 0), b = lineRect(dlg, ID_TEXTS, 1);
        EXPECT_EQ(b.left, a.left);
        EXPECT_EQ(b.top, a.bottom);
        EXPECT_EQ(a.right - a.left, 40);
        // The list is too low for all eight: the later lines go to columns
        // to the right.
        const Rect last = lineRect(dlg, ID_TEXTS, 7);
        EXPECT_GE(last.left, a.left + 40);
        // Holds in both layouts: row 7 either starts right where row 6 ends, or starts a new
        // column at the top.
        EXPECT_LT(last.top, lineRect(dlg, ID_TEXTS, 6).bottom + LINE_HEIGHT);
        // The search matches the start of a line without regard to case: "BE" finds "Beta" in row
        // 1, while "et" passes over "Beta" and "zeta", which only contain it, and finds "eta" in
        // row 6.
        EXPECT_EQ(send(dlg, ID_TEXTS, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("BE")), 1);
        EXPECT_EQ(send(dlg, ID_TEXTS, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("et")), 6);
        EXPECT_EQ(send(dlg, ID_TEXTS, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("x")), LB_ERR);
        char text[16] = {};
        send(dlg, ID_TEXTS, LB_GETTEXT, 4, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, "epsilon");
    });
}

}  // namespace
