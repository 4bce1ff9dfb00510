// A console window of 80 columns and 25 rows in a frame window of its own,
// installed as the console, with message boxes answered by a recorder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/window.h"
#include "platform/platform.h"

class ConsoleTest : public ::testing::Test {
public:
    using Action = std::function<void()>;

protected:
    void SetUp() override;
    void TearDown() override;

    console::ConsoleState& state() { return *console::consoleStateOf(console); }
    char cell(int column, int row) { return console::cellChars(state())[console::cellIndex(state(), column, row)]; }
    int attribute(int column, int row) {
        return console::cellAttributes(state())[console::cellIndex(state(), column, row)];
    }
    std::string rowText(int row, int first, int last);
    void put(const char* text) { console::consolePutStr(text); }
    void at(int column, int row);  // moves the cursor with ESC [row;columnH

    // Pixels of a cell as it is currently shown (the view may be scrolled).
    platform::Rect cellBox(int column, int row);
    platform::COLORREF cellBackground(int column, int row);
    bool cellHasColour(int column, int row, platform::COLORREF colour);
    bool cellIsBlank(int column, int row);

    // A user's input: keys pressed (and released) on the console, the
    // characters typed on their keys, clicks and drags on its cells.
    void keyDown(int vk, unsigned modifiers = 0) { platform::userKeyDown(console, vk, modifiers); }
    void keyUp(int vk, unsigned modifiers = 0) { platform::userKeyUp(console, vk, modifiers); }
    void key(int vk, unsigned modifiers = 0) { platform::userKey(console, vk, modifiers); }
    void typeKeys(const char* text) { platform::userType(console, text); }
    void clickAt(int column, int row);  // button down and up on a cell of the view
    void dragOver(int fromColumn, int fromRow, int toColumn, int toRow);
    platform::Point cellPoint(int column, int row);
    void pump() { platform::pumpMessages(); }
    // Runs the line editor on keys already typed (their last one Enter).
    std::string readLine(const char* initial = "");
    // A user's actions done one at a time while the line editor runs, each
    // only once it has taken the keys before it, as a person's would come.
    void play(const std::vector<Action>& actions);
    Action typing(const char* text);
    Action pressing(int vk, unsigned modifiers = 0);
    Action dragging(int fromColumn, int fromRow, int toColumn, int toRow);
    // The clipboard keys: Ctrl+Insert copies, Shift+Insert pastes,
    // Shift+Delete cuts and Ctrl+Delete clears.
    Action copying() { return pressing(platform::VK_INSERT, platform::USER_CONTROL); }
    Action pasting() { return pressing(platform::VK_INSERT, platform::USER_SHIFT); }
    Action cutting() { return pressing(platform::VK_DELETE, platform::USER_SHIFT); }
    Action clearing() { return pressing(platform::VK_DELETE, platform::USER_CONTROL); }

    std::string clipboard();
    void setClipboard(const char* text);

    platform::HWND frame = nullptr;
    platform::HWND console = nullptr;
    platform::HFONT font = nullptr;

public:
    static std::vector<std::string> boxes;      // texts of message boxes shown
    static std::vector<int> commands;           // WM_COMMAND ids the frame got
    static std::vector<Action> script;          // what play has still to do
};
