// Bad input of every kind: the window never crashes and never writes
// outside its buffers; limits are met by truncation and clamping.
#include <random>

#include "console_fixture.h"

using namespace platform;

namespace {
// The cursor counts from 1 and the scroll offsets from 0, hence the different lower bounds. A full
// buffer is legal, so keyCount and escapeLength may equal their limits.
void expectSane(console::ConsoleState& s) {
    EXPECT_GE(s.cursorColumn, 1);
    EXPECT_LE(s.cursorColumn, s.columns);
    EXPECT_GE(s.cursorRow, 1);
    EXPECT_LE(s.cursorRow, s.rows);
    EXPECT_GE(s.keyCount, 0);
    EXPECT_LE(s.keyCount, console::KEYBOARD_BUFFER_LIMIT);
    EXPECT_GE(s.verticalOffset, 0);
    EXPECT_LE(s.verticalOffset, s.rows);
    EXPECT_GE(s.horizontalOffset, 0);
    EXPECT_LE(s.escapeLength, console::ESCAPE_BUFFER_SIZE);
}
}  // namespace

TEST_F(ConsoleTest, OverlongAndMalformedEscapeSequences) {
    // The last case appends its NUL as a char, because a string built from a literal would end
    // there. The loop feeds single characters so that this NUL reaches the console too.
    const std::string cases[] = {
        "\033[" + std::string(500, '9') + "A",
        "\033[" + std::string(300, ';') + "m",
        "\033[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22;23;24;25;31m",
        "\033" + std::string(1000, '\033') + "x",
        "\033[" + std::string(250, ' ') + "H",
        "\033\033[2J",
        std::string("\033[5") + '\0',
    };
    for (const std::string& c : cases) {
        for (char ch : c) console::consolePutChar(static_cast<unsigned char>(ch));
        // A case may stop inside a sequence: the z ends one still open, and ESC [ m then resets
        // the attributes before the next case.
        put("z\033[m");
        expectSane(state());
        EXPECT_EQ(state().inEscape, 0) << c.substr(0, 20);
    }
    // Twenty parameters are kept: the 21st (31) is dropped.
    put("\033[1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;31m");
    EXPECT_EQ(state().foreground, 0);
}

TEST_F(ConsoleTest, RandomOutputAndMessagesNeverBreakTheWindow) {
    std::mt19937 random(12345);
    // Gives 0 to n - 1, so n must be above 0. The fixed seed makes a failing run repeatable.
    auto any = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int i = 0; i < 20000; ++i) {
        // About one character in four comes from the 25 that build escape sequences, so that some
        // sequences complete; the others are any byte value.
        int c = any(4) == 0 ? "\033[;0123456789mHJKABCDsufR"[any(25)] : any(256);
        console::consolePutChar(c);
    }
    expectSane(state());
    const unsigned messages[] = {WM_KEYDOWN, WM_KEYUP,   WM_CHAR, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP,
                                 WM_VSCROLL, WM_HSCROLL, WM_COPY, WM_CUT,         WM_CLEAR,     WM_SIZE};
    for (int i = 0; i < 5000; ++i) {
        unsigned m = messages[any(12)];
        WPARAM w = static_cast<WPARAM>(any(0x10000)) | (static_cast<WPARAM>(any(0x10000)) << 16);
        LPARAM l = makeLParam(any(4000) - 2000, any(4000) - 2000) | (any(2) ? KF_EXTENDED : 0);
        // A random 32-bit wParam is rarely a key code, so about half the key presses get one from
        // 0 to 255.
        if (m == WM_KEYDOWN && any(2)) w = static_cast<WPARAM>(any(256));
        sendMessage(console, m, w, l);
    }
    // The random messages may leave the button down; releasing it ends a drag before pump() runs.
    sendMessage(console, WM_LBUTTONUP, 0, 0);
    pump();
    expectSane(state());
    updateWindow(console);
}

TEST_F(ConsoleTest, RandomEditingWithPastesOfAnySize) {
    std::mt19937 random(777);
    auto any = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 30; ++round) {
        std::string clip;
        // Values 1 to 255 leave out NUL, which would cut the C string short.
        for (int i = any(400); i > 0; --i) clip.push_back(static_cast<char>(1 + any(255)));
        setClipboard(clip.c_str());
        std::vector<Action> actions;
        for (int i = 0; i < 40; ++i) {
            switch (any(5)) {
            case 0: actions.push_back(pasting()); break;
            case 1: actions.push_back(pressing(VK_END + any(12))); break;
            case 2: {
                const int x = any(600), y = any(400), toX = any(600), toY = any(400);
                // The coordinates are captured by value: the action runs in play(), when this
                // block's variables are gone.
                actions.push_back([=, this] {
                    userMouseDown(console, x, y);
                    userMouseMove(console, toX, toY);
                    userMouseUp(console, toX, toY);
                });
                actions.push_back(any(2) ? cutting() : clearing());
                break;
            }
            default: {
                const char c[] = {static_cast<char>(32 + any(200)), '\0'};
                actions.push_back(typing(c));
                break;
            }
            }
        }
        // Enter completes the line, so that readLine() can return.
        actions.push_back(pressing(VK_RETURN));
        play(actions);
        std::string line = readLine();
        EXPECT_LE(line.size(), static_cast<size_t>(console::LINE_LENGTH));
        expectSane(state());
    }
}
