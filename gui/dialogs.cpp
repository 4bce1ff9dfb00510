// The about box and the options dialog, the graphical form of the option
// string: a check box for every toggle and a field for every setting.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "gui/gui.h"

namespace gui {

using namespace platform;

namespace {

constexpr int FIELD_LENGTH = 300;  // characters of a setting typed in the dialog

// The dialogs running now, innermost last, with their procedures; a
// dialog's window is known from its WM_INITDIALOG on.
struct RunningDialog {
    HWND dialog;
    DLGPROC proc;
};
std::vector<RunningDialog> running;

bool runningProc(HWND dlg, unsigned message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG && !running.empty() && !running.back().dialog) {
        running.back().dialog = dlg;
        ui.dialog = dlg;
    }
    for (const RunningDialog& r : running)
        if (r.dialog == dlg) return r.proc(dlg, message, wParam, lParam);
    return false;
}

// While a dialog runs: it is the one the tests and pictures find.
struct DialogScope {
    HWND outer = ui.dialog;
    explicit DialogScope(DLGPROC proc) { running.push_back({nullptr, proc}); }
    ~DialogScope() {
        running.pop_back();
        ui.dialog = outer;
    }
    DialogScope(const DialogScope&) = delete;
    DialogScope& operator=(const DialogScope&) = delete;
};

std::string fieldText(HWND dlg, int id) {
    char text[FIELD_LENGTH + 1];
    getDlgItemText(dlg, id, text, sizeof text);
    return text;
}

// ---------------------------------------------------------------- about box

bool aboutProc(HWND dlg, unsigned message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return true;
    case WM_COMMAND:
        if (lowWord(wParam) == IDOK || lowWord(wParam) == IDCANCEL) {
            endDialog(dlg, IDOK);
            return true;
        }
        return false;
    default: return false;
    }
}

// ---------------------------------------------------------------- options

// The heap size as the option syntax reads it ("num" or "numK", at most
// 32767): the message of the option reader when it is not one, so that
// OK can refuse it before the option reader would end the dialog with an
// error.
const char* heapSizeError(const std::string& text) {
    size_t i = 0;
    long value = 0;
    if (text.empty() || text[0] < '0' || text[0] > '9') return "Missing integer in option setting \"%s\"";
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i++] - '0');
        if (value > 32767) return "Option setting \"%s\" is too large";
    }
    if (i < text.size() && (text[i] == 'K' || text[i] == 'k')) {
        if (value > 32) return "Option setting \"%s\" is too large";
        ++i;
    }
    return i == text.size() ? nullptr : "Unwanted characters after option setting \"%s\"";
}

void showOptions(HWND dlg) {
    for (int i = 0; TOGGLE_LETTERS[i]; ++i) checkDlgButton(dlg, FIRST_TOGGLE_BOX + i, driver::toggle(TOGGLE_LETTERS[i]));
    checkDlgButton(dlg, OPTION_LARGE, ui.largeProfile);
    const char* editor = driver::editorCommand();
    const std::string heap = std::to_string(driver::requestedHeapSize());
    const std::pair<int, const char*> fields[] = {
        {OPTION_PROMPT, driver::promptFormat()}, {OPTION_REPEAT, driver::repeatString()},
        {OPTION_EDITOR, editor ? editor : ""},   {OPTION_PATH, driver::searchPath()},
        {OPTION_HEAP, heap.c_str()}};
    for (const auto& [id, text] : fields) {
        sendDlgItemMessage(dlg, id, EM_LIMITTEXT, FIELD_LENGTH, 0);
        setDlgItemText(dlg, id, text);
    }
}

// Stores every box and field; false (the dialog stays open) when the heap
// size is no number.
bool storeOptions(HWND dlg) {
    const std::string heap = fieldText(dlg, OPTION_HEAP);
    if (const char* error = heapSizeError(heap)) {
        std::vector<char> text(std::strlen(error) + heap.size() + 1);
        std::snprintf(text.data(), text.size(), error, heap.c_str());
        messageBox(dlg, text.data(), "Heap size", MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    for (int i = 0; TOGGLE_LETTERS[i]; ++i) driver::setToggle(TOGGLE_LETTERS[i], isDlgButtonChecked(dlg, FIRST_TOGGLE_BOX + i));
    // A prompt gets a blank after it when it has none.  An empty prompt or
    // repeat string leaves the setting as it is, as in the option syntax:
    // Tarn needs both.
    std::string prompt = fieldText(dlg, OPTION_PROMPT);
    if (!prompt.empty() && prompt.back() != ' ') prompt += ' ';
    if (!prompt.empty()) driver::setPromptFormat(prompt.c_str());
    const std::string repeat = fieldText(dlg, OPTION_REPEAT);
    if (!repeat.empty()) driver::setRepeatString(repeat.c_str());
    driver::setSearchPath(fieldText(dlg, OPTION_PATH).c_str());
    driver::setEditorCommand(fieldText(dlg, OPTION_EDITOR).c_str());
    // The heap in use cannot change; the size asked for is saved and takes
    // effect at the next start.
    driver::setRequestedHeapSize(std::atoi(heap.c_str()) * (heap.back() == 'K' || heap.back() == 'k' ? 1000 : 1));
    // So does the profile, which is a program of its own.
    ui.largeProfile = isDlgButtonChecked(dlg, OPTION_LARGE);
    return true;
}

bool optionsProc(HWND dlg, unsigned message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        showOptions(dlg);
        return true;
    case WM_COMMAND:
        if (lowWord(wParam) == IDOK) {
            if (storeOptions(dlg)) endDialog(dlg, IDOK);
            return true;
        }
        if (lowWord(wParam) == IDCANCEL) {
            endDialog(dlg, IDCANCEL);
            return true;
        }
        return false;
    default: return false;
    }
}

}  // namespace

// Owned by the window that has the focus, or by the main window.
int runDialog(const char* name, HWND owner, DLGPROC proc) {
    const DialogTemplate* dialog = findDialog(name);
    if (!dialog) return -1;
    HWND focus = getFocus();
    if (isWindow(focus)) owner = focus;
    DialogScope scope(proc);
    return dialogBox(*dialog, owner, runningProc, 0);
}

void aboutBox(HWND owner) { runDialog(ABOUT_DIALOG, owner, aboutProc); }

void optionsDialog(HWND owner) { runDialog(OPTIONS_DIALOG, owner, optionsProc); }

}  // namespace gui
