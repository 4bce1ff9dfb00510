// tarn-gui driven end to end, headless: the whole front end and interpreter
// run as in tarn-gui, and a timer on a hidden window of the test's own plays
// a scenario.  Each step waits for a state (the prompt ready, a dialog
// open), then acts as a user would, by real mouse and key events: it
// chooses commands from the menu, the toolbar or the console's context
// menu, clicks and types in a dialog's controls, answers message boxes and
// file dialogs, or drops files.  Checks look at the console's text, the driver's state, the
// settings file and the windows' pixels.  A failed check prints what the
// console shows and ends the run with status 1; the watchdog ends a stuck
// run with status 2; a scenario that runs to its end quits through Exit.
//
//   tarn_gui_session SCENARIO
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/window.h"
#include "driver/driver.h"
#include "gui/browsers.h"
#include "gui/gui.h"
#include "platform/platform.h"

using namespace platform;
using gui::ui;

namespace {

constexpr int WATCHDOG_SECONDS = 40;
constexpr int TICK_MS = 10;
constexpr const char* DRIVER_CLASS = "TarnTestDriver";

struct Step {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> act;
};
std::vector<Step> steps;
size_t next = 0;
std::string tempDir;
std::string filesDir;  // a copy of the scripts, which a scenario may change

// Message boxes and file dialogs answered by the scenario.
std::vector<std::string> boxes;  // "caption: text" of every box shown
int boxAnswer = IDOK;
std::string openFileAnswer;  // "" cancels the file-open dialog
std::string filtersShown;    // the file types the file-open dialog offered last

// ---------------------------------------------------------------- the console and checks

// The console's text up to the cursor's row: a full row goes on in the
// next, as the text written there went on.
std::string screen() {
    console::ConsoleState* s = console::consoleStateOf(ui.console);
    if (!s) return "";
    std::string text;
    for (int row = 1; row <= s->cursorRow; ++row) {
        const char* cells = console::cellChars(*s) + console::cellIndex(*s, 1, row);
        int n = s->columns;
        while (n > 0 && cells[n - 1] == ' ') --n;
        text.append(cells, static_cast<size_t>(n));
        if (n < s->columns) text += '\n';
    }
    return text;
}

// The cursor's row up to the cursor, blanks included.
std::string cursorLine() {
    console::ConsoleState* s = console::consoleStateOf(ui.console);
    if (!s) return "";
    const char* cells = console::cellChars(*s) + console::cellIndex(*s, 1, s->cursorRow);
    return std::string(cells, static_cast<size_t>(s->cursorColumn - 1));
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "FAIL at step %zu (%s): %s\n--- console\n%s--- boxes\n", next,
                 next > 0 && next <= steps.size() ? steps[next - 1].what.c_str() : "?", why.c_str(), screen().c_str());
    for (const std::string& b : boxes) std::fprintf(stderr, "%s\n", b.c_str());
    std::fflush(stderr);
    _exit(1);
}

void check(bool ok, const std::string& why) {
    if (!ok) fail(why);
}

// Where the console's text shows `text` after the mark: checks see only what
// a step made, not an earlier step's output.  The scenarios that use marks
// run with a console of 100 rows, so that their text never scrolls.
size_t mark = 0;
void setMark() { mark = screen().size(); }
bool shownSinceMark(const std::string& text) {
    const std::string s = screen();
    return s.size() > mark && s.find(text, mark > 0 ? mark - 1 : 0) != std::string::npos;
}
void expectShown(const std::string& text) { check(shownSinceMark(text), "the console does not show \"" + text + "\""); }
void expectNotShown(const std::string& text) { check(!shownSinceMark(text), "the console shows \"" + text + "\""); }

std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary);
    out << text;
}

// ---------------------------------------------------------------- states a step waits for

// The prompt is shown, nothing is typed after it and nothing waits to be.
bool atPrompt() {
    console::ConsoleState* s = console::consoleStateOf(ui.console);
    if (!s || !s->lineInputActive || s->editLength != 0 || s->keyCount != 0 || ui.dialog) return false;
    if (s->typedNext < s->typed.size() || s->typedInFlight) return false;
    const std::string line = cursorLine();
    return line.size() >= 2 && line.compare(line.size() - 2, 2, "> ") == 0;
}

bool dialogOpen() { return ui.dialog != nullptr; }

// True once `ms` milliseconds have passed since it was first asked in a step.
size_t waitingStep = static_cast<size_t>(-1);
int waitedTicks = 0;
bool ticksSince(int ms) {
    if (waitingStep != next) {
        waitingStep = next;
        waitedTicks = 0;
    }
    return ++waitedTicks * TICK_MS >= ms;
}
bool always() { return true; }

// ---------------------------------------------------------------- actions

