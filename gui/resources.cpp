// The resource script of the main window: the status texts, the menu
// "TarnMenu", the accelerators "TarnAccelerators" and the descriptions of
// the about box, the options dialog and the module manager.  The pictures
// are in pictures.cpp.
#include <iterator>

#include "gui/gui.h"

namespace gui {

using namespace platform;

namespace {

// Holds the main window's texts, menus, shortcut keys and dialog layouts as constant tables, and
// registers them with the platform layer. Tables whose length matters pass through templates or
// std::size, so a new entry needs no separate count. registerResources has to run before anything
// asks for a resource by its id or name. Texts, keys and dialogs are registered as data, but the
// menu is registered as a function that builds it.
struct StringEntry {
    int id;
    const char* text;
};

// Ids 1 to 6 describe whole groups, and the hundreds of the longer ids follow them: 5 is browsing,
// 501 to 504 its commands. The filter text must end in its separator, because fileFilter in
// modules.cpp takes the last character to be one. Its four '|' give two pairs of label and
// pattern. It must also fit that function's 256-character buffer.
const StringEntry strings[] = {
    {1, "Manage files (Open, New...)"},
    {2, "Cut, copy, paste and clear"},
    {3, "Run or stop program"},
    {4, "Manage interpreter options (Set, Save...)"},
    {5, "Browse classes, instances, members, names and type constructors"},
    {6, "View online help"},
    {101, "Enter Module Manager"},
    {102, "Reload files"},
    {103, "Exit Tarn interpreter"},
    {201, "Copy selected text to clipboard"},
    {202, "Paste text from clipboard"},
    {203, "Run text editor"},
    {204, "Cut selected text"},
    {205, "Clear selected text"},
    {301, "Evaluate  \"main\"  expression"},
    {302, "Stop program execution"},
    {401, "Set Tarn interpreter options"},
    {501, "Browse current defined classes, instances and memebers"},
    {502, "Browse current defined names"},
    {503, "Browse current defined type constructors"},
    {504, "Show class hierarchy"},
    {601, "Display help contents"},
    {602, "Display help on help"},
    {603, "Display version information"},
    // The last character separates the parts; it becomes a string end.
    {FILE_FILTER_STRING, "Haskell files(*.hs *.lhs)|*.hs;*.lhs|All files(*.*)|*.*|"},
};

// The command alone decides the kind of entry, so the text of a separator is never read and may be
// nullptr. No real command may have the value 0.
struct MenuEntry {
    int command;       // 0: a separator
    const char* text;
};

HMENU popup(const MenuEntry* entries, int count) {
    HMENU menu = createPopupMenu();
    for (int i = 0; i < count; ++i) {
        if (entries[i].command)
            appendMenu(menu, MF_STRING, static_cast<std::uintptr_t>(entries[i].command), entries[i].text);
        else
            appendMenu(menu, MF_SEPARATOR, 0, nullptr);
    }
    return menu;
}

// With MF_POPUP, the argument that otherwise carries a command id carries the handle of the popup
// menu, hence the cast. The popup is built in full before it is attached to the bar.
template <size_t N>
void addPopup(HMENU bar, unsigned flags, const char* title, const MenuEntry (&entries)[N]) {
    appendMenu(bar, MF_POPUP | flags, reinterpret_cast<std::uintptr_t>(popup(entries, static_cast<int>(N))), title);
}

// Each call makes a new bar with six new popups. In the texts, '&' marks the letter to press and a
// tab sets off the name of the shortcut key; that name is only shown, and the binding of a key is
// made in the accelerators table.
HMENU buildMainMenu() {
    static const MenuEntry file[] = {
        {IDM_MODULES, "&Module Manager...\tF10"}, {IDM_RELOAD, "&Reload\tF9"}, {0, nullptr}, {IDM_EXIT, "E&xit"}};
    static const MenuEntry edit[] = {
        {IDM_CUT, "Cu&t\tCtrl+X"}, {IDM_COPY, "&Copy\tCtrl+C"}, {IDM_PASTE, "&Paste\tCtrl+V"},
        {IDM_CLEAR, "C&lear\tCtrl+Del"}, {0, nullptr}, {IDM_EDITOR, "Text E&ditor"}};
    static const MenuEntry run[] = {{IDM_RUN, "&Run"}, {IDM_STOP, "&Stop program"}};
    static const MenuEntry options[] = {{IDM_OPTIONS, "&Set ..."}};
    static const MenuEntry browse[] = {{IDM_NAMES, "&Names..."}, {IDM_TYCONS, "&Type constructors..."},
                                       {IDM_CLASSES, "&Classes..."}, {0, nullptr}, {IDM_HIERARCHY, "&Hierarchy"}};
    static const MenuEntry help[] = {{IDM_HELP, "&Contents\tF1 "}, {IDM_HELP_ON_HELP, "&Using help"}, {0, nullptr},
                                     {IDM_ABOUT, "&About Tarn..."}};
    // The order of these calls is the order of the menus on the bar.
    HMENU bar = createMenu();
    addPopup(bar, 0, "&File", file);
    addPopup(bar, 0, "&Edit", edit);
    addPopup(bar, 0, "&Run", run);
    addPopup(bar, 0, "&Options", options);
    addPopup(bar, 0, "&Browse", browse);
    addPopup(bar, MF_HELP, "\b&Help", help);
    return bar;
}

// With FVIRTKEY the second field is a virtual-key code, and for letters that is the code of the
// capital. A small letter would name a different key: 'x' is 0x78, which is VK_F9.
const Accelerator accelerators[] = {
    {FVIRTKEY, VK_F10, IDM_MODULES},
    {FVIRTKEY, VK_F9, IDM_RELOAD},
    {FVIRTKEY, VK_F1, IDM_HELP},
    {FVIRTKEY | FCONTROL, 'X', IDM_CUT},
    {FVIRTKEY | FCONTROL, 'C', IDM_COPY},
    {FVIRTKEY | FCONTROL, 'V', IDM_PASTE},
};

// ---------------------------------------------------------------- dialogs
// Positions and sizes in dialog units.

const DialogItem aboutItems[] = {
    {"STATIC", nullptr, -1, 6, 6, 228, 112, SS_GRAYFRAME},
    {"STATIC", "Tarn", -1, 14, 14, 24, 20, SS_ICON},
    {"STATIC", "Tarn 1.4", -1, 40, 16, 160, 10, SS_CENTER},
    {"STATIC", "An interpreter for Haskell 1.4", -1, 40, 28, 160, 10, SS_CENTER},
    {"STATIC", nullptr, -1, 14, 44, 212, 66, SS_GRAYFRAME},
    {"STATIC", "Written by the Tarn developers,", -1, 18, 50, 204, 10, SS_CENTER},
    {"STATIC", "for everyone who learns and teaches Haskell", -1, 18, 61, 204, 10, SS_CENTER},
    {"STATIC", "Based on a Windows interface", -1, 18, 80, 204, 10, SS_CENTER},
    {"STATIC", "drawn anew by the Tarn developers, 2025", -1, 18, 91, 204, 10, SS_CENTER},
    {"BUTTON", "&Ok", IDOK, 95, 124, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

// Check box 105 + i stands for the i-th toggle (s t f g l e . w k u i).
// The boxes stand in two columns and the labels have room for their
// longest text, so that the dialog is wide rather than tall: it fits a
// screen of 450 points (900 pixels at twice the size).
const DialogItem optionItems[] = {
    {"BUTTON", " Read-E&val-Print loop: ", -1, 6, 4, 348, 132, BS_GROUPBOX},
    {"BUTTON", "Show reduction and cell &statistics", 105, 14, 16, 164, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"BUTTON", "Show &type after evaluation", 106, 14, 28, 164, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"BUTTON", "Terminate evaluation on &first error", 107, 14, 40, 164, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"BUTTON", "Show &kind errors in full", 113, 184, 16, 164, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"BUTTON", "Print no. cells recovered after &gc ", 108, 184, 28, 164, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"BUTTON", "&Use \"show\" to display results", 114, 184, 40, 164, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"STATIC", "&Prompt string:", -1, 14, 58, 104, 9, SS_LEFT},
    {"EDIT", nullptr, OPTION_PROMPT, 122, 56, 224, 12, ES_AUTOHSCROLL | WS_TABSTOP},
    {"STATIC", "&Repeat last expression:", -1, 14, 74, 104, 9, SS_LEFT},
    {"EDIT", nullptr, OPTION_REPEAT, 122, 72, 224, 12, ES_AUTOHSCROLL | WS_TABSTOP},
    {"STATIC", "E&ditor:", -1, 14, 90, 104, 9, SS_LEFT},
    {"EDIT", nullptr, OPTION_EDITOR, 122, 88, 224, 12, ES_AUTOHSCROLL | WS_TABSTOP},
    {"STATIC", "&Heap size:", -1, 14, 106, 104, 9, SS_LEFT},
    {"EDIT", nullptr, OPTION_HEAP, 122, 104, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP},
    {"STATIC", "cells, from the next start", -1, 178, 106, 168, 9, SS_LEFT},
    {"BUTTON", "Use the large profile (32-&bit Int, more room) from the next start", OPTION_LARGE, 14, 120, 332, 10,
     BS_AUTOCHECKBOX | WS_TABSTOP},
    {"BUTTON", " Loading S&cript Files: ", -1, 6, 142, 348, 70, BS_GROUPBOX},
    {"BUTTON", "Chase &imports while loading files", 115, 14, 154, 164, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"BUTTON", "Always show &which files loaded", 112, 14, 166, 164, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"BUTTON", "&Literate scripts as default", 109, 14, 178, 164, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"BUTTON", "Warn about &errors in literate scripts", 110, 184, 154, 164, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"BUTTON", "Print dots (&.) to show progress", 111, 184, 166, 164, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"STATIC", "Search p&ath:", -1, 14, 196, 104, 9, SS_LEFT},
    {"EDIT", nullptr, OPTION_PATH, 122, 194, 224, 12, ES_AUTOHSCROLL | WS_TABSTOP},
    {"BUTTON", "Ok", IDOK, 238, 220, 54, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "Cancel", IDCANCEL, 300, 220, 54, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

// moduleProc in modules.cpp acts on these ids; the group box is never addressed and has -1.
// LBS_NOTIFY is what makes the list report selection changes and double clicks, and without it the
// selection kept there would not follow the user's. The order of the items is also the order in
// which Tab visits them.
const DialogItem moduleItems[] = {
    {"BUTTON", "Module files: ", -1, 6, 4, 250, 152, BS_GROUPBOX},
    {"LISTBOX", nullptr, MODULE_LIST, 12, 16, 238, 134, LBS_NOTIFY | WS_TABSTOP},
    {"BUTTON", "&Add", MODULE_ADD, 264, 10, 52, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "&Remove", MODULE_REMOVE, 264, 28, 52, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "&Clear", MODULE_CLEAR, 264, 46, 52, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "&Edit", MODULE_EDIT, 264, 64, 52, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "C&ancel", IDCANCEL, 264, 124, 52, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "&Ok", IDOK, 264, 142, 52, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

// The fields are filled by position, so a change to the order of DialogTemplate's members must be
// repeated here. The item arrays are at namespace scope and outlast the templates' use.
template <size_t N>
DialogTemplate dialog(const char* title, int width, int height, const DialogItem (&items)[N]) {
    return DialogTemplate{title, 20, 20, width, height, nullptr, 9, items, static_cast<int>(N)};
}

// Each size leaves 6 units beyond the outermost items at the right and the bottom. In the module
// manager the buttons end at 264 + 52 = 316 of 322 and at 142 + 14 = 156 of 162. Moving an item
// outwards means enlarging the dialog here as well.
const DialogTemplate aboutDialog = dialog("About Tarn", 240, 144, aboutItems);
const DialogTemplate optionsDialogTemplate = dialog("Interpreter Options", 360, 240, optionItems);
const DialogTemplate modulesDialog = dialog("Module Manager", 322, 162, moduleItems);

}  // namespace

// The dialogs are registered by address, which works because the templates live as long as the
// program. They may be filled in during start-up, so this should not be called from another file's
// static initialisers.
void registerResources() {
    for (const StringEntry& s : strings) registerString(s.id, s.text);
    // The function itself is passed, not its result, so no menu exists yet at this point.
    registerMenu("TarnMenu", buildMainMenu);
    registerAccelerators("TarnAccelerators", accelerators, static_cast<int>(std::size(accelerators)));
    registerDialog(ABOUT_DIALOG, &aboutDialog);
    registerDialog(OPTIONS_DIALOG, &optionsDialogTemplate);
    registerDialog(MODULES_DIALOG, &modulesDialog);
    registerPictures();
}

}  // namespace gui
