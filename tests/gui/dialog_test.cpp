// Modal dialogs made from dialog descriptions: the dialog procedure sets
// and reads its controls, and a user's clicks and keys, given to the
// controls through the host, reach it and close the dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"

using namespace platform;

namespace {

enum { ID_NAME = 101, ID_VERBOSE = 102, ID_FAST = 103, ID_SAFE = 104, ID_LIST = 105, ID_LABEL = 106 };
// The test's own step, run by the dialog's loop once it is open.
constexpr unsigned WM_TEST_STEP = WM_USER + 7;

// WS_GROUP on Fast starts a group that lasts until the list box, the next item with that style.
// Fast and Safe therefore exclude each other, and a style moved here changes which buttons do. The
// test expects its normal result with the unknown class in the table, so such an item must not
// keep the dialog from opening.
const DialogItem items[] = {
    {"STATIC", "&Name:", ID_LABEL, 4, 4, 40, 10, SS_LEFT},
    {"EDIT", "initial", ID_NAME, 48, 4, 100, 12, ES_AUTOHSCROLL | WS_TABSTOP},
    {"BUTTON", "&Verbose", ID_VERBOSE, 4, 20, 80, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"BUTTON", "&Fast", ID_FAST, 4, 32, 80, 10, BS_AUTORADIOBUTTON | WS_GROUP},
    {"BUTTON", "&Safe", ID_SAFE, 4, 44, 80, 10, BS_AUTORADIOBUTTON},
    {"LISTBOX", nullptr, ID_LIST, 90, 20, 60, 40, LBS_NOTIFY | LBS_SORT | WS_GROUP},
    {"BUTTON", "OK", IDOK, 20, 70, 40, 14, BS_DEFPUSHBUTTON | WS_GROUP},
    {"BUTTON", "Cancel", IDCANCEL, 70, 70, 40, 14, BS_PUSHBUTTON},
    {"NOSUCHCLASS", "ignored", 999, 0, 0, 1, 1, 0},
};
const DialogTemplate options{"Options", 10, 10, 160, 90, nullptr, 8, items, static_cast<int>(std::size(items))};

// What optionsProc saw, kept for the test to check after the dialog has closed. Several defaults
// differ from the expected values, so a step that did not run shows up: verboseSet starts true but
// must end false, and selection starts at -2, which is neither row 0 nor LB_ERR.
struct Seen {
    bool initialised = false;
    std::string name, typed, item;
    int listCount = 0, selection = -2;
    bool verboseSet = true, verboseClicked = false, fast = false, safe = false;
    std::vector<int> notifications;  // makeWParam(id, code) of each
    LPARAM initParam = 0;
} seen;

std::string fieldText(HWND dlg, int id) {
    char text[64];
    getDlgItemText(dlg, id, text, sizeof text);
    return text;
}

bool optionsProc(HWND dlg, unsigned message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        seen.initialised = true;
        seen.initParam = lParam;
        // Added out of order on purpose: only a list that sorts has "alpha" in row 0.
        for (const char* s : {"beta", "alpha", "gamma"}) sendDlgItemMessage(dlg, ID_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        checkDlgButton(dlg, ID_FAST, true);
        // Posted, not sent, so the step waits in the queue until the dialog's loop takes it, after
        // WM_INITDIALOG has returned.
        postMessage(dlg, WM_TEST_STEP, 0, 0);
        return true;
    case WM_TEST_STEP: {
        // What the procedure sets, it reads back.
        seen.name = fieldText(dlg, ID_NAME);
        setDlgItemText(dlg, ID_NAME, "changed");
        // Joins the text before and after the change, giving "initial/changed" when both reads are
        // right.
        seen.name += "/" + fieldText(dlg, ID_NAME);
        seen.listCount = static_cast<int>(sendDlgItemMessage(dlg, ID_LIST, LB_GETCOUNT, 0, 0));
        checkDlgButton(dlg, ID_VERBOSE, true);
        // Set and then cleared, so the read below must give false, and the user's one click
        // further down turns the box on again.
        checkDlgButton(dlg, ID_VERBOSE, false);
        seen.verboseSet = isDlgButtonChecked(dlg, ID_VERBOSE);
        // What the user does, the procedure sees.
        userReplaceText(dlg, ID_NAME, "typed");
        seen.typed = fieldText(dlg, ID_NAME);
        userClickControl(dlg, ID_VERBOSE);
        seen.verboseClicked = isDlgButtonChecked(dlg, ID_VERBOSE);
        userClickControl(dlg, ID_SAFE);
        // Fast was checked in WM_INITDIALOG; the click on Safe must have cleared it.
        seen.fast = isDlgButtonChecked(dlg, ID_FAST);
        seen.safe = isDlgButtonChecked(dlg, ID_SAFE);
        userClickListRow(dlg, ID_LIST, 0);
        seen.selection = static_cast<int>(sendDlgItemMessage(dlg, ID_LIST, LB_GETCURSEL, 0, 0));
        char item[32] = {};
        sendDlgItemMessage(dlg, ID_LIST, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(item));
        seen.item = item;
        // Comes last because it closes the dialog: the click arrives as WM_COMMAND with IDOK and
        // ends in endDialog() below.
        userClickControl(dlg, IDOK);
        return true;
    }
    case WM_COMMAND:
        if (lowWord(wParam) == IDOK || lowWord(wParam) == IDCANCEL) {
            // 42 is unlike any button id here, so the test can tell that dialogBox() returns the
            // value given to endDialog() and not the id of the button.
            endDialog(dlg, lowWord(wParam) == IDOK ? 42 : IDCANCEL);
            return true;
        }
        // The whole wParam is kept, control id and notification code together, so that the test
        // can count each pair.
        seen.notifications.push_back(static_cast<int>(wParam));
        return false;
    default: return false;
    }
}

// The window manager's close button, or Escape in the name field.
enum class Closing { CLOSE_BUTTON, ESCAPE };
// Chooses the way closingProc closes the dialog; it must be set before dialogBox() is called.
Closing closing;
bool closingProc(HWND dlg, unsigned message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        postMessage(dlg, WM_TEST_STEP, 0, 0);
        return true;
    }
    if (message == WM_TEST_STEP) {
        if (closing == Closing::CLOSE_BUTTON) userCloseWindow(dlg);
        else userKey(getDlgItem(dlg, ID_NAME), VK_ESCAPE);
        return true;
    }
    // Both ways of closing must arrive here as the Cancel command; without it nothing in this
    // procedure ends the dialog.
    if (message == WM_COMMAND && lowWord(wParam) == IDCANCEL) {
        endDialog(dlg, IDCANCEL);
        return true;
    }
    return false;
}

}  // namespace

