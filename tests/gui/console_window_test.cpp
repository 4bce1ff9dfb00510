// The window side of the console: size and scroll bars, mouse selection,
// the clipboard commands and the state queries of the menus.
#include "console_fixture.h"

using namespace platform;

TEST_F(ConsoleTest, BufferIsTwiceTheScreenAndTheBarCoversTheRest) {
    EXPECT_EQ(state().rows, 50);
    EXPECT_EQ(state().columns, 80);
    EXPECT_EQ(state().visibleRows, 25);
    EXPECT_EQ(state().visibleColumns, 80);
    int minimum = -1, maximum = -1;
    getScrollRange(console, SB_VERT, &minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 25);
    // All columns fit: the horizontal bar has no range (and so is hidden).
    getScrollRange(console, SB_HORZ, &minimum, &maximum);
    EXPECT_EQ(maximum, 0);
    // Narrower: the bar reaches the columns that do not fit.
    Rect r;
    getWindowRect(console, &r);
    moveWindow(console, 0, 0, 40 * state().charWidth, r.bottom - r.top, true);
    getScrollRange(console, SB_HORZ, &minimum, &maximum);
    EXPECT_EQ(maximum, 80 - state().visibleColumns);
    EXPECT_GT(maximum, 40);
}

TEST_F(ConsoleTest, PagingScrollsOneLineAtATime) {
    at(1, 2);
    put("second row");
    updateWindow(console);
    ASSERT_TRUE(userScroll(console, SB_VERT, USER_PAGE_DOWN));
    EXPECT_EQ(state().verticalOffset, 1);
    EXPECT_EQ(getScrollPos(console, SB_VERT), 1);
    // Row 2 is now at the top, drawn from the scrolled pixels.
    EXPECT_FALSE(cellIsBlank(1, 2));
    EXPECT_EQ(cellBox(1, 2).top, console::CELL_MARGIN);
    userScroll(console, SB_VERT, USER_LINE_DOWN);
    EXPECT_EQ(state().verticalOffset, 2);
    userScroll(console, SB_VERT, USER_PAGE_UP);
    userScroll(console, SB_VERT, USER_LINE_UP);
    userScroll(console, SB_VERT, USER_LINE_UP);  // already at the top
    EXPECT_EQ(state().verticalOffset, 0);
    // The thumb dragged and let go sets the offset.
    ASSERT_TRUE(userDragThumb(console, SB_VERT, 20));
    EXPECT_EQ(state().verticalOffset, 20);
    userDragThumb(console, SB_VERT, 999);
    EXPECT_EQ(state().verticalOffset, 25);
    userScroll(console, SB_VERT, USER_PAGE_DOWN);  // already at the bottom
    EXPECT_EQ(state().verticalOffset, 25);
    // After scrolling every visible cell is painted from the buffer.
    userDragThumb(console, SB_VERT, 0);
    EXPECT_FALSE(cellIsBlank(1, 2));
    EXPECT_TRUE(cellIsBlank(1, 3));
}

TEST_F(ConsoleTest, AClickSelectsOneCellAndCopyPutsItOnTheClipboard) {
    at(10, 3);
    put("Q");
    EXPECT_EQ(sendMessage(console, console::WM_CANCOPY, 0, 0), 0);
    clickAt(10, 3);
    EXPECT_EQ(state().selectionExists, 1);
    EXPECT_EQ(sendMessage(console, console::WM_CANCOPY, 0, 0), 1);
    updateWindow(console);
    EXPECT_EQ(cellBackground(10, 3), rgb(0, 0, 0));  // highlighted: white on black
    key(VK_INSERT, USER_CONTROL);  // Copy
    EXPECT_EQ(clipboard(), "Q");
    EXPECT_EQ(state().selectionExists, 0);
    updateWindow(console);
    EXPECT_EQ(cellBackground(10, 3), rgb(255, 255, 255));
}