// A command chosen from the menu bar with the mouse.
void choose(int command) { check(userChooseMenuItem(ui.main, command), "no menu item " + std::to_string(command)); }
// A click on the toolbar's button of the command.
void clickButton(int command) {
    for (int i = 0; i < ui.buttonCount; ++i) {
        if (gui::toolbarButtons[i].command != command) continue;
        userClick(ui.main, ui.toolbar.left + ui.buttonWidth / 2, ui.toolbar.top + i * ui.buttonHeight + ui.buttonHeight / 2);
        return;
    }
    fail("no toolbar button " + std::to_string(command));
}
void type(const std::string& text) {
    setMark();
    userType(ui.console, text.c_str());
}
void press(int id) { check(userClickControl(ui.dialog, id), "no control " + std::to_string(id) + " to click"); }
void selectRow(int row) { check(userClickListRow(ui.dialog, gui::MODULE_LIST, row), "no row " + std::to_string(row)); }
void setField(int id, const char* text) { check(userReplaceText(ui.dialog, id, text), "no field " + std::to_string(id)); }
std::vector<std::string> listRows() {
    std::vector<std::string> rows;
    const int n = static_cast<int>(sendDlgItemMessage(ui.dialog, gui::MODULE_LIST, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[512] = {};
        sendDlgItemMessage(ui.dialog, gui::MODULE_LIST, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        rows.push_back(text);
    }
    return rows;
}
std::string field(int id) {
    char text[400] = {};
    getDlgItemText(ui.dialog, id, text, sizeof text);
    return text;
}

// The middle of a console cell as the view shows it.
Point cellPoint(int column, int row) {
    console::ConsoleState* s = console::consoleStateOf(ui.console);
    return {s->charWidth * (column - s->horizontalOffset - 1) + console::CELL_MARGIN + s->charWidth / 2,
            s->charHeight * (row - s->verticalOffset - 1) + console::CELL_MARGIN + s->charHeight / 2};
}

// Selects `word` on the last row above the cursor's that starts with
// `row`, by a drag with the mouse over it.
void selectConsole(const std::string& row, const std::string& word) {
    console::ConsoleState* s = console::consoleStateOf(ui.console);
    for (int r = s->cursorRow - 1; r >= 1; --r) {
        const std::string text(console::cellChars(*s) + console::cellIndex(*s, 1, r), static_cast<size_t>(s->columns));
        const size_t at = text.find(word);
        if (text.compare(0, row.size(), row) != 0 || at == std::string::npos) continue;
        const Point from = cellPoint(static_cast<int>(at) + 1, r), to = cellPoint(static_cast<int>(at + word.size()), r);
        userMouseDown(ui.console, from.x, from.y);
        userMouseMove(ui.console, to.x, to.y);
        userMouseUp(ui.console, to.x, to.y);
        check(s->selectionExists && s->selStartColumn == static_cast<int>(at) + 1 &&
                  s->selEndColumn == static_cast<int>(at + word.size()), "the drag did not select \"" + word + "\"");
        return;
    }
    fail("no row \"" + row + "\" with \"" + word + "\" to select");
}

// The console's context menu at the selection's end, with the command
// chosen there (or, when it is greyed, the menu closed again); whether it
// could be chosen.
int contextChoice = 0;
bool contextChosen = false;
bool chooseFromContextMenu(int command) {
    console::ConsoleState* s = console::consoleStateOf(ui.console);
    const Point at = s->selectionExists ? cellPoint(s->selEndColumn, s->selEndRow) : cellPoint(1, s->cursorRow);
    contextChoice = command;
    contextChosen = false;
    setPopupMenuHook([](HMENU) { contextChosen = userChoosePopupItem(contextChoice); });
    userClick(ui.console, at.x, at.y, USER_RIGHT);
    setPopupMenuHook(nullptr);
    return contextChosen;
}

void scriptsAre(const std::vector<std::string>& names) {
    std::string have;
    for (int i = 1; i < driver::namesUsed(); ++i) have += std::string(" ") + driver::scriptFileName(i);
    std::string want;
    for (const std::string& n : names) want += " " + filesDir + "/" + n;
    check(have == want, "the scripts are" + have + " and should be" + want);
    check(driver::scriptsRead() == driver::namesUsed(), "not every script is read");
}

void add(const std::string& what, std::function<bool()> ready, std::function<void()> act) {
    steps.push_back({what, std::move(ready), std::move(act)});
}
// A command typed at the prompt; the next step sees its output.
void command(const std::string& text) {
    add("type " + text, atPrompt, [text] { type(text + "\n"); });
}

// ---------------------------------------------------------------- scenarios

// The dialog fits a screen 900 pixels high, with room for its title bar, at
// the scale the test runs at (QT_SCALE_FACTOR: pixels per point).
void dialogFitsTheScreen() {
    constexpr int SCREEN_HEIGHT = 900, TITLE_BAR = 30;
    const char* factor = std::getenv("QT_SCALE_FACTOR");
    const double scale = factor ? std::atof(factor) : 1.0;
    Rect r;
    getWindowRect(ui.dialog, &r);
    check((r.bottom - r.top + TITLE_BAR) * scale <= SCREEN_HEIGHT,
          "the dialog is " + std::to_string(r.bottom - r.top) + " points high at scale " + std::to_string(scale));
}

// The options dialog's labels: each is drawn whole, within its control, and
// ends a clear gap before its field begins.
void labelsFitBesideTheirFields() {
    constexpr int GAP = 6;
    const std::pair<const char*, int> labels[] = {
        {"&Prompt string:", gui::OPTION_PROMPT}, {"&Repeat last expression:", gui::OPTION_REPEAT},
        {"E&ditor:", gui::OPTION_EDITOR},        {"&Heap size:", gui::OPTION_HEAP},
        {"Search p&ath:", gui::OPTION_PATH}};
    for (auto [label, id] : labels) {
        Rect text, box;
        check(shownTextRect(ui.dialog, label, &text), std::string("no label ") + label);
        getWindowRect(getDlgItem(ui.dialog, id), &box);
        check(text.right + GAP <= box.left, std::string("the label runs into its field: ") + label);
    }
}

// The options dialog shows every toggle and setting and stores them on Ok;
// the settings file then holds them and keeps lines Tarn does not know;
// Cancel and Escape change nothing and still write the file.
void optionsScenario() {
    const std::string ini = tempDir + "/cfg/tarn/Tarn.ini";
    static std::vector<bool> before;  // the toggles as the dialog opened
    add("open the options", atPrompt, [] { choose(gui::IDM_OPTIONS); });
    add("flip every toggle, set every field, Ok", dialogOpen, [] {
        for (int i = 0; gui::TOGGLE_LETTERS[i]; ++i) {
            const bool on = driver::toggle(gui::TOGGLE_LETTERS[i]);
            check(isDlgButtonChecked(ui.dialog, gui::FIRST_TOGGLE_BOX + i) == on,
                  std::string("box of toggle ") + gui::TOGGLE_LETTERS[i] + " does not show it");
            before.push_back(on);
            press(gui::FIRST_TOGGLE_BOX + i);
        }
        labelsFitBesideTheirFields();
        dialogFitsTheScreen();
        check(!isDlgButtonChecked(ui.dialog, gui::OPTION_LARGE), "the large profile is not saved, but its box is checked");
        press(gui::OPTION_LARGE);
        check(field(gui::OPTION_PROMPT) == driver::promptFormat(), "the prompt field");
        check(field(gui::OPTION_REPEAT) == driver::repeatString(), "the repeat field");
        check(field(gui::OPTION_PATH) == driver::searchPath(), "the path field");
        setField(gui::OPTION_PROMPT, "Try%s>");
        setField(gui::OPTION_REPEAT, "$$$");
        setField(gui::OPTION_PATH, "/nowhere;/elsewhere");
        setField(gui::OPTION_EDITOR, "myeditor +%d %s");
        setField(gui::OPTION_HEAP, "30000");
        press(IDOK);
    });
    add("the settings are stored and saved", atPrompt, [ini] {
        for (int i = 0; gui::TOGGLE_LETTERS[i]; ++i)
            check(driver::toggle(gui::TOGGLE_LETTERS[i]) == !before[static_cast<size_t>(i)],
                  std::string("toggle ") + gui::TOGGLE_LETTERS[i] + " was not stored");
        check(std::string(driver::promptFormat()) == "Try%s> ", "a prompt without a blank gets one");
        check(std::string(driver::repeatString()) == "$$$", "the repeat string");
        check(std::string(driver::searchPath()) == "/nowhere;/elsewhere", "the search path");
        check(driver::editorCommand() && std::string(driver::editorCommand()) == "myeditor +%d %s", "the editor");
        check(driver::requestedHeapSize() == 30000, "the heap size");
        const std::string text = readFile(ini);
        check(text.find("Options=" + std::string(driver::optionsToText()) + "\n") != std::string::npos,
              "the settings file does not hold the option string:\n" + text);
        check(text.find("\nProfile=large\n") != std::string::npos, "the profile for the next start:\n" + text);
        check(text.find("; a line of the user's\n") != std::string::npos, "an unknown line was lost:\n" + text);
        check(text.find("[Other]\nKey=kept\n") != std::string::npos, "an unknown section was lost:\n" + text);
        check(text.find("Rows=25\n") != std::string::npos && text.find("Columns=80\n") != std::string::npos,
              "the console size:\n" + text);
        writeFile(ini, "");  // Cancel must write it again
        type("1\n");
    });
    add("the next prompt is the new one", atPrompt, [] {
        const std::string line = cursorLine();
        check(line.size() >= 12 && line.compare(line.size() - 12, 12, "TryPrelude> ") == 0, "the new prompt is not in use: " + line);
    });
    add("open the options again", atPrompt, [] { clickButton(gui::IDM_OPTIONS); });
    add("a prompt with a blank, then Cancel", dialogOpen, [] {
        setField(gui::OPTION_PROMPT, "Other> ");
        press(gui::FIRST_TOGGLE_BOX);
        press(IDCANCEL);
    });
    add("Cancel changed nothing and wrote the file", atPrompt, [ini] {
        check(std::string(driver::promptFormat()) == "Try%s> ", "Cancel changed the prompt");
        check(readFile(ini).find("Options=" + std::string(driver::optionsToText()) + "\n") != std::string::npos,
              "Cancel did not write the settings file");
    });
    add("open the options a third time", atPrompt, [] { choose(gui::IDM_OPTIONS); });
    add("a trailing blank is kept; Ok", dialogOpen, [] {
        setField(gui::OPTION_PROMPT, "Say> ");
        press(IDOK);
    });
    add("the prompt is unchanged", atPrompt, [] {
        check(std::string(driver::promptFormat()) == "Say> ", "a prompt with a blank was changed");
        choose(gui::IDM_OPTIONS);
    });
    add("a bad heap size is refused, the dialog stays", dialogOpen, [] {
        setField(gui::OPTION_HEAP, "lots");
        press(IDOK);
    });
    add("Escape closes the dialog", [] { return dialogOpen() && !boxes.empty(); }, [] {
        check(boxes.back() == "Heap size: Missing integer in option setting \"lots\"", "the heap refusal: " + boxes.back());
        userKey(getDlgItem(ui.dialog, gui::OPTION_PROMPT), VK_ESCAPE);
    });
    add("the window manager closes the about box", atPrompt, [] {
        check(driver::requestedHeapSize() == 30000, "Escape changed the heap size");
        choose(gui::IDM_ABOUT);
    });
    add("close it", dialogOpen, [] { userCloseWindow(ui.dialog); });
    add("quit", atPrompt, [] { choose(gui::IDM_EXIT); });
}

// The saved options are applied at start-up: the toggles and the heap size.
void savedOptionsScenario() {
    add("the saved toggles are in force", atPrompt, [] {
        check(driver::toggle('t') && !driver::toggle('s'), "the saved toggles were not applied");
        check(driver::requestedHeapSize() == 30000, "the saved heap size was not applied");
        const std::string line = cursorLine();
        check(line == "Prelude> ", "prompt " + line);
        choose(gui::IDM_EXIT);
    });
}

// A broken option string in the settings file is reported and Tarn starts.
void brokenSettingsScenario() {
    add("the error is shown and Tarn starts", atPrompt, [] {
        const std::string s = screen();
        check(s.find("ERROR: Missing integer in option setting \"lots\"") != std::string::npos,
              "the broken option string is not reported");
        check(s.find("settings file") != std::string::npos, "the report does not name the settings file");
        console::ConsoleState* c = console::consoleStateOf(ui.console);
        check(ui.rows == 25 && ui.columns == 80 && c->columns == 80,
              "absurd rows and columns were not replaced by 25 x 80: " + std::to_string(ui.rows) + " x " +
                  std::to_string(ui.columns) + ", console " + std::to_string(c->rows) + " x " + std::to_string(c->columns));
        choose(gui::IDM_EXIT);
    });
}

// The module manager edits the script list and the session follows it.
void modulesScenario() {
    add("the scripts of the command line are read", atPrompt, [] {
        scriptsAre({"A.hs", "B.hs", "C.hs"});
        choose(gui::IDM_MODULES);
    });
    add("remove the second of three, Ok", dialogOpen, [] {
        const std::vector<std::string> rows = listRows();
        check(rows.size() == 4 && rows[2] == filesDir + "/B.hs", "the list does not show the scripts");
        selectRow(2);
        press(gui::MODULE_REMOVE);
        press(IDOK);
        setMark();
    });
    add("B is gone and the scripts after it read again", atPrompt, [] {
        scriptsAre({"A.hs", "C.hs"});
        expectShown("Reading file \"" + filesDir + "/C.hs\"");
        expectNotShown("Reading file \"" + filesDir + "/A.hs\"");
        choose(gui::IDM_MODULES);
    });
    add("the refusals", dialogOpen, [] {
        boxes.clear();
        press(gui::MODULE_REMOVE);
        press(gui::MODULE_EDIT);
    });
    add("the prelude cannot go", [] { return boxes.size() == 2; }, [] {
        check(boxes[0] == "Remove script: No script file selected", boxes[0]);
        check(boxes[1] == "Edit: No file selected", boxes[1]);
        selectRow(0);
        press(gui::MODULE_REMOVE);
    });
    add("add a script through the file dialog", [] { return boxes.size() == 3; }, [] {
        check(boxes[2] == "Remove script: Cannot remove prelude file", boxes[2]);
        openFileAnswer = filesDir + "/D.hs";
        press(gui::MODULE_ADD);
        press(IDOK);
        setMark();
    });
    add("D is read after the others", atPrompt, [] {
        check(filtersShown == "Haskell files(*.hs *.lhs);;All files(*.*)", "the file types offered: " + filtersShown);
        scriptsAre({"A.hs", "C.hs", "D.hs"});
        expectShown("Reading file \"" + filesDir + "/D.hs\"");
        type("d\n");
    });
    add("the new script is in scope", atPrompt, [] {
        expectShown("\n4\n");
        choose(gui::IDM_MODULES);
    });
    add("Clear, fill to the limit, one more", dialogOpen, [] {
        press(gui::MODULE_CLEAR);
        openFileAnswer = filesDir + "/A.hs";
        boxes.clear();
        for (int i = 1; i < gui::MAX_SCRIPT_FILES + 1; ++i) press(gui::MODULE_ADD);
    });
    add("the 65th is refused; Clear, Ok", [] { return boxes.size() == 1; }, [] {
        check(boxes[0] == "Add script: Too many script files", boxes[0]);
        check(listRows().size() == static_cast<size_t>(gui::MAX_SCRIPT_FILES), "the list is not full");
        press(gui::MODULE_CLEAR);
    });
    add("Clear leaves the prelude alone; Ok", [] { return listRows().size() == 1; }, [] { press(IDOK); });
    add("only the prelude is loaded", atPrompt, [] {
        scriptsAre({});
        check(cursorLine() == "Prelude> ", "prompt " + cursorLine());
        choose(gui::IDM_MODULES);
    });
    add("Cancel after changes", dialogOpen, [] {
        openFileAnswer = filesDir + "/A.hs";
        press(gui::MODULE_ADD);
        press(IDCANCEL);
    });
    add("Cancel left the list alone", atPrompt, [] {
        scriptsAre({});
        choose(gui::IDM_EXIT);
    });
}

// Load, evaluate, Reload, Run, Stop, the context menu and dropped files.
void commandsScenario() {
    command(":l " + filesDir + "/Hello.hs");
    command("spin 0");
    // A moment after the line is taken, the program is running.
    add("Stop a running program", [] { return shownSinceMark("spin 0\n") && ticksSince(300); }, [] {
        boxes.clear();
        clickButton(gui::IDM_STOP);
    });
    add("it is interrupted", atPrompt, [] {
        expectShown("{Interrupted!}");
        check(boxes.size() == 1 && boxes[0] == "Tarn: Interrupted!", "the Interrupted! box");
        boxes.clear();
        setMark();
        choose(gui::IDM_STOP);  // nothing runs: the prompt is interrupted
    });
    add("Stop at the prompt gives a fresh prompt", [] { return atPrompt() && shownSinceMark("{Interrupted!}"); }, [] {
        check(boxes.size() == 1, "no Interrupted! box at the prompt");
        type("1 + 2\n");
    });
    add("the next command runs to its end", atPrompt, [] {
        expectShown("\n3\n");
        expectNotShown("Interrupted");
        // The script changes: Reload reads it again.
        const std::string hello = filesDir + "/Hello.hs";
        writeFile(hello, readFile(hello) + "\ntwice :: Int -> Int\ntwice x = 2 * x\n");
        const struct timespec times[2] = {{0, UTIME_NOW}, {std::time(nullptr) + 5, 0}};
        utimensat(AT_FDCWD, hello.c_str(), times, 0);
        setMark();
        clickButton(gui::IDM_RELOAD);
    });
    add("Reload reads the script again", atPrompt, [] {
        expectShown("Reading file \"" + filesDir + "/Hello.hs\"");
        type("twice 21\n");
    });
    add("the changed script is in force", atPrompt, [] {
        expectShown("\n42\n");
        setMark();
        clickButton(gui::IDM_RUN);
    });
    add("Run reloads and evaluates main", atPrompt, [] {
        expectShown("Main> main\nHello from main\n");
        type("map (+1) [1,2]");  // half a line, abandoned by 704
    });
    add("Type of the selection", [] { return shownSinceMark("[1,2]"); }, [] {
        selectConsole("Main> main", "main");
        setMark();
        check(chooseFromContextMenu(gui::IDM_TYPE), "Type could not be chosen");
    });
    add("the typed line is given up and :t main runs", atPrompt, [] {
        expectShown("Main> :t main\nmain :: IO ()\n");
        expectNotShown("[2,3]");
        selectConsole("main :: IO ()", "main");
        setMark();
        check(chooseFromContextMenu(gui::IDM_EVALUATE), "Evaluate could not be chosen");
    });
    add("Evaluate the selection", atPrompt, [] {
        expectShown("Main> main\nHello from main\n");
        // A key clears the selection; without one Info is greyed.
        userKey(ui.console, VK_ESCAPE);
        check(!console::consoleStateOf(ui.console)->selectionExists, "Escape left the selection");
        setMark();
        check(!chooseFromContextMenu(gui::IDM_INFO), "Info could be chosen without a selection");
        type(":t 'x'\n");
    });
    add("the context menu without a selection does nothing", atPrompt, [] {
        expectShown("'x' :: Char");
        expectNotShown(":i");
        setMark();
        const std::string dir = filesDir;
        const char* files[] = {dir.c_str()};
        simulateFileDrop(ui.main, 200, 100, files, 1);
    });
    add("a dropped directory is refused", atPrompt, [] {
        expectShown("Unable to open file \"" + filesDir + "\"");
        scriptsAre({"Hello.hs"});
        const std::string a = filesDir + "/A.hs";
        const char* files[] = {a.c_str()};
        setMark();
        simulateFileDrop(ui.main, 200, 100, files, 1);
    });
    add("a dropped script is added and read", atPrompt, [] {
        expectShown("Reading file \"" + filesDir + "/A.hs\"");
        scriptsAre({"Hello.hs", "A.hs"});
        check(driver::lastEditFile() && std::string(driver::lastEditFile()) == filesDir + "/A.hs",
              "the dropped file is not the file to edit");
        writeFile(tempDir + "/junk.hs", std::string("\x7f" "ELF\x01\x02\x00\xff\xfe binary \x00\x01", 18));
        setMark();
        const std::string junk = tempDir + "/junk.hs";
        const char* files[] = {junk.c_str()};
        simulateFileDrop(ui.main, 200, 100, files, 1);
    });
    add("a dropped binary file is an error in a script", atPrompt, [] {
        expectShown("ERROR \"" + tempDir + "/junk.hs\" (line 1): Unrecognised character");
        type(":l " + filesDir + "/Hello.hs\n");
    });
    add("load again, evaluate", atPrompt, [] { type("[x * x | x <- [1..10]]\n"); });
    add("quit; the picture is written at the end", atPrompt, [] {
        expectShown("[1,4,9,16,25,36,49,64,81,100]");
        choose(gui::IDM_EXIT);
    });
}

// Children of Tarn's that have ended and have not been collected.
std::vector<int> zombieChildren() {
    std::vector<int> zombies;
    const std::string self = std::to_string(getpid());
    DIR* proc = opendir("/proc");
    while (dirent* entry = proc ? readdir(proc) : nullptr) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        const std::string stat = readFile(std::string("/proc/") + entry->d_name + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 2));
        std::string state, parent;
        fields >> state >> parent;
        if (parent == self && state == "Z") zombies.push_back(std::atoi(entry->d_name));
    }
    if (proc) closedir(proc);
    return zombies;
}

