// The browsers' dialog descriptions (dialogs 3, 4 and 5), in dialog units.
#include "gui/browser_resources.h"

namespace gui {

using namespace platform;

namespace {

// Without LBS_HASSTRINGS such a list keeps just the 32-bit or wider value passed with
// LB_ADDSTRING, here a class, instance or member cell, and the class browser looks its text up
// when WM_DRAWITEM comes. Adding the flag would make the list read that cell number as a string
// pointer. Where LBS_SORT is added, the order comes from the dialog's answer to WM_COMPAREITEM.
constexpr std::uint32_t OWNER_DRAWN = LBS_OWNERDRAWFIXED | LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP;
// These lists do hold their strings, since the search field relies on LB_FINDSTRING and drawing on
// LB_GETTEXT. LBS_SORT is left out because the lines are added already sorted by text. A
// multi-column list scrolls sideways, hence WS_HSCROLL.
constexpr std::uint32_t COLUMNS = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_MULTICOLUMN | LBS_NOTIFY | WS_HSCROLL |
                                  WS_TABSTOP;
constexpr std::uint32_t BUTTON = BS_PUSHBUTTON | WS_TABSTOP;
// Enter presses this button, so each dialog gives the style to one button, the one with ID_CLOSE.
constexpr std::uint32_t DEFAULT_BUTTON = BS_DEFPUSHBUTTON | WS_TABSTOP;

// The classes on the left, then the selected class's instances and
// members; its superclasses in one line under the members.
const DialogItem classItems[] = {
    {"BUTTON", " Classes: ", -1, 6, 4, 80, 164, BS_GROUPBOX},
    {"LISTBOX", nullptr, ID_MAIN_LIST, 12, 16, 68, 146, OWNER_DRAWN},
    {"BUTTON", " Instances: ", -1, 90, 4, 110, 164, BS_GROUPBOX},
    {"LISTBOX", nullptr, ID_INSTANCES, 96, 16, 98, 146, OWNER_DRAWN | LBS_SORT},
    {"BUTTON", " Members: ", -1, 204, 4, 190, 126, BS_GROUPBOX},
    {"LISTBOX", nullptr, ID_MEMBERS, 210, 16, 178, 108, OWNER_DRAWN},
    {"BUTTON", " Superclasses: ", -1, 204, 134, 190, 34, BS_GROUPBOX},
    {"LISTBOX", nullptr, ID_SUPERCLASSES, 210, 146, 178, 15, LBS_NOTIFY},
    {"STATIC", "", ID_PICTURE, 8, 173, 22, 20, SS_LEFT},
    {"BUTTON", "&Hierarchy", ID_BUTTON_A, 146, 177, 56, 14, BUTTON},
    {"BUTTON", "Edit &class", ID_EDIT_CLASS, 206, 177, 56, 14, BUTTON},
    {"BUTTON", "Edit &instance", ID_EDIT_INSTANCE, 266, 177, 64, 14, BUTTON},
    {"BUTTON", "C&lose", ID_CLOSE, 338, 177, 56, 14, DEFAULT_BUTTON},
};

// Every name in columns, the selected one's notes under them.
const DialogItem nameItems[] = {
    {"BUTTON", " Names: ", -1, 6, 4, 388, 128, BS_GROUPBOX},
    {"LISTBOX", nullptr, ID_MAIN_LIST, 12, 16, 376, 110, COLUMNS},
    {"BUTTON", " Notes: ", -1, 6, 136, 388, 32, BS_GROUPBOX},
    {"LISTBOX", nullptr, ID_NAME_NOTES, 12, 148, 376, 15, 0},
    {"STATIC", "", ID_PICTURE, 8, 173, 22, 20, SS_LEFT},
    {"STATIC", "&Search:", -1, 36, 180, 32, 10, SS_LEFT},
    {"EDIT", "", ID_NAME_SEARCH, 70, 178, 120, 13, ES_AUTOHSCROLL | WS_TABSTOP},
    {"BUTTON", "Edit &name", ID_BUTTON_A, 278, 177, 56, 14, BUTTON},
    {"BUTTON", "C&lose", ID_CLOSE, 338, 177, 56, 14, DEFAULT_BUTTON},
};

// Every type constructor in columns, the selected one's definition and
// instances under them.
const DialogItem tyconItems[] = {
    {"BUTTON", " &Type constructors: ", -1, 6, 4, 388, 88, BS_GROUPBOX},
    {"LISTBOX", nullptr, ID_MAIN_LIST, 12, 16, 376, 70, COLUMNS},
    {"BUTTON", " &Notes: ", -1, 6, 96, 388, 108, BS_GROUPBOX},
    {"LISTBOX", nullptr, ID_TYCON_NOTES, 12, 108, 376, 90,
     LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP},
    {"STATIC", "", ID_PICTURE, 8, 209, 22, 20, SS_LEFT},
    {"STATIC", "&Search:", -1, 36, 216, 32, 10, SS_LEFT},
    {"EDIT", "", ID_TYCON_SEARCH, 70, 214, 120, 13, ES_AUTOHSCROLL | WS_TABSTOP},
    {"BUTTON", "&Edit", ID_BUTTON_A, 278, 213, 56, 14, BUTTON},
    {"BUTTON", "C&lose", ID_CLOSE, 338, 213, 56, 14, DEFAULT_BUTTON},
};

// Taking the array by reference lets N be deduced, so the item count follows when a control is
// added or removed.
template <int N>
constexpr DialogTemplate dialog(const char* title, int height, const DialogItem (&items)[N]) {
    // The width of 400 fits all three layouts: their rightmost controls end at 394 (338 + 56),
    // which leaves the same margin of 6 as on the left.
    return DialogTemplate{title, 20, 20, 400, height, nullptr, 8, items, N};
}

}  // namespace

const DialogTemplate classBrowserDialog = dialog("Browse Classes", 198, classItems);
// ID_NAME_NOTES and ID_NAME_SEARCH have the same numbers as ID_MEMBERS and ID_SUPERCLASSES; they
// don't clash because each dialog has its own procedure.
const DialogTemplate nameBrowserDialog = dialog("Browse Names", 198, nameItems);
// The bottom row sits 36 units lower than in the other two, so the height is 198 + 36 = 234; the
// picture marker ends at 209 + 20 = 229.
const DialogTemplate tyconBrowserDialog = dialog("Browse Type Constructors", 234, tyconItems);

}  // namespace gui
