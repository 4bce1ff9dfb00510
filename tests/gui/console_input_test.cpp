// Keys into the keyboard buffer, the line editor and its history, reading
// standard input, and the message pump.
#include <chrono>
#include <thread>

#include "console_fixture.h"

using namespace platform;

namespace {
// Editing keys as the grey keys send them.
constexpr int LEFT = -VK_LEFT, RIGHT = -VK_RIGHT, HOME = -VK_HOME, END = -VK_END, DEL = -VK_DELETE,
              INS = -VK_INSERT, UP = -VK_UP, DOWN = -VK_DOWN;
}  // namespace

class LineEditorTest : public ConsoleTest {
protected:
    // Types the keys (negative: a grey key) and Enter, then reads the line.
    std::string edit(std::initializer_list<int> keys, const char* initial = "") {
        for (int k : keys) {
            if (k < 0) {
                key(-k);
            } else {
                const char c[] = {static_cast<char>(k), '\0'};
                typeKeys(c);
            }
        }
        key(VK_RETURN);
        return readLine(initial);
    }
};

TEST_F(LineEditorTest, EditingKeys) {
    struct Case {
        std::initializer_list<int> keys;
        const char* initial;
        const char* line;
    };
    const Case cases[] = {
        {{'a', 'b', 'c'}, "", "abc"},
        {{'a', 'b', 'c', LEFT, LEFT, 'X'}, "", "aXbc"},
        {{'a', 'b', 'c', HOME, DEL}, "", "bc"},
        {{'a', 'b', 'c', HOME, RIGHT, 8}, "", "bc"},
        {{8, 8, LEFT, LEFT}, "", ""},
        {{'a', 'b', 'c', DEL, RIGHT, 'd'}, "", "abcd"},
        {{'a', 'b', 27, 'c'}, "", "c"},
        {{INS, 'a', 'b', 'c', HOME, 'X', INS, 'Y'}, "", "XYbc"},
        {{END, '!'}, "start", "start!"},
        {{HOME, '>'}, "start", ">start"},
        {{0xe9, 'x', 0xd2, LEFT, 0xdd}, "", "\xe9x\xdd\xd2"},  // codes from 128 up are characters
        {{'a', 9, 1, 'b'}, "", "ab"},                           // control codes are not
    };
    for (const Case& c : cases) {
        std::string got = edit(c.keys, c.initial);
        EXPECT_EQ(got, c.line) << "initial \"" << c.initial << "\"";
        // Insert mode back on for the next case.
        if (!state().insertMode) console::toggleInsertMode(console, state());
    }
}

TEST_F(LineEditorTest, EveryCharacterFrom128UpIsTypedAndShown) {
    // 0xD2..0xDD are the low bytes of the editing keys' codes (Delete,
    // Insert, the arrows, Home, End): typed, they are still characters.
    std::string all;
    for (int c = 0x80; c <= 0xff; ++c) all.push_back(static_cast<char>(c));
    typeKeys(all.c_str());
    key(VK_RETURN);
    EXPECT_EQ(readLine(), all);
    EXPECT_EQ(rowText(1, 1, 80) + rowText(2, 1, 48), all);
    // From the host's keyboard: the letter 0xD2 has no key code of its own.
    simulateKeyPress(console, 0, 0, "\xd2", 1);
    simulateKeyPress(console, VK_RETURN, 0, "\r", 1);
    EXPECT_EQ(readLine(), "\xd2");
    // Standard input hands them out as the codes they are.
    typeKeys("\xdd\xff\n");
    ASSERT_EQ(console::streamGetChar(stdin), 0xdd);
    EXPECT_EQ(console::streamGetChar(stdin), 0xff);
    EXPECT_EQ(console::streamGetChar(stdin), '\n');
}

TEST_F(LineEditorTest, HostKeysWhoseTextIsNulWorkAsTheirKeys) {
    // Some hosts give a NUL as the text of Return, Escape, Insert and Ctrl
    // combinations.  No NUL goes in; the keys do what they do.
    const char nul[] = {'\0'};
    simulateKeyPress(console, 'A', 0, "a", 1);
    simulateKeyPress(console, 'B', 0, "b", 1);
    simulateKeyPress(console, VK_ESCAPE, 0, nul, 1);   // erases "ab"
    simulateKeyPress(console, 'C', 0, "c", 1);
    simulateKeyPress(console, VK_HOME, 0, nul, 1);
    simulateKeyPress(console, VK_INSERT, 0, nul, 1);   // overwrite mode
    simulateKeyPress(console, 'D', 0, "d", 1);         // replaces "c"
    simulateKeyPress(console, 'Q', HOST_CONTROL, nul, 1);
    simulateKeyPress(console, VK_RETURN, 0, nul, 1);
    std::vector<int> codes(state().keyboard, state().keyboard + state().keyCount);
    const std::vector<int> expected = {'a', 'b', 27, 'c', -VK_HOME, -VK_INSERT, 'd', 'Q' - '@', '\r'};
    ASSERT_EQ(codes, expected);
    EXPECT_EQ(readLine(), "d");
    // The keypad's Enter ends a line like the main Enter.
    if (!state().insertMode) console::toggleInsertMode(console, state());
    simulateKeyPress(console, 'E', 0, "e", 1);
    simulateKeyPress(console, VK_RETURN, HOST_KEYPAD, "\r", 1);
    ASSERT_EQ(state().keyCount, 2);
    ASSERT_EQ(state().keyboard[1], '\r');
    EXPECT_EQ(readLine(), "e");
}

