// Writing to the console window: control characters, new lines, escape
// sequences, and what the pixels show.
#include "console_fixture.h"

using namespace platform;

namespace {
constexpr COLORREF WHITE = rgb(255, 255, 255);
constexpr COLORREF BLACK = rgb(0, 0, 0);
constexpr COLORREF RED = rgb(175, 0, 0);
constexpr COLORREF BRIGHT_RED = rgb(255, 0, 0);
constexpr COLORREF BRIGHT_BLUE = rgb(0, 0, 255);
}  // namespace

TEST_F(ConsoleTest, WritingIntoTheLastColumnMovesToTheNextRowAtOnce) {
    at(79, 3);
    put("yz");
    EXPECT_EQ(state().cursorColumn, 1);
    EXPECT_EQ(state().cursorRow, 4);
    put("a");
    EXPECT_EQ(cell(1, 4), 'a');
    EXPECT_EQ(rowText(3, 79, 80), "yz");
    EXPECT_FALSE(cellIsBlank(1, 4));
}

TEST_F(ConsoleTest, ControlCharacters) {
    // "\r" is a glyph like any other code and does not return the cursor.
    at(5, 2);
    put("\r");
    EXPECT_EQ(cell(5, 2), '\r');
    EXPECT_EQ(state().cursorColumn, 6);
    EXPECT_FALSE(cellIsBlank(5, 2));

    // "\b" moves left without erasing, and does nothing at column 1.
    at(3, 5);
    put("ab\b\b");
    EXPECT_EQ(state().cursorColumn, 3);
    EXPECT_EQ(rowText(5, 3, 4), "ab");
    at(1, 6);
    put("\b");
    EXPECT_EQ(state().cursorColumn, 1);
    EXPECT_EQ(state().cursorRow, 6);

    // "\n" starts column 1 of the next row.
    at(40, 7);
    put("\n");
    EXPECT_EQ(state().cursorColumn, 1);
    EXPECT_EQ(state().cursorRow, 8);
}