TEST(DialogTest, ControlsAnswerTheirMessagesAndEndDialogGivesTheResult) {
    // The record is global, so results of an earlier run, such as the list of notifications, are
    // cleared first.
    seen = Seen{};
    EXPECT_EQ(dialogBox(options, nullptr, optionsProc, 77), 42);
    EXPECT_TRUE(seen.initialised);
    EXPECT_EQ(seen.initParam, 77);
    EXPECT_EQ(seen.name, "initial/changed");
    EXPECT_EQ(seen.typed, "typed");
    EXPECT_EQ(seen.listCount, 3);
    EXPECT_FALSE(seen.verboseSet);
    EXPECT_TRUE(seen.verboseClicked);
    EXPECT_FALSE(seen.fast) << "a click on Safe leaves Fast checked";
    EXPECT_TRUE(seen.safe);
    EXPECT_EQ(seen.selection, 0);
    EXPECT_EQ(seen.item, "alpha");  // a sorted list box
    // The user's changes were told: the typing, the clicks, the selection.
    auto told = [](int id, int code) {
        // Packs id and code as the procedure stored them, with the same cast to int, so that equal
        // pairs compare equal.
        return std::count(seen.notifications.begin(), seen.notifications.end(), static_cast<int>(makeWParam(id, code)));
    };
    EXPECT_GE(told(ID_NAME, EN_CHANGE), 1);
    // Exactly one: the procedure's own two checkDlgButton() calls on this box must not be reported
    // as clicks.
    EXPECT_EQ(told(ID_VERBOSE, BN_CLICKED), 1);
    EXPECT_EQ(told(ID_SAFE, BN_CLICKED), 1);
    EXPECT_EQ(told(ID_LIST, LBN_SELCHANGE), 1);
}

TEST(DialogTest, ClosingTheDialogIsCancel) {
    for (Closing how : {Closing::CLOSE_BUTTON, Closing::ESCAPE}) {
        closing = how;
        EXPECT_EQ(dialogBox(options, nullptr, closingProc, 0), IDCANCEL);
    }
}

