// How the window shows the editor.  Tarn's window has no terminal to lend,
// so an editor that runs in a terminal (vi, nano, emacs -nw) is started in
// the desktop's terminal emulator, x-terminal-emulator, given "-e" and the
// editor's own words (still no shell); an editor that opens a window of its
// own is started as it is, and so is a setting the user gave (-E), which
// says exactly what to run.  The editors started are collected as they
// end, from a timer of the main window, so that none lingers as a zombie.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "gui/gui.h"

namespace gui {

using namespace platform;

namespace {

constexpr const char* TERMINAL_EMULATOR = "x-terminal-emulator";
constexpr int REAP_PERIOD = 200;  // milliseconds between looks at the editors started

// Editors that open a window of their own, by the name they are started
// by (gvim is the same program as vim, and opens a window only by that
// name).
const char* const WINDOWED_EDITORS[] = {
    "gvim",   "gview",   "evim",     "rgvim",   "nvim-qt",    "neovide",  "gedit",       "gnome-text-editor",
    "kate",   "kwrite",  "mousepad", "pluma",   "xed",        "leafpad",  "l3afpad",     "featherpad",
    "geany",  "code",    "codium",   "subl",    "sublime_text", "atom",   "xedit",       "nedit",
    "scite",  "jedit",   "notepadqq", "emacs",  "xemacs",     "emacsclient",
};
// The words with which the Emacs programs stay in the terminal.
const char* const EMACS_TERMINAL_WORDS[] = {"-nw", "--no-window-system", "-t", "--tty"};

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the program can be started as the start would look for it: a
// name with a '/' as it stands, any other on PATH.
bool programFound(const std::string& name) {
    if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    dirs += ':';
    std::string dir;
    for (char c : dirs) {
        if (c != ':') {
            dir += c;
            continue;
        }
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + '/' + name;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        dir.clear();
    }
    return false;
}

bool opensOwnWindow(const std::vector<std::string>& args) {
    const std::string name = baseName(args[0]);
    for (const char* windowed : WINDOWED_EDITORS) {
        if (name != windowed) continue;
        if (name.find("emacs") == std::string::npos) return true;
        for (size_t i = 1; i < args.size(); ++i)
            for (const char* word : EMACS_TERMINAL_WORDS)
                if (args[i] == word) return false;
        return true;
    }
    return false;
}

// An editor that cannot be found is left as it is, so that its start
// reports it as such; a terminal editor with no terminal emulator to run it
// in is refused, since nobody could see it.
void showEditor(std::vector<std::string>& args, bool usersSetting) {
    setTimer(ui.main, REAP_TIMER, REAP_PERIOD);
    if (usersSetting || opensOwnWindow(args) || !programFound(args[0])) return;
    if (!programFound(TERMINAL_EMULATOR))
        driver::errorMessage(0, "Editor \"%s\" needs a terminal, and there is no %s", args[0].c_str(),
                             TERMINAL_EMULATOR);
    std::vector<std::string> inTerminal{TERMINAL_EMULATOR, "-e"};
    inTerminal.insert(inTerminal.end(), args.begin(), args.end());
    args = std::move(inTerminal);
}

}  // namespace

void installEditorShow() { driver::setEditorShow(showEditor); }

void reapEditors() {
    if (driver::reapEditors() == 0) killTimer(ui.main, REAP_TIMER);
}

}  // namespace gui