// A program for the scenario's PATH, which holds nothing else: it writes
// its arguments into `record` (all at once, so that a file that is there is
// whole), then runs `then`.
void writeProgram(const std::string& name, const std::string& record, const std::string& then) {
    const std::string program = tempDir + "/bin/" + name;
    writeFile(program, "#!/bin/sh\nprintf '%s|' \"$@\" > " + record + ".part && /bin/mv " + record + ".part " + record +
                           "\n" + then + "\n");
    chmod(program.c_str(), 0755);
}

// Takes a program of the scenario's PATH away, or puts it back.
void renameProgram(const std::string& from, const std::string& to) {
    std::rename((tempDir + "/bin/" + from).c_str(), (tempDir + "/bin/" + to).c_str());
}

bool exists(const std::string& file) { return access(file.c_str(), F_OK) == 0; }

// The editor commands start the editor without waiting.  The default, a
// terminal editor from VISUAL, runs in the terminal emulator, and is
// collected as soon as it ends; with no terminal emulator, or no such
// editor, Tarn says so.  A setting of the user's is started as it stands;
// with no editor the error is shown and a fresh prompt follows.
void editorScenario() {
    const std::string record = tempDir + "/edited", terminal = tempDir + "/terminal";
    const std::string hello = filesDir + "/Hello.hs";
    writeProgram("x-terminal-emulator", terminal, "shift\nexec \"$@\"");
    writeProgram("tvi", record, "");
    add("the default editor runs in the terminal emulator", atPrompt, [hello] {
        check(driver::editorCommand() && std::string(driver::editorCommand()) == "tvi",
              "VISUAL does not come before EDITOR");
        driver::setLastEdit(hello.c_str(), 7);
        clickButton(gui::IDM_EDITOR);
    });
    add("it got the terminal and the file", [record] { return exists(record) && ticksSince(1000); },
        [record, terminal, hello] {
            check(readFile(terminal) == "-e|tvi|" + hello + "|", "terminal arguments: " + readFile(terminal));
            check(readFile(record) == hello + "|", "editor arguments: " + readFile(record));
            check(zombieChildren().empty(), "the editor that ended was not collected");
            std::remove(record.c_str());
            std::remove(terminal.c_str());
            renameProgram("x-terminal-emulator", "away");
            setMark();
            choose(gui::IDM_EDITOR);
        });
    add("without a terminal emulator Tarn says so", atPrompt, [record] {
        expectShown("ERROR: Editor \"tvi\" needs a terminal, and there is no x-terminal-emulator");
        check(!exists(record), "the editor was started");
        renameProgram("away", "x-terminal-emulator");
        renameProgram("tvi", "away");
        setMark();
        choose(gui::IDM_EDITOR);
    });
    add("an editor that is not there is not run in the terminal", atPrompt, [terminal] {
        expectShown("ERROR: Unable to start editor \"tvi\": No such file or directory");
        check(!exists(terminal), "the terminal emulator was started");
        renameProgram("away", "tvi");
        type(":set -E\n");
    });
    add("no editor: an error and a fresh prompt", atPrompt, [] {
        setMark();
        clickButton(gui::IDM_EDITOR);
    });
    add("set an editor that records its arguments", atPrompt, [record] {
        expectShown("Tarn is not configured to use an editor");
        writeProgram("myedit", record, "");
        type(":set -E\"myedit +%d %s\"\n");
    });
    command(":l " + hello);
    add("the editor button opens the last file", atPrompt, [] {
        driver::setLastEdit((filesDir + "/Hello.hs").c_str(), 7);
        choose(gui::IDM_EDITOR);
    });
    add("the user's editor is started as it stands", [record] { return exists(record); }, [record, terminal] {
        check(readFile(record) == "+7|" + filesDir + "/Hello.hs|", "editor arguments: " + readFile(record));
        check(!exists(terminal), "the user's editor ran in the terminal emulator");
        std::remove(record.c_str());
        choose(gui::IDM_MODULES);
    });
    add("double-click in the module manager edits that script", dialogOpen, [] {
        check(userDoubleClickListRow(ui.dialog, gui::MODULE_LIST, 1), "no row 1");
        press(IDCANCEL);
    });
    add("the editor got the script", [record] { return exists(record) && atPrompt(); }, [record] {
        check(readFile(record) == filesDir + "/Hello.hs|", "editor arguments: " + readFile(record));
        choose(gui::IDM_EXIT);
    });
}