TEST_F(ConsoleTest, TabAtColumn78WritesThreeSpacesThenFiveOnTheNextRow) {
    at(1, 9);
    put("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
    at(78, 9);
    put("\t");
    EXPECT_EQ(rowText(9, 77, 80), "x   ");
    EXPECT_EQ(rowText(10, 1, 7), "     x ");
    EXPECT_EQ(state().cursorColumn, 6);
    EXPECT_EQ(state().cursorRow, 10);
}

TEST_F(ConsoleTest, ClearScreenSequence) {
    put("\033[31;44mcoloured");
    put("\033[2J");
    EXPECT_EQ(state().cursorColumn, 1);
    EXPECT_EQ(state().cursorRow, 1);
    for (int row : {1, 25, 50})
        for (int column : {1, 40, 80}) {
            EXPECT_EQ(cell(column, row), ' ');
            EXPECT_EQ(attribute(column, row), 0x70);
        }
    updateWindow(console);
    EXPECT_TRUE(cellIsBlank(1, 1));
    EXPECT_EQ(cellBackground(1, 1), WHITE);

    // Without the parameter 2 the sequence does nothing.
    put("\033[mabc\033[J");
    EXPECT_EQ(rowText(1, 1, 3), "abc");
    EXPECT_EQ(state().cursorColumn, 4);
}

TEST_F(ConsoleTest, ColourSequencesAndThePalettes) {
    put("\033[31mR\033[mN\033[5;31;44mB");
    EXPECT_EQ(attribute(1, 1), 0x74);
    EXPECT_EQ(attribute(2, 1), 0x70);
    EXPECT_EQ(attribute(3, 1), 0x80 | 0x14);
    updateWindow(console);
    // Red text on white.
    EXPECT_TRUE(cellHasColour(1, 1, RED));
    EXPECT_EQ(cellBackground(1, 1), WHITE);
    // Back to black on white.
    EXPECT_TRUE(cellHasColour(2, 1, BLACK));
    EXPECT_FALSE(cellHasColour(2, 1, RED));
    // Bright: both the text and the background come from the bright palette.
    EXPECT_TRUE(cellHasColour(3, 1, BRIGHT_RED));
    EXPECT_EQ(cellBackground(3, 1), BRIGHT_BLUE);
}

TEST_F(ConsoleTest, GraphicsModeParameters) {
    struct Case {
        const char* sequence;
        int attribute;
    } cases[] = {
        {"\033[m", 0x70},       {"\033[0m", 0x70},     {"\033[32m", 0x72},       {"\033[34m", 0x71},
        {"\033[37;40m", 0x07},  {"\033[7m", 0x07},     {"\033[5;2m", 0x70},      {"\033[6m", 0xF0},
        {"\033[33;99m", 0x76},  {"\033[46;1m", 0x30},  {"\033[31;5;0m", 0x70},
    };
    for (const Case& c : cases) {
        put("\033[0m");
        put(c.sequence);
        EXPECT_EQ(console::currentAttribute(state()), c.attribute) << c.sequence + 1;
    }
}

TEST_F(ConsoleTest, EscapeWithoutBracketShowsCode23) {
    at(1, 4);
    put("\033x");
    EXPECT_EQ(cell(1, 4), 23);
    EXPECT_EQ(state().cursorColumn, 2);
    at(1, 5);
    put("\03312x");
    EXPECT_EQ(rowText(5, 1, 3), "\0272x");
    EXPECT_EQ(state().cursorColumn, 4);
}

TEST_F(ConsoleTest, CursorSequences) {
    struct Case {
        const char* sequence;
        int column, row;
    } cases[] = {
        {"\033[5;10H", 10, 5},  {"\033[7;3f", 3, 7},     {"\033[H", 1, 1},        {"\033[3B", 20, 13},
        {"\033[2A", 20, 8},     {"\033[5C", 25, 10},     {"\033[4D", 16, 10},     {"\033[C", 21, 10},
        {"\033[99A", 20, 1},    {"\033[999;999H", 80, 50}, {"\033[5;-5H", 1, 5},
        // A sign where the first number belongs is no number: "-" is then an
        // unknown command and the rest is written as text.
        {"\033[-5;-5H", 25, 10}, {"\033[99999999999999D", 1, 10},
    };
    for (const Case& c : cases) {
        at(20, 10);
        put(c.sequence);
        EXPECT_EQ(state().cursorColumn, c.column) << c.sequence + 1;
        EXPECT_EQ(state().cursorRow, c.row) << c.sequence + 1;
    }
    // Save, move, restore; R moves and saves.
    put("\033[4;6H\033[s\033[10;10H\033[u");
    EXPECT_EQ(state().cursorColumn, 6);
    EXPECT_EQ(state().cursorRow, 4);
    put("\033[12;30R\033[H\033[u");
    EXPECT_EQ(state().cursorColumn, 30);
    EXPECT_EQ(state().cursorRow, 12);
}

TEST_F(ConsoleTest, EraseToEndOfLineAndUnknownCommands) {
    at(1, 3);
    put("0123456789");
    put("\033[3;5H\033[44m\033[K");
    EXPECT_EQ(rowText(3, 1, 6), "0123  ");
    EXPECT_EQ(attribute(5, 3), 0x10);
    EXPECT_EQ(attribute(80, 3), 0x10);
    EXPECT_EQ(attribute(4, 3), 0x70);
    EXPECT_EQ(state().cursorColumn, 5);
    // An unknown command character does nothing; what follows it is text.
    put("\033[0m");
    at(1, 6);
    put("\033[5$q");
    EXPECT_EQ(rowText(6, 1, 2), "q ");
    at(1, 7);
    put("\033[?25h");
    EXPECT_EQ(rowText(7, 1, 3), "25h");
}

TEST_F(ConsoleTest, NewLinesScrollTheViewAndThenTheBuffer) {
    // 25 rows are shown of 50: the view follows the cursor one line at a time.
    for (int i = 1; i <= 30; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "line %d\n", i);
        put(line);
    }
    EXPECT_EQ(state().cursorRow, 31);
    EXPECT_EQ(state().verticalOffset, 6);
    EXPECT_EQ(getScrollPos(console, SB_VERT), 6);
    for (int i = 31; i <= 60; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "line %d\n", i);
        put(line);
    }
    // The buffer has moved up: its last row is the cursor's, blank.
    EXPECT_EQ(state().cursorRow, 50);
    EXPECT_EQ(state().verticalOffset, 25);
    EXPECT_EQ(rowText(49, 1, 7), "line 60");
    EXPECT_EQ(rowText(1, 1, 7), "line 12");
    EXPECT_EQ(rowText(50, 1, 7), "       ");
    updateWindow(console);
    // What is shown is the bottom half of the buffer.
    EXPECT_FALSE(cellIsBlank(1, 49));
    EXPECT_TRUE(cellIsBlank(1, 50));
}

TEST_F(ConsoleTest, ClearScreenAndSelectedTextOperations) {
    put("\033[31mhello");
    console::consoleClearScreen();
    EXPECT_EQ(cell(1, 1), ' ');
    EXPECT_EQ(attribute(1, 1), 0x70);
    EXPECT_EQ(state().cursorColumn, 1);
    // The current colour stays: clearing is always black on white.
    put("x");
    EXPECT_EQ(attribute(1, 1), 0x74);

    EXPECT_EQ(console::consoleSelectedText(), nullptr);
    at(75, 2);
    put("\033[0mabcdef");
    dragOver(78, 2, 2, 3);
    // Screen order, no line breaks.
    ASSERT_NE(console::consoleSelectedText(), nullptr);
    EXPECT_STREQ(console::consoleSelectedText(), "def  ");
}
