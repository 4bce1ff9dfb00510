// A console window of 80 columns and 25 rows in a frame window of its own,
// installed as the console, with message boxes answered by a recorder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/window.h"
#include "platform/platform.h"

class ConsoleTest : public ::testing::Test {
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

    // Input.
    void keyDown(int vk, bool extended = false);
    void keyUp(int vk);
    void sendChar(int c, bool extended = false);
    void clickAt(int column, int row);  // button down and up on a cell of the view
    platform::LPARAM cellPoint(int column, int row);
    void pump() { platform::pumpMessages(); }
    // Runs the line editor on keys already queued (their last one Enter).
    std::string readLine(const char* initial = "");
    // Feeds messages to the console one at a time, each only once the line
    // editor has taken the keys before it, as a user's would arrive.
    void play(const std::vector<platform::Msg>& messages);
    platform::Msg message(unsigned m, platform::WPARAM w = 0, platform::LPARAM l = 0) { return {console, m, w, l}; }
    platform::Msg greyKey(int vk) { return message(platform::WM_KEYDOWN, vk, 1 | platform::KF_EXTENDED); }
    std::vector<platform::Msg> chars(const char* text);

    std::string clipboard();
    void setClipboard(const char* text);

    platform::HWND frame = nullptr;
    platform::HWND console = nullptr;
    platform::HFONT font = nullptr;

public:
    static std::vector<std::string> boxes;      // texts of message boxes shown
    static std::vector<int> commands;           // WM_COMMAND ids the frame got
    static std::vector<platform::Msg> script;   // what play has still to send
};