TEST(DialogTest, RegisteredDialogsAndStringsAreFoundByName) {
    registerDialog("TarnOptions", &options);
    // The lookup ignores case: the name was registered as "TarnOptions".
    EXPECT_EQ(findDialog("tarnoptions"), &options);
    EXPECT_EQ(findDialog("nothing"), nullptr);
    registerString(601, "Display help contents");
    char text[8];
    // The buffer of 8 holds 7 characters and the closing NUL, so the text is cut after "Display"
    // and the result is the length copied.
    EXPECT_EQ(loadString(601, text, sizeof text), 7);
    EXPECT_STREQ(text, "Display");
    EXPECT_EQ(loadString(9999, text, sizeof text), 0);
}

namespace {

// An icon and frames round a list, which loses its rows one by one.
const DialogItem listItems[] = {
    {"STATIC", nullptr, -1, 2, 2, 156, 86, SS_GRAYFRAME},
    {"STATIC", "NoSuchIcon", -1, 4, 4, 20, 20, SS_ICON},
    {"LISTBOX", nullptr, ID_LIST, 30, 4, 100, 60, LBS_NOTIFY | WS_TABSTOP},
    {"BUTTON", "OK", IDOK, 60, 70, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};
const DialogTemplate listDialog{"Rows", 10, 10, 160, 90, nullptr, 8, listItems, static_cast<int>(std::size(listItems))};

// Filled by listProc and read by the test once the dialog is closed.
std::vector<std::string> rowsLeft;
LRESULT deleted[3];
HWND focusFirst = nullptr, listControl = nullptr;

bool listProc(HWND dlg, unsigned message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        // For WM_INITDIALOG, wParam is the control about to get the focus. The two statics stand
        // before the list in the table, so this shows whether they were passed over.
        focusFirst = reinterpret_cast<HWND>(wParam);
        listControl = getDlgItem(dlg, ID_LIST);
        for (const char* s : {"one", "two", "three"}) sendDlgItemMessage(dlg, ID_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        // The list has no LBS_SORT, so row 1 is "two" and two rows stay. Sorted, row 1 would be
        // "three".
        deleted[0] = sendDlgItemMessage(dlg, ID_LIST, LB_DELETESTRING, 1, 0);
        deleted[1] = sendDlgItemMessage(dlg, ID_LIST, LB_DELETESTRING, 5, 0);
        // As a WPARAM, -1 becomes the largest unsigned value; like row 5 it names no row and must
        // give LB_ERR, leaving the list as it is.
        deleted[2] = sendDlgItemMessage(dlg, ID_LIST, LB_DELETESTRING, static_cast<WPARAM>(-1), 0);
        rowsLeft.clear();
        for (int i = 0; i < sendDlgItemMessage(dlg, ID_LIST, LB_GETCOUNT, 0, 0); ++i) {
            char text[16] = {};
            sendDlgItemMessage(dlg, ID_LIST, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            rowsLeft.push_back(text);
        }
        postMessage(dlg, WM_TEST_STEP, 0, 0);
        return true;
    }
    // The user presses Enter in the list: the default button's command.
    if (message == WM_TEST_STEP) {
        // The key goes to the list, not to the button, so IDOK can only come from the dialog's
        // handling of Enter.
        userKey(listControl, VK_RETURN);
        return true;
    }
    if (message == WM_COMMAND && lowWord(wParam) == IDOK) {
        endDialog(dlg, IDOK);
        return true;
    }
    return false;
}

// Stands in for the user's choice: it writes a path within fileSize and returns true, as if a file
// had been picked.
bool answerOpen(OpenFileName* ofn) {
    std::snprintf(ofn->file, static_cast<size_t>(ofn->fileSize), "/chosen/Script.hs");
    return true;
}

}  // namespace

TEST(DialogTest, ListRowsAreDeletedAndStaticPicturesTakeNoFocus) {
    EXPECT_EQ(dialogBox(listDialog, nullptr, listProc, 0), IDOK);
    EXPECT_EQ(deleted[0], 2);  // the rows left
    EXPECT_EQ(deleted[1], LB_ERR);
    EXPECT_EQ(deleted[2], LB_ERR);
    EXPECT_EQ(rowsLeft, (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(focusFirst, listControl) << "the frame or the icon took the first focus";
}

TEST(DialogTest, AnOpenFileHookAnswersInsteadOfTheDialog) {
    char file[64] = "";
    OpenFileName ofn;
    ofn.file = file;
    ofn.fileSize = sizeof file;
    setOpenFileHook(answerOpen);
    EXPECT_TRUE(getOpenFileName(&ofn));
    // The hook outlives this test, so it is removed before ofn and the buffer go out of scope.
    setOpenFileHook(nullptr);
    EXPECT_STREQ(file, "/chosen/Script.hs");
}