// An editor that opens its own window is started directly, and one that
// ends badly is reported.
void windowedEditorScenario() {
    const std::string record = tempDir + "/edited";
    writeProgram("gedit", record, "exit 3");
    add("the editor opens the script", atPrompt, [] { type(":edit " + filesDir + "/Hello.hs\n"); });
    add("it was started directly and its end reported", [record] { return exists(record) && !boxes.empty(); },
        [record] {
            check(readFile(record) == filesDir + "/Hello.hs|", "editor arguments: " + readFile(record));
            check(boxes[0] == "Tarn: Warning: Editor \"gedit\" ended with exit status 3", "the report: " + boxes[0]);
            choose(gui::IDM_EXIT);
        });
}

// The frame: menu help, the toolbar's pointer handling, the status bar and
// window sizes from tiny to huge.
void windowScenario() {
    add("menu help", atPrompt, [] {
        char title[64] = {};
        getWindowText(ui.main, title, sizeof title);
        check(std::string(title) == "Tarn", std::string("the title is ") + title);
        // The pointer on Reload in the File menu, then the menu closed.
        check(userOpenMenu(ui.main, 0) && userHoverPopupItem(gui::IDM_RELOAD), "no Reload in the File menu");
        check(ui.helpText == "Reload files", "item help: " + ui.helpText);
        check(userCloseMenu(), "the menu did not close");
        check(ui.helpText.empty(), "closing the menu did not clear the help");
        // The pointer over button 2 (Reload), then below the last button.
        const int x = 10, y2 = 2 * ui.buttonHeight + ui.buttonHeight / 2;
        userMouseMove(ui.main, x, y2);
        check(ui.helpText == "Reload files", "button help: " + ui.helpText);
        const int below = ui.buttonCount * ui.buttonHeight + 5;
        userMouseMove(ui.main, x, below);
        check(ui.helpText.empty(), "the gap below the buttons did not clear the help");
        userMouseDown(ui.main, x, below);
        check(ui.heldButton == -1, "pressing below the buttons held one");
        userMouseUp(ui.main, x, below);
        // Press Options, drag off, release: nothing.
        const int y9 = 10 * ui.buttonHeight + ui.buttonHeight / 2;
        userMouseDown(ui.main, x, y9);
        check(ui.heldButton == 10, "Options was not held");
        userMouseMove(ui.main, x, y9 + 3 * ui.buttonHeight);
        userMouseUp(ui.main, x, y9 + 3 * ui.buttonHeight);
        check(ui.heldButton == -1, "the button stayed held");
        // Press the Copy button, drag off and back, release: the command.
        const int y3 = 3 * ui.buttonHeight + ui.buttonHeight / 2;
        userMouseDown(ui.main, x, y3);
        userMouseMove(ui.main, x + 200, y3);
        userMouseMove(ui.main, x, y3);
        check(ui.heldDrawnPushed, "the held button is not drawn pushed when the pointer is back");
        userMouseUp(ui.main, x, y3);
        // The toolbar is grey with a black line at its right edge.
        const COLORREF grey = getPixel(ui.main, 2, ui.buttonCount * ui.buttonHeight + 10);
        check(grey == rgb(192, 192, 192), "the toolbar is not grey");
        const COLORREF edge = getPixel(ui.main, ui.toolbar.right - 1, ui.buttonCount * ui.buttonHeight + 10);
        check(edge == rgb(0, 0, 0), "no black line on the toolbar's edge");
        check(ui.statusBar.bottom - ui.statusBar.top == gui::STATUS_HEIGHT, "status bar height");
        // Tiny, then huge: the window never grows past its largest size.
        moveWindow(ui.main, 0, 0, 1, 1, true);
        pumpMessages();
        moveWindow(ui.main, 0, 0, 5000, 5000, true);
        pumpMessages();
        Rect r;
        getWindowRect(ui.main, &r);
        check(r.right - r.left <= ui.maxSize.x && r.bottom - r.top <= ui.maxSize.y, "the window grew past its largest size");
        moveWindow(ui.main, 0, 0, ui.maxSize.x, ui.maxSize.y, true);
        pumpMessages();
    });
    add("the toolbar's tips are the buttons' status texts", always, [] {
        auto tipOf = [](int command) {
            for (int i = 0; i < ui.buttonCount; ++i) {
                if (gui::toolbarButtons[i].command != command) continue;
                char tip[TOOLTIP_LENGTH + 1] = "";
                userHover(ui.main, ui.buttonWidth / 2, i * ui.buttonHeight + ui.buttonHeight / 2, tip, sizeof tip);
                return std::string(tip);
            }
            return std::string("no button");
        };
        const std::pair<int, const char*> tips[] = {
            {gui::IDM_HELP, "Display help contents"}, {gui::IDM_RUN, "Evaluate \"main\" expression"},
            {gui::IDM_EXIT, "Exit Tarn interpreter"}};
        for (auto [command, text] : tips) {
            const std::string shown = tipOf(command);
            check(shown == text, "the tip is \"" + shown + "\"");
        }
        char tip[TOOLTIP_LENGTH + 1] = "";
        check(!userHover(ui.main, 10, ui.buttonCount * ui.buttonHeight + 5, tip, sizeof tip),
              std::string("a tip below the buttons: ") + tip);
        type("1+1\n");
    });
    add("the console works after the resizes", atPrompt, [] {
        expectShown("\n2\n");
        // The Edit menu follows the console: Copy only with a selection.
        auto copyGreyed = [] {
            char items[1024] = {};
            check(userOpenMenu(ui.main, 1), "the Edit menu did not open");
            userOpenMenuItems(items, sizeof items);
            userCloseMenu();
            const std::string shown = items;
            check(shown.find("&Copy\tCtrl+C") != std::string::npos, "no Copy in the Edit menu:\n" + shown);
            return shown.find("&Copy\tCtrl+C (greyed)") != std::string::npos;
        };
        userKey(ui.console, VK_ESCAPE);
        check(copyGreyed(), "Copy is not greyed without a selection");
        selectConsole("Prelude> 1+1", "1+1");
        check(!copyGreyed(), "Copy is greyed with a selection");
        userKey(ui.console, VK_ESCAPE);
        // Alt with a menu's underlined letter opens that menu and types
        // nothing; a lone Alt steps into the menu bar, Down opens its menu.
        auto openItems = [] {
            char items[1024] = {};
            userOpenMenuItems(items, sizeof items);
            return std::string(items);
        };
        userKey(ui.console, VK_MENU);
        userKey(nullptr, VK_DOWN);
        check(openItems().find("&Module Manager...") == 0, "Alt, Down did not open the File menu: " + openItems());
        check(userCloseMenu(), "the File menu did not close");
        userKey(ui.console, 'B', USER_ALT);
        check(openItems().find("&Names...") == 0, "Alt+B did not open the Browse menu: " + openItems());
        check(userCloseMenu(), "the Browse menu did not close");
        const console::ConsoleState* c = console::consoleStateOf(ui.console);
        for (int i = 0; i < c->keyCount; ++i) check(c->keyboard[i] == 27, "a menu key was typed: " + std::to_string(c->keyboard[i]));
        userFocus(ui.console);
        userKey(ui.console, VK_F1);
    });
    add("the help window", always, [] {
        check(gui::helpTopic() == gui::HELP_CONTENTS, "F1 did not open the help window at the contents");
        gui::showHelp(gui::HELP_ON_HELP);
        check(gui::helpTopic() == gui::HELP_ON_HELP, "the help on help");
        choose(gui::IDM_EXIT);
    });
}