TEST_F(LineEditorTest, TypingWhileScrolledBackBringsTheLineIntoView) {
    for (int i = 1; i <= 40; ++i) put("output\n");
    put("> ");
    const int row = state().cursorRow;
    ASSERT_TRUE(userDragThumb(console, SB_VERT, 0));
    ASSERT_EQ(state().verticalOffset, 0);
    typeKeys("x\n");
    EXPECT_EQ(readLine(), "x");
    EXPECT_GT(row, state().verticalOffset);
    EXPECT_LE(row, state().verticalOffset + state().visibleRows);
    EXPECT_FALSE(cellIsBlank(3, row));  // the "x", drawn where it shows
    // Across as well: in a narrow window scrolled to its right edge.
    Rect r;
    getWindowRect(console, &r);
    moveWindow(console, 0, 0, 40 * state().charWidth, r.bottom - r.top, true);
    put("> ");
    ASSERT_TRUE(userDragThumb(console, SB_HORZ, 80));
    ASSERT_GT(state().horizontalOffset, 3);
    typeKeys("y");
    key(VK_LEFT);
    key(VK_RETURN);
    EXPECT_EQ(readLine(), "y");
    EXPECT_EQ(state().horizontalOffset, 0);
}

TEST_F(LineEditorTest, TheLineIsShownAndTheCursorFollows) {
    put("Prompt> ");
    std::string line = edit({'h', 'e', 'l', 'l', 'o', LEFT, LEFT, 'X'});
    EXPECT_EQ(line, "helXlo");
    EXPECT_EQ(rowText(1, 1, 14), "Prompt> helXlo");
    // After Enter the line is left and the next output starts a new row.
    EXPECT_EQ(state().cursorRow, 2);
    EXPECT_EQ(state().cursorColumn, 1);
    EXPECT_EQ(state().lineInputActive, 0);
}

TEST_F(LineEditorTest, TheLineHoldsAt160Characters) {
    typeKeys(std::string(200, 'k').c_str());
    key(VK_RETURN);
    EXPECT_EQ(readLine(), std::string(160, 'k'));
    // Overwrite mode at the end of a full line does not write past it either.
    std::string full(160, 'f');
    key(VK_END);
    key(VK_INSERT);
    typeKeys("ooooo\n");
    EXPECT_EQ(readLine(full.c_str()), full);
}

TEST_F(LineEditorTest, HistoryReachesFifteenLinesAndDownStopsAtTheNewest) {
    // Sixteen lines entered through standard input: each enters the
    // history when the next one is asked for.
    for (int i = 1; i <= 16; ++i) {
        std::string typed = "line" + std::to_string(i) + "\n";
        typeKeys(typed.c_str());
        std::string got;
        for (int c; (c = console::streamGetChar(stdin)) != '\n';) got.push_back(static_cast<char>(c));
        EXPECT_EQ(got, "line" + std::to_string(i));
    }
    // Up as often as possible reaches the 15th most recent line.
    for (int i = 0; i < 20; ++i) key(VK_UP);
    key(VK_RETURN);
    std::string got;
    for (int c; (c = console::streamGetChar(stdin)) != '\n';) got.push_back(static_cast<char>(c));
    EXPECT_EQ(got, "line2");
    // Down from the most recent entry does nothing; Up, Up, Down is the newest.
    key(VK_DOWN);
    key(VK_RETURN);
    EXPECT_EQ(console::streamGetChar(stdin), '\n');
    key(VK_UP);
    key(VK_UP);
    key(VK_DOWN);
    key(VK_RETURN);
    got.clear();
    for (int c; (c = console::streamGetChar(stdin)) != '\n';) got.push_back(static_cast<char>(c));
    EXPECT_EQ(got, "line2");  // the newest history entry is the line just read
}

TEST_F(LineEditorTest, AnEmptyLineReadsAsOneNewline) {
    typeKeys("\nx\n");
    EXPECT_EQ(console::streamGetChar(stdin), '\n');
    EXPECT_EQ(console::streamGetChar(stdin), 'x');
    EXPECT_EQ(console::streamGetChar(stdin), '\n');
}

TEST_F(ConsoleTest, KeysTypedWhileBusyAreReadInOrder) {
    // Keys arrive while the interpreter is busy and only pumps.
    typeKeys("1+");
    key(VK_LEFT);
    typeKeys("2\n");
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(30)) console::consolePumpMessages();
    EXPECT_EQ(state().keyCount, 5);
    EXPECT_EQ(state().keyboard[2], -VK_LEFT);
    EXPECT_EQ(console::windowPump(), 1);
    EXPECT_EQ(readLine(), "12+");
    EXPECT_EQ(state().keyCount, 0);
}