TEST_F(ConsoleTest, CopyingTwoRowsTrimsTheFirstAndJoinsWithCrLf) {
    at(70, 4);
    put("ab   ");
    at(1, 5);
    put("cd");
    dragOver(70, 4, 2, 5);
    key(VK_INSERT, USER_CONTROL);  // Copy
    EXPECT_EQ(clipboard(), "ab\r\ncd");
    // Dragging backwards selects the same range.
    const Point from = cellPoint(2, 5), past = cellPoint(75, 4), to = cellPoint(70, 4);
    userMouseDown(console, from.x, from.y);
    userMouseMove(console, past.x, past.y);
    userMouseMove(console, to.x, to.y);
    userMouseUp(console, to.x, to.y);
    EXPECT_EQ(state().selStartColumn, 70);
    EXPECT_EQ(state().selEndRow, 5);
    key(VK_INSERT, USER_CONTROL);  // Copy
    EXPECT_EQ(clipboard(), "ab\r\ncd");
}

TEST_F(ConsoleTest, TypingAKeyOrLosingTheFocusClearsTheSelection) {
    userFocus(console);
    clickAt(1, 1);
    typeKeys("k");
    EXPECT_EQ(state().selectionExists, 0);
    clickAt(1, 1);
    userFocus(frame);
    EXPECT_EQ(state().selectionExists, 0);
}

TEST_F(ConsoleTest, TheContextMenuKeepsTheSelectionForItsCopy) {
    // The pop-up menu takes the host's focus while it is open; the
    // selection it works on must survive that.
    put("menu text");
    userFocus(console);
    pump();
    ASSERT_EQ(state().hasFocus, 1);
    clickAt(6, 1);
    static std::vector<unsigned> greyed;  // the Copy item's state when the menu came up
    greyed.clear();
    setPopupMenuHook([](HMENU menu) {
        greyed.push_back(getMenuState(menu, console::CMD_COPY, MF_BYCOMMAND) & MF_GRAYED);
        userChoosePopupItem(console::CMD_COPY);
    });
    const Point p = cellPoint(6, 1);
    userClick(console, p.x, p.y, USER_RIGHT);
    setPopupMenuHook(nullptr);
    pump();
    ASSERT_EQ(greyed, std::vector<unsigned>{0});
    ASSERT_EQ(commands, std::vector<int>{console::CMD_COPY});
    EXPECT_EQ(state().selectionExists, 1);
    EXPECT_EQ(state().hasFocus, 1);
    // What the main window does for Copy, with the same selection.
    key(VK_INSERT, USER_CONTROL);
    EXPECT_EQ(clipboard(), "t");
    // Closing the menu without a choice keeps the selection too.
    clickAt(1, 1);
    setPopupMenuHook([](HMENU) { userChoosePopupItem(0); });
    const Point q = cellPoint(1, 1);
    userClick(console, q.x, q.y, USER_RIGHT);
    setPopupMenuHook(nullptr);
    pump();
    EXPECT_EQ(state().selectionExists, 1);
}

TEST_F(ConsoleTest, DraggingBelowTheWindowScrollsIt) {
    Rect client;
    getClientRect(console, &client);
    const Point start = cellPoint(1, 24);
    userMouseDown(console, start.x, start.y);
    // The pointer stays below the window: every move scrolls one more line.
    userMouseMove(console, 10, client.bottom + 20);
    EXPECT_EQ(state().verticalOffset, 1);
    pump();
    EXPECT_GE(state().verticalOffset, 2);
    userMouseUp(console, 10, client.bottom + 20);
    EXPECT_EQ(state().dragScrolling, 0);
    const int offset = state().verticalOffset;
    pump();
    pump();
    EXPECT_EQ(state().verticalOffset, offset);  // no more moves once released
    EXPECT_EQ(state().selStartRow, 24);
    EXPECT_GT(state().selEndRow, 25);
}

class LineClipboardTest : public ConsoleTest {
protected:
    // Plays the actions (and Enter) while a line is read.
    std::string lineAfter(std::vector<Action> actions) {
        actions.push_back(pressing(VK_RETURN));
        play(actions);
        return readLine();
    }
};

TEST_F(LineClipboardTest, PastingMultipleLinesMakesOneInputLine) {
    setClipboard("a\r\nb");
    EXPECT_EQ(sendMessage(console, console::WM_CANPASTE, 0, 0), 1);
    EXPECT_EQ(lineAfter({pasting()}), "a b");
    // Pasted text goes in at the editing position, which stays where it was.
    setClipboard("XY");
    EXPECT_EQ(lineAfter({typing("12"), pressing(VK_HOME), pressing(VK_RIGHT), pasting(), typing("_")}), "1_XY2");
    // Lines of the host's clipboard end with "\n" alone: the same.
    setClipboard("one\ntwo\n");
    EXPECT_EQ(lineAfter({pasting()}), "one two ");
}