// Where the windows go: the main window's title bar is on the screen, and
// the class hierarchy window opens with its frame 50 points right of and
// below the main window's, and opens again where it was.  Run under a real
// window manager (placement_x11.sh) it sees the frames the manager draws.
// The window manager places the main window a while after it is shown,
// later still on a busy machine; a user clicks once the window stands
// where the manager put it: its frame has not moved for a second.
bool mainWindowSettled() {
    constexpr int STEADY_MS = 1000;
    static Rect last;
    static int steadyTicks = 0;
    Rect now;
    if (!getFrameRect(ui.main, &now)) return false;
    if (now.left == last.left && now.top == last.top && now.right == last.right && now.bottom == last.bottom) {
        ++steadyTicks;
    } else {
        last = now;
        steadyTicks = 0;
    }
    return steadyTicks * TICK_MS >= STEADY_MS;
}

void placementScenario() {
    static Rect first;
    auto hierarchyShown = [] { return gui::classHierarchyWindow() && ticksSince(1000); };
    add("open the class hierarchy", [] { return atPrompt() && mainWindowSettled(); }, [] {
        Rect frame;
        check(getFrameRect(ui.main, &frame), "no frame");
        check(frame.left >= 0 && frame.top >= 0, "the title bar is off the screen: " + std::to_string(frame.left) +
                                                     "," + std::to_string(frame.top));
        clickButton(gui::IDM_HIERARCHY);
    });
    add("its frame is where it was put", hierarchyShown, [] {
        Rect main;
        getWindowRect(ui.main, &main);
        getWindowRect(gui::classHierarchyWindow(), &first);
        check(first.left == main.left + 50 && first.top == main.top + 50,
              "the hierarchy's frame is at " + std::to_string(first.left) + "," + std::to_string(first.top) +
                  ", the main window's at " + std::to_string(main.left) + "," + std::to_string(main.top));
        clickButton(gui::IDM_HIERARCHY);
    });
    add("opened again, it is where it was", hierarchyShown, [] {
        Rect again;
        getWindowRect(gui::classHierarchyWindow(), &again);
        check(again.left == first.left && again.top == first.top,
              "it moved to " + std::to_string(again.left) + "," + std::to_string(again.top));
        choose(gui::IDM_EXIT);
    });
}