TEST_F(ConsoleTest, TextLongerThanTheKeyboardBufferIsTypedAsItIsRead) {
    // Some 3000 characters, three times what the buffer holds: they go in
    // as the lines are read, none is lost and no warning is shown.
    std::string text;
    for (int i = 0; i < 400; ++i) text += "line " + std::to_string(i) + "\n";
    ASSERT_GT(text.size(), 3u * console::KEYBOARD_BUFFER_LIMIT);
    console::typeText(console, text.c_str());
    for (int i = 0; i < 5; ++i) pump();
    ASSERT_TRUE(boxes.empty()) << boxes.size() << " keys refused, the first: " << boxes[0];
    EXPECT_LE(state().keyCount, console::KEYBOARD_BUFFER_LIMIT);
    for (int i = 0; i < 400; ++i) {
        std::string got;
        for (int c; (c = console::streamGetChar(stdin)) != '\n';) got.push_back(static_cast<char>(c));
        ASSERT_EQ(got, "line " + std::to_string(i));
    }
    EXPECT_TRUE(boxes.empty());
    pump();
    EXPECT_EQ(state().keyCount, 0);
}

TEST_F(ConsoleTest, KeyboardBufferFullDropsTheKeyWithAWarning) {
    for (int i = 0; i < console::KEYBOARD_BUFFER_LIMIT; ++i) {
        const char c[] = {static_cast<char>('a' + i % 26), '\0'};
        typeKeys(c);
    }
    EXPECT_TRUE(boxes.empty());
    typeKeys("!");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Keyboard buffer full");
    EXPECT_EQ(state().keyCount, console::KEYBOARD_BUFFER_LIMIT);
    EXPECT_EQ(console::windowGetKey(), 'a');
    typeKeys("?");
    EXPECT_EQ(state().keyboard[state().keyCount - 1], '?');
}

TEST_F(ConsoleTest, KeyModeGetsSingleKeysAndInsertTogglesTheCaret) {
    userFocus(frame);
    userFocus(console);
    CaretInfo caret = getCaretInfo();
    ASSERT_EQ(caret.owner, console);
    EXPECT_TRUE(caret.visible);
    EXPECT_EQ(caret.height, state().charHeight);
    EXPECT_EQ(caret.width, state().charWidth);
    const int top = caret.y;
    key(VK_INSERT);
    typeKeys("q");
    EXPECT_EQ(console::consoleGetKey(), 'q');
    EXPECT_EQ(state().insertMode, 0);
    caret = getCaretInfo();
    EXPECT_EQ(caret.height, state().charHeight / 2);
    EXPECT_EQ(caret.y, top + state().charHeight / 2);
    // Keys that are not editing keys are left to other handlers.
    key(VK_F1);
    key(VK_PRIOR);
    EXPECT_EQ(state().keyCount, 0);
    userFocus(frame);
    EXPECT_EQ(getCaretInfo().owner, nullptr);
}

TEST_F(ConsoleTest, EveryFormOfCtrlBreakPostsStopToTheParent) {
    // Hosts give Ctrl+Break as the cancel key, as Pause with Ctrl, or (X11)
    // as the Break keysym with no key of Qt's, with Ctrl or without.
    for (HostBreakForm form : {HOST_CANCEL_KEY, HOST_CONTROL_PAUSE, HOST_BREAK_KEYSYM, HOST_CONTROL_BREAK_KEYSYM}) {
        commands.clear();
        userPressBreak(console, form);
        EXPECT_EQ(state().controlDown, 0) << form;
        EXPECT_TRUE(commands.empty()) << form;  // posted, not sent
        pump();
        EXPECT_EQ(commands, std::vector<int>{console::CMD_STOP}) << form;
    }
    // Pause alone is no break.
    commands.clear();
    key(VK_PAUSE);
    pump();
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(state().keyCount, 0);
}

TEST_F(ConsoleTest, AJumpThrownByAWindowProcedureGoesOnFromThePump) {
    // A window procedure that abandons the work throws; the layer holds the
    // exception while Qt runs and the pump throws it again.
    struct Jump {};
    static bool thrown = false;
    WindowClass wc;
    wc.className = "Thrower";
    wc.proc = [](HWND h, unsigned m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_USER) {
            thrown = true;
            throw Jump{};
        }
        return defWindowProc(h, m, w, l);
    };
    registerClass(wc);
    HWND thrower = createWindow("Thrower", "", WS_CHILD, 0, 0, 10, 10, frame, nullptr, 0);
    ASSERT_NE(thrower, nullptr);
    postMessage(thrower, WM_USER, 0, 0);
    typeKeys("x\n");
    EXPECT_THROW(
        {
            for (int i = 0; i < 2000; ++i) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                console::consolePumpMessages();
            }
        },
        Jump);
    EXPECT_TRUE(thrown);
    EXPECT_FALSE(hasPendingException());
    // The keys that came with it are still there for the next line.
    EXPECT_EQ(readLine(), "x");
}