TEST_F(LineClipboardTest, PasteIsCutAtTheLineLimitAndOnlyWorksWhileALineIsRead) {
    std::string big(100000, 'p');
    big[5000] = '\033';
    big[6000] = '\t';
    setClipboard(big.c_str());
    EXPECT_EQ(lineAfter({typing("abc"), pasting()}), "abc" + std::string(157, 'p'));
    // Pasting into the middle of a full line overwrites up to the limit.
    setClipboard("QQQ");
    std::string full = lineAfter({typing(std::string(160, 'f').c_str()), pressing(VK_HOME), pressing(VK_RIGHT), pasting()});
    EXPECT_EQ(full, "f" + std::string("QQQ") + std::string(156, 'f'));
    setClipboard("zz");
    const int row = state().cursorRow;
    key(VK_INSERT, USER_SHIFT);  // no line is being read
    EXPECT_EQ(state().keyCount, 0);
    EXPECT_EQ(cell(1, row), ' ');
}

TEST_F(LineClipboardTest, CutAndClearWorkInsideTheLineBeingEdited) {
    put("> ");
    // Type "hello world", select "world" with the mouse, cut it.
    EXPECT_EQ(lineAfter({typing("hello world"), dragging(9, 1, 13, 1), cutting()}), "hello ");
    EXPECT_EQ(clipboard(), "world");
    EXPECT_EQ(rowText(1, 1, 14), "> hello       ");

    // Clear with Ctrl+Delete removes without copying; a click moved the
    // editing position into the line first.
    put("> ");
    EXPECT_EQ(lineAfter({typing("abcdef"), dragging(4, 2, 5, 2), clearing(), typing("X")}), "aXdef");
    EXPECT_EQ(clipboard(), "world");
    // A selection reaching past the line can be neither cut nor cleared.
    put("> ");
    EXPECT_EQ(lineAfter({typing("abc"), dragging(4, 3, 9, 3), cutting(), clearing()}), "abc");
}

TEST_F(ConsoleTest, StateQueriesForTheMenus) {
    setClipboard("");
    EXPECT_EQ(sendMessage(console, console::WM_CANPASTE, 0, 0), 0);
    setClipboard("text");
    EXPECT_EQ(sendMessage(console, console::WM_CANPASTE, 0, 0), 1);
    // A selection outside a line being edited can be copied, not cut.
    put("some output");
    clickAt(2, 1);
    EXPECT_EQ(sendMessage(console, console::WM_CANCOPY, 0, 0), 1);
    EXPECT_EQ(sendMessage(console, console::WM_CANCUT, 0, 0), 0);
    EXPECT_EQ(sendMessage(console, console::WM_CANCLEAR, 0, 0), 0);
}

TEST_F(ConsoleTest, ClipboardKeys) {
    // Ctrl+Insert copies and Shift+Insert pastes; "-" typed with Ctrl held
    // is an ordinary key.
    put("copy me");
    clickAt(1, 1);
    key(VK_INSERT, USER_CONTROL);
    EXPECT_EQ(clipboard(), "c");
    keyDown(VK_CONTROL);
    typeKeys("-");
    keyUp(VK_CONTROL);
    EXPECT_EQ(state().keyCount, 1);
    EXPECT_EQ(console::windowGetKey(), '-');

    play({pasting(), pressing(VK_RETURN)});
    EXPECT_EQ(readLine(), "c");

    // Shift+Delete cuts the selection out of the line.
    put("> ");
    play({typing("xyz"), [this] { clickAt(4, 2); }, cutting(), pressing(VK_RETURN)});
    EXPECT_EQ(readLine(), "xz");
    EXPECT_EQ(clipboard(), "y");
}

TEST_F(ConsoleTest, ThePictureOfTheWindowIsWritten) {
    put("\033[31mpicture\033[m");
    const std::string file = ::testing::TempDir() + "console_picture.png";
    std::remove(file.c_str());
    ASSERT_TRUE(saveWindowPicture(frame, file.c_str()));
    FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char magic[4] = {};
    EXPECT_EQ(std::fread(magic, 1, 4, f), 4u);
    std::fclose(f);
    EXPECT_EQ(magic[1], 'P');
    EXPECT_EQ(magic[2], 'N');
    EXPECT_EQ(magic[3], 'G');
}