// The pictures a person looks at (TARN_SCREENSHOT): the options dialog
// over the main window, then the main window after a script is loaded and
// an expression evaluated.
void picturesScenario() {
    command(":l " + filesDir + "/Hello.hs");
    command("[x * x | x <- [1..10]]");
    command("main");
    add("open the options", atPrompt, [] { choose(gui::IDM_OPTIONS); });
    add("the dialog is pictured as it closes", dialogOpen, [] { press(IDOK); });
    add("quit", atPrompt, [] {
        expectShown("Hello from main");
        choose(gui::IDM_EXIT);
    });
}

// ---------------------------------------------------------------- the driver window

LRESULT driverProc(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER) return defWindowProc(hwnd, message, wParam, lParam);
    // A step that waits as a user does (for a tool tip) lets the timer in
    // again; the next step waits for this one.
    static bool acting = false;
    if (acting || next >= steps.size() || !steps[next].ready()) return 0;
    struct Acting {
        Acting() { acting = true; }
        ~Acting() { acting = false; }
    } scope;
    ++next;
    steps[next - 1].act();
    return 0;
}

int answerBox(const char* text, const char* caption, unsigned) {
    boxes.push_back(std::string(caption ? caption : "") + ": " + (text ? text : ""));
    return boxAnswer;
}

