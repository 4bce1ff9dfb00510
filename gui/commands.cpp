// The numbered commands of the menu, the toolbar, the accelerators and the
// console's context menu, and files dropped on the main window.
//
// Most commands type text into the console or call the driver.  Those that
// abandon what the interpreter is doing (Reload, Run and the context
// menu's commands) first discard the line being typed, then jump back to
// the command loop, which does their work at its top (a reload, adding a
// script) and reads what they typed as if the user had typed it.  Doing
// the work there rather than here matters: here the interpreter may be in
// the middle of an evaluation or of reading a script, and a reload must
// start from tables rolled back to the last script read.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/window.h"
#include "driver/driver.h"
#include "gui/browsers.h"
#include "gui/gui.h"
#include "input/input.h"

namespace gui {

using namespace platform;

namespace {

// Files waiting for the top of the command loop (705 and drops).
struct PendingLoad {
    std::vector<std::string> files;
    bool closeProject = false;
    bool checkFiles = false;  // dropped files must be scripts, not directories
};
PendingLoad pending;

void typeText(const std::string& text) { console::typeText(ui.console, text.c_str()); }

// A selected text as a file name: without blanks around it and without
// the double quotes that Tarn prints round file names.
std::string fileNameOf(const char* selected) {
    std::string s = selected ? selected : "";
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

// ---------------------------------------------------------------- work at the top of the loop

void reloadScripts() { driver::readScriptFiles(1); }

void reloadAndRunMain() {
    driver::readScriptFiles(1);
    typeText("main\n");
}

void loadPendingFiles() {
    PendingLoad load = std::move(pending);
    pending = PendingLoad{};
    if (load.checkFiles) {
        for (const std::string& f : load.files) {
            struct stat st;
            if (stat(f.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                driver::errorMessage(0, "Unable to open file \"%s\"", f.c_str());
        }
    }
    if (load.closeProject) {
        driver::forgetProject();
        driver::dropScriptNamesFrom(1);
    }
    for (const std::string& f : load.files) driver::addScriptFile(f.c_str(), true);
    driver::readScriptFiles(1);
}

// ---------------------------------------------------------------- commands

void reload() {
    if (!interpreterReady()) return messageBeep(0);
    abandonInput();
    driver::restartCommandLoop(reloadScripts);
}

void run() {
    if (!interpreterReady()) return messageBeep(0);
    abandonInput();
    driver::restartCommandLoop(reloadAndRunMain);
}

// 701 to 704: the selection typed into the console in a command.
void typeSelection(const char* format) {
    const char* selected = console::consoleSelectedText();
    if (!selected || !interpreterReady()) return;
    const int n = std::snprintf(nullptr, 0, format, selected);
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, selected);
    text.pop_back();
    abandonInput();
    typeText(text);
    driver::restartCommandLoop(nullptr);
}

// The files become the last of the script list and are read; a project
// loaded now is closed first, if the user agrees.
void loadFiles(std::vector<std::string> files, bool checkFiles) {
    if (files.empty() || !interpreterReady()) return;
    abandonInput();
    driver::setLastEdit(files.front().c_str(), 0);
    bool closeProject = false;
    if (driver::projectLoaded()) {
        const int answer = messageBox(ui.main, "Close current loaded project?", APPLICATION_TITLE,
                                      MB_YESNO | MB_ICONQUESTION);
        if (answer != IDYES) driver::restartCommandLoop(driver::showSession);
        closeProject = true;
    }
    pending = PendingLoad{std::move(files), closeProject, checkFiles};
    driver::restartCommandLoop(loadPendingFiles);
}

void loadSelectedFile() {
    const std::string name = fileNameOf(console::consoleSelectedText());
    if (!name.empty()) loadFiles({name}, false);
}

void editSelectedFile() {
    const std::string name = fileNameOf(console::consoleSelectedText());
    if (!name.empty()) startEditor(name.c_str(), 0);
}

void editLastFile() {
    const char* last = driver::lastEditFile();
    const std::string file = last ? last : "";
    startEditor(last ? file.c_str() : nullptr, driver::lastEditLine());
}

void options(HWND hwnd) {
    optionsDialog(hwnd);
    writeSettings();
}

// Whether the console's line editor is reading a line (the prompt, or a
// program's input).
bool lineBeingRead() {
    const console::ConsoleState* s = console::consoleStateOf(ui.console);
    return s && s->lineInputActive;
}

}  // namespace

bool interpreterReady() { return driver::scriptsRead() > 0; }

void abandonInput() {
    input::control(driver::BREAK);
    console::clearInputState();
    console::consolePutStr("\n");
}

// The driver starts the editor and goes on without waiting for it.  When
// it cannot (no editor set, a program that does not start) it has put its
// error on the console and jumps back to the command loop: while a line is
// read that gives a fresh prompt, as ":edit" would; inside a dialog or
// while a program runs the jump is dropped, so that nothing is abandoned
// for a refusal the console already shows.
void startEditor(const char* file, int line) {
    const std::string name = file ? file : "";
    driver::setLastEdit(file ? name.c_str() : nullptr, line);
    try {
        driver::editLast();
    } catch (const driver::RecoveryJump&) {
        if (ui.dialog || !interpreterReady() || !lineBeingRead()) return;
        // The error's text ended the line on the screen; the line itself is
        // given up as abandonInput does.
        input::control(driver::BREAK);
        console::clearInputState();
        driver::restartCommandLoop(nullptr);
    }
}

void dropFiles(HDROP drop) {
    std::vector<std::string> files;
    const int count = dragQueryFile(drop, -1, nullptr, 0);
    for (int i = 0; i < count; ++i) {
        std::string name(static_cast<size_t>(dragQueryFile(drop, i, nullptr, 0)) + 1, '\0');
        dragQueryFile(drop, i, name.data(), static_cast<int>(name.size()));
        name.pop_back();
        files.push_back(name);
    }
    loadFiles(std::move(files), true);
}

void command(HWND hwnd, int id) {
    switch (id) {
    case IDM_MODULES: moduleManager(hwnd); break;
    case IDM_RELOAD: reload(); break;
    case IDM_EXIT: sendMessage(hwnd, WM_CLOSE, 0, 0); break;
    case IDM_COPY: sendMessage(ui.console, WM_COPY, 0, 0); break;
    case IDM_PASTE: sendMessage(ui.console, WM_PASTE, 0, 0); break;
    case IDM_CUT: sendMessage(ui.console, WM_CUT, 0, 0); break;
    case IDM_CLEAR: sendMessage(ui.console, WM_CLEAR, 0, 0); break;
    case IDM_EDITOR: editLastFile(); break;
    case IDM_RUN: run(); break;
    // Interrupts at once while interruption is enabled (the jump goes on
    // from the pump, outside Qt), else as soon as it is enabled again.
    case IDM_STOP: driver::breakSignal(); break;
    case IDM_OPTIONS: options(hwnd); break;
    case IDM_CLASSES: browseClasses(hwnd); break;
    case IDM_NAMES: browseNames(hwnd); break;
    case IDM_TYCONS: browseTycons(hwnd); break;
    case IDM_HIERARCHY: showClassHierarchy(hwnd); break;
    case IDM_HELP: showHelp(HELP_CONTENTS); break;
    case IDM_HELP_ON_HELP: showHelp(HELP_ON_HELP); break;
    case IDM_ABOUT: aboutBox(hwnd); break;
    case IDM_EVALUATE: typeSelection("%s\n"); break;
    case IDM_INFO: typeSelection(":i %s\n"); break;
    case IDM_FIND: typeSelection(":f %s\n"); break;
    case IDM_TYPE: typeSelection(":t %s\n"); break;
    case IDM_LOAD_FILE: loadSelectedFile(); break;
    case IDM_EDIT_FILE: editSelectedFile(); break;
    default: break;
    }
}

}  // namespace gui
