// The module manager: the graphical form of the script list.  It edits a
// working copy of the list; Ok makes the copy the interpreter's list and
// reads the scripts again from the first entry that changed.
#include <string>
#include <vector>

#include "driver/driver.h"
#include "gui/gui.h"

namespace gui {

using namespace platform;

namespace {

constexpr int OPEN_FILE_LENGTH = 256;

// The module manager's working copy of the script list.
struct ScriptWorkList {
    std::vector<std::string> names;  // entry 0 is always the prelude
    int firstChanged = 0;            // entries before it are the interpreter's, still read
    int selection = -1;              // the list box's, -1 for none
};
ScriptWorkList work;
ScriptWorkList accepted;             // what Ok left for the command loop

void warn(HWND dlg, const char* text, const char* caption) {
    messageBox(dlg, text, caption, MB_ICONEXCLAMATION | MB_OK);
}

void addToList(HWND dlg, const std::string& name) {
    sendDlgItemMessage(dlg, MODULE_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void select(HWND dlg, int index) {
    work.selection = index;
    sendDlgItemMessage(dlg, MODULE_LIST, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void fill(HWND dlg) {
    sendDlgItemMessage(dlg, MODULE_LIST, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : work.names) addToList(dlg, name);
    select(dlg, -1);
}

void open(HWND dlg) {
    work = ScriptWorkList{};
    for (int i = 0; i < driver::namesUsed(); ++i) work.names.push_back(driver::scriptFileName(i));
    work.firstChanged = driver::scriptsRead();
    fill(dlg);
}

// The file-open dialog's filter: the string's last character separates its
// parts and becomes a string end.
std::string fileFilter() {
    char text[256];
    const int n = loadString(FILE_FILTER_STRING, text, sizeof text);
    std::string filter(text, static_cast<size_t>(n));
    if (filter.empty()) return std::string(2, '\0');
    const char separator = filter.back();
    for (char& c : filter)
        if (c == separator) c = '\0';
    return filter + '\0';
}

void add(HWND dlg) {
    if (static_cast<int>(work.names.size()) >= MAX_SCRIPT_FILES) return warn(dlg, "Too many script files", "Add script");
    const std::string filter = fileFilter();
    char file[OPEN_FILE_LENGTH] = "";
    OpenFileName ofn;
    ofn.owner = dlg;
    ofn.filter = filter.c_str();
    ofn.file = file;
    ofn.fileSize = sizeof file;
    ofn.title = "Open";
    if (!getOpenFileName(&ofn)) return;
    work.names.push_back(file);
    addToList(dlg, file);
    select(dlg, static_cast<int>(work.names.size()) - 1);
}

void remove(HWND dlg) {
    const int i = work.selection;
    if (i < 0) return warn(dlg, "No script file selected", "Remove script");
    if (i == 0) return warn(dlg, "Cannot remove prelude file", "Remove script");
    sendDlgItemMessage(dlg, MODULE_LIST, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
    work.names.erase(work.names.begin() + i);
    if (work.firstChanged > i) work.firstChanged = i;
    select(dlg, -1);
}

void clear(HWND dlg) {
    work.names.resize(1);
    work.firstChanged = 1;
    fill(dlg);
}

void edit(HWND dlg, bool fromButton) {
    const int i = work.selection;
    if (i < 0 || i >= static_cast<int>(work.names.size())) {
        if (fromButton) warn(dlg, "No file selected", "Edit");
        return;
    }
    startEditor(work.names[static_cast<size_t>(i)].c_str(), 0);
}

bool moduleProc(HWND dlg, unsigned message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        open(dlg);
        return true;
    case WM_COMMAND:
        switch (lowWord(wParam)) {
        case MODULE_LIST:
            if (highWord(wParam) == LBN_SELCHANGE) {
                const LRESULT row = sendDlgItemMessage(dlg, MODULE_LIST, LB_GETCURSEL, 0, 0);
                work.selection = row == LB_ERR ? -1 : static_cast<int>(row);
            } else if (highWord(wParam) == LBN_DBLCLK) {
                edit(dlg, false);
            }
            return true;
        case MODULE_ADD: add(dlg); return true;
        case MODULE_REMOVE: remove(dlg); return true;
        case MODULE_CLEAR: clear(dlg); return true;
        case MODULE_EDIT: edit(dlg, true); return true;
        case IDOK:
            accepted = work;
            endDialog(dlg, IDOK);
            return true;
        case IDCANCEL:
            work = ScriptWorkList{};
            endDialog(dlg, IDCANCEL);
            return true;
        default: return false;
        }
    default: return false;
    }
}

// At the top of the command loop: the working list becomes the script
// list, the tables drop back to before its first changed entry, and the
// scripts are read again from there.  Entries before the first changed one
// are the interpreter's own, so only the rest is replaced.
void applyWorkList() {
    ScriptWorkList list = std::move(accepted);
    accepted = ScriptWorkList{};
    int first = list.firstChanged < 1 ? 1 : list.firstChanged;
    if (first > driver::namesUsed()) first = driver::namesUsed();
    driver::dropScriptNamesFrom(first);
    for (size_t i = static_cast<size_t>(first); i < list.names.size(); ++i)
        driver::addScriptFile(list.names[i].c_str(), false);
    driver::readScriptFiles(1);
}

}  // namespace

void moduleManager(HWND owner) {
    if (runDialog(MODULES_DIALOG, owner, moduleProc) != IDOK) return;
    // As the reload command does: the line being typed is given up, and the
    // work is done from the top of the command loop.
    if (!interpreterReady()) return;
    abandonInput();
    driver::restartCommandLoop(applyWorkList);
}

}  // namespace gui