bool answerOpenFile(OpenFileName* ofn) {
    filtersShown = ofn->shownFilters ? ofn->shownFilters : "";
    if (openFileAnswer.empty()) return false;
    std::snprintf(ofn->file, static_cast<size_t>(ofn->fileSize), "%s", openFileAnswer.c_str());
    return true;
}

void watchdog(int) {
    static const char text[] = "FAIL: the scenario stopped (watchdog)\n";
    (void)!write(2, text, sizeof text - 1);
    std::fprintf(stderr, "waiting at step %zu (%s)\n--- console\n%s", next,
                 next < steps.size() ? steps[next].what.c_str() : "end", screen().c_str());
    if (console::ConsoleState* s = console::consoleStateOf(ui.console))
        std::fprintf(stderr, "--- line input %d, typed %d, keys %d, dialog %s, cursor line \"%s\"\n", s->lineInputActive,
                     s->editLength, s->keyCount, ui.dialog ? "open" : "none", cursorLine().c_str());
    for (const std::string& b : boxes) std::fprintf(stderr, "box %s\n", b.c_str());
    _exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tarn_gui_session SCENARIO\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char dir[] = "/tmp/tarn-gui-session-XXXXXX";
    if (!mkdtemp(dir)) return 2;
    tempDir = dir;
    mkdir((tempDir + "/cfg").c_str(), 0755);
    mkdir((tempDir + "/cfg/tarn").c_str(), 0755);
    setenv("XDG_CONFIG_HOME", (tempDir + "/cfg").c_str(), 1);
    const std::string ini = tempDir + "/cfg/tarn/Tarn.ini";
    filesDir = tempDir + "/files";
    mkdir(filesDir.c_str(), 0755);
    for (const char* f : {"A.hs", "B.hs", "C.hs", "D.hs", "Hello.hs"})
        writeFile(filesDir + "/" + f, readFile(std::string(TARN_SESSION_FILES) + "/" + f));
    const std::string scenario = argv[1];
    std::vector<std::string> args{"tarn-gui"};
    if (scenario == "options") {
        optionsScenario();
        writeFile(ini, "; a line of the user's\n[Other]\nKey=kept\n[tarn]\noptions=\n");
    } else if (scenario == "saved-options") {
        savedOptionsScenario();
        writeFile(ini, "[Tarn]\nOptions=+t -s -h30000\n[Screen]\nRows=25\nColumns=80\n");
    } else if (scenario == "broken-settings") {
        brokenSettingsScenario();
        writeFile(ini, "[Tarn]\nOptions=+t -hlots\n[Screen]\nRows=-3\nColumns=99999999999\n");
    } else if (scenario == "pictures") {
        picturesScenario();
    } else if (scenario == "modules") {
        writeFile(ini, "[Screen]\nRows=100\n");
        modulesScenario();
        for (const char* f : {"A.hs", "B.hs", "C.hs"}) args.push_back(filesDir + "/" + f);
    } else if (scenario == "commands") {
        writeFile(ini, "[Screen]\nRows=100\n");
        commandsScenario();
    } else if (scenario == "editor" || scenario == "windowed-editor") {
        writeFile(ini, "[Screen]\nRows=100\n");
        mkdir((tempDir + "/bin").c_str(), 0755);
        // Only the scenario's programs: the machine may have an editor or a
        // terminal emulator of its own.
        setenv("PATH", (tempDir + "/bin").c_str(), 1);
        setenv("EDITOR", "nano", 1);
        setenv("VISUAL", scenario == "editor" ? "tvi" : "gedit", 1);
        if (scenario == "editor") editorScenario();
        else windowedEditorScenario();
    } else if (scenario == "window") {
        windowScenario();
    } else if (scenario == "placement") {
        placementScenario();
    } else {
        std::fprintf(stderr, "no scenario %s\n", scenario.c_str());
        return 2;
    }
    std::vector<char*> argvOut;
    for (std::string& a : args) argvOut.push_back(a.data());
    argvOut.push_back(nullptr);
    int argcOut = static_cast<int>(args.size());
    platform::initialise(argcOut, argvOut.data());
    signal(SIGALRM, watchdog);
    alarm(WATCHDOG_SECONDS);
    setMessageBoxHook(answerBox);
    setOpenFileHook(answerOpenFile);
    WindowClass wc;
    wc.proc = driverProc;
    wc.className = DRIVER_CLASS;
    if (!registerClass(wc)) return 2;
    HWND driverWindow = createWindow(DRIVER_CLASS, "test driver", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, 0);
    if (!driverWindow || !setTimer(driverWindow, 1, TICK_MS)) return 2;
    return gui::winMain(argcOut, argvOut.data());
}
