// The windowed front end: the entry point, the main window with its menu,
// toolbar and status bar, the numbered commands, the dialogs, the settings
// file and the help window.  The browsers and the class hierarchy window
// are reached through gui/browsers.h.
//
//   entry.cpp       program entry, the driver's user-interface hooks, pictures
//   mainwindow.cpp  MAINWNDPROC: layout, toolbar, status bar, menu help
//   commands.cpp    every WM_COMMAND of the menu, toolbar, keys and context menu
//   resources.cpp   strings, the menu, the accelerators, dialog descriptions
//   pictures.cpp    Tarn's own bitmaps, cursors and icon
//   dialogs.cpp     the about box and the options dialog
//   modules.cpp     the module manager
//   settings.cpp    the settings file "Tarn.ini" (profile.cpp reads and writes it)
//   help.cpp        the help window and Tarn's help text
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace gui {

constexpr const char* APPLICATION_TITLE = "Tarn";
constexpr const char* MAIN_WINDOW_CLASS = "TarnMainWindow";

// Command identifiers of the menu, the toolbar and the accelerators; the
// console's context menu sends 201 to 205 and 701 to 706 (console/window.h).
enum Command : int {
    IDM_MODULES = 101, IDM_RELOAD = 102, IDM_EXIT = 103,
    IDM_COPY = 201, IDM_PASTE = 202, IDM_EDITOR = 203, IDM_CUT = 204, IDM_CLEAR = 205,
    IDM_RUN = 301, IDM_STOP = 302,
    IDM_OPTIONS = 401,
    IDM_CLASSES = 501, IDM_NAMES = 502, IDM_TYCONS = 503, IDM_HIERARCHY = 504,
    IDM_HELP = 601, IDM_HELP_ON_HELP = 602, IDM_ABOUT = 603,
    IDM_EVALUATE = 701, IDM_INFO = 702, IDM_FIND = 703, IDM_TYPE = 704, IDM_LOAD_FILE = 705, IDM_EDIT_FILE = 706,
};

// String table: 1..6 describe the pop-up menus in menu order, the others
// are the status texts of the commands with the same number.
constexpr int FILE_FILTER_STRING = 2000;  // the Open dialog's file types
constexpr int MENU_HELP_LENGTH = 80;      // characters of a menu's status text
constexpr int BUTTON_HELP_LENGTH = 256;   // characters of a button's status text

// Dialog resources and their controls.
constexpr const char* ABOUT_DIALOG = "1";
constexpr const char* OPTIONS_DIALOG = "2";
constexpr const char* MODULES_DIALOG = "7";
constexpr int FIRST_TOGGLE_BOX = 105;     // box 105 + i: the i-th toggle of TOGGLE_LETTERS
constexpr const char* TOGGLE_LETTERS = "stfgle.wkui";
enum : int {
    OPTION_PROMPT = 123, OPTION_REPEAT = 124, OPTION_EDITOR = 125, OPTION_PATH = 126,
    OPTION_HEAP = 127,  // the heap size asked for, which takes effect at the next start
    OPTION_LARGE = 128, // the profile of the next start
    MODULE_LIST = 1001, MODULE_ADD = 5001, MODULE_REMOVE = 5002, MODULE_CLEAR = 5003, MODULE_EDIT = 5004,
};

// Sizes of the frame.
constexpr int STATUS_HEIGHT = 19;
constexpr int MAX_POPUPS = 16;
constexpr int MAX_SCRIPT_FILES = 64;      // the interpreter's script list
constexpr int DEFAULT_ROWS = 25;
constexpr int DEFAULT_COLUMNS = 80;

struct ToolbarButton {
    int command;
    const char* bitmap;
    int statusText;
    bool enabled;
};
extern ToolbarButton toolbarButtons[];  // ended by an entry with command 0

// The interface's state: one instance for the whole run.
struct Interface {
    platform::HWND main = nullptr;
    platform::HWND console = nullptr;
    platform::HWND help = nullptr;          // the help window, nullptr when closed
    platform::HWND dialog = nullptr;        // the modal dialog open now, if any
    platform::HFONT textFont = nullptr;     // the console's
    platform::HFONT errorFont = nullptr;    // the same face in italics
    platform::HFONT statusFont = nullptr;   // the status bar's small variable-width font
    platform::HCURSOR arrowCursor = nullptr, handCursor = nullptr, gcCursor = nullptr;
    platform::HACCEL accelerators = nullptr;
    int buttonWidth = 0, buttonHeight = 0;  // the "BUTTON" frame's size + 2
    int buttonCount = 0;
    platform::HMENU popups[MAX_POPUPS] = {};  // the menu bar's pop-ups, in menu order
    int popupCount = 0;
    platform::Rect toolbar, statusBar;      // recomputed at every size change
    platform::HBITMAP statusBackground = nullptr;  // rebuilt at every size change
    int heldButton = -1;                    // button pressed and not yet released
    bool heldDrawnPushed = false;
    int pointerButton = -1;                 // button under the pointer
    platform::Point maxSize;                // the main window never grows past it
    std::string helpText;                   // the status bar's left part
    std::string editFile;                   // the last file to edit ("" for none)
    int driverCursor = 0;                   // the driver's cursor (arrow, busy, collector)
    int rows = DEFAULT_ROWS, columns = DEFAULT_COLUMNS;  // the console's, from the settings
    std::string settingsOptions;            // the option string read from the settings
    bool largeProfile = false;              // the settings' profile, for the next start
    std::string screenshot;                 // TARN_SCREENSHOT
    std::string screenText;                 // TARN_SCREENTEXT
    // TARN_KEYS after its first Ctrl+Break: each part is typed right after
    // the break before it.
    std::vector<std::string> keysAfterBreaks;
    int busyLooks = 0;                      // looks in a row at a busy console
    bool breakPressed = false;              // the keys after it wait for the break to end the program
};
extern Interface ui;

// entry.cpp
int winMain(int argc, char** argv);  // never returns once the interpreter runs
// TARN_KEYS: the main window's timer for a Ctrl+Break waiting in the keys.
constexpr int KEYS_TIMER = 1;
void pressBreakWhenBusy();

// editor.cpp
// The window's way of showing the editor, installed before the interpreter
// starts; its timer collects the editors that have ended.
constexpr int REAP_TIMER = 2;
void installEditorShow();
void reapEditors();

// mainwindow.cpp
bool registerMainWindow();
bool createMainWindow(int show);
platform::LRESULT MAINWNDPROC(platform::HWND hwnd, unsigned message, platform::WPARAM wParam, platform::LPARAM lParam);
void setHelpText(const char* text);       // nullptr or "" clears it
void setEditFileText(const char* name);   // the status bar's current file
void setButtonEnabled(int index, bool enabled);

// commands.cpp
void command(platform::HWND hwnd, int id);
void dropFiles(platform::HDROP drop);
// Starts the editor on a file at a line (0: none), making it the last file
// to edit.
void startEditor(const char* file, int line);
// Whether the command loop runs with the prelude loaded: before that, a
// jump back to it would end Tarn.
bool interpreterReady();
// Gives up the line being typed and starts a new line on the console, as
// the commands that jump back to the command loop do first.
void abandonInput();

// resources.cpp, pictures.cpp
void registerResources();
void registerPictures();
// The application icon's pixels, 0x00RRGGBB row by row, for the icon file
// that the installation puts beside the desktop entry.
constexpr int APPLICATION_ICON_SIZE = 32;
std::vector<std::uint32_t> applicationIconPixels();

// dialogs.cpp, modules.cpp
void aboutBox(platform::HWND owner);
void optionsDialog(platform::HWND owner);
void moduleManager(platform::HWND owner);
// Runs a dialog resource as ui.dialog; -1 when it cannot be made.
int runDialog(const char* name, platform::HWND owner, platform::DLGPROC proc);

// settings.cpp
std::string settingsFileName();
void readSettings();   // into ui.rows, ui.columns, ui.settingsOptions and ui.largeProfile
void writeSettings();
bool largeProfileSaved();  // the settings file asks for the large profile

// help.cpp
enum HelpTopic { HELP_CONTENTS = 0, HELP_ON_HELP = 1 };
void showHelp(HelpTopic topic);
void closeHelp();
int helpTopic();  // the topic the help window shows, -1 when it is closed

}  // namespace gui
