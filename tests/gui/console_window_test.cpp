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
    sendMessage(console, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(state().verticalOffset, 1);
    EXPECT_EQ(getScrollPos(console, SB_VERT), 1);
    // Row 2 is now at the top, drawn from the scrolled pixels.
    EXPECT_FALSE(cellIsBlank(1, 2));
    EXPECT_EQ(cellBox(1, 2).top, console::CELL_MARGIN);
    sendMessage(console, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(state().verticalOffset, 2);
    sendMessage(console, WM_VSCROLL, SB_PAGEUP, 0);
    sendMessage(console, WM_VSCROLL, SB_LINEUP, 0);
    sendMessage(console, WM_VSCROLL, SB_LINEUP, 0);  // already at the top
    EXPECT_EQ(state().verticalOffset, 0);
    // The thumb sets the offset; tracking, top and bottom change nothing.
    sendMessage(console, WM_VSCROLL, makeWParam(SB_THUMBPOSITION, 20), 0);
    EXPECT_EQ(state().verticalOffset, 20);
    sendMessage(console, WM_VSCROLL, makeWParam(SB_THUMBTRACK, 3), 0);
    sendMessage(console, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(state().verticalOffset, 20);
    sendMessage(console, WM_VSCROLL, makeWParam(SB_THUMBPOSITION, 999), 0);
    EXPECT_EQ(state().verticalOffset, 25);
    sendMessage(console, WM_VSCROLL, SB_PAGEDOWN, 0);  // already at the bottom
    EXPECT_EQ(state().verticalOffset, 25);
    // After scrolling every visible cell is painted from the buffer.
    sendMessage(console, WM_VSCROLL, makeWParam(SB_THUMBPOSITION, 0), 0);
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
    sendMessage(console, WM_COPY, 0, 0);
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
    sendMessage(console, WM_LBUTTONDOWN, MK_LBUTTON, cellPoint(70, 4));
    sendMessage(console, WM_MOUSEMOVE, MK_LBUTTON, cellPoint(2, 5));
    sendMessage(console, WM_LBUTTONUP, 0, cellPoint(2, 5));
    sendMessage(console, WM_COPY, 0, 0);
    EXPECT_EQ(clipboard(), "ab\r\ncd");
    // Dragging backwards selects the same range.
    sendMessage(console, WM_LBUTTONDOWN, MK_LBUTTON, cellPoint(2, 5));
    sendMessage(console, WM_MOUSEMOVE, MK_LBUTTON, cellPoint(75, 4));
    sendMessage(console, WM_MOUSEMOVE, MK_LBUTTON, cellPoint(70, 4));
    sendMessage(console, WM_LBUTTONUP, 0, cellPoint(70, 4));
    EXPECT_EQ(state().selStartColumn, 70);
    EXPECT_EQ(state().selEndRow, 5);
    sendMessage(console, WM_COPY, 0, 0);
    EXPECT_EQ(clipboard(), "ab\r\ncd");
}

TEST_F(ConsoleTest, TypingAKeyOrLosingTheFocusClearsTheSelection) {
    clickAt(1, 1);
    sendChar('k');
    EXPECT_EQ(state().selectionExists, 0);
    clickAt(1, 1);
    sendMessage(console, WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(state().selectionExists, 0);
}

TEST_F(ConsoleTest, TheContextMenuKeepsTheSelectionForItsCopy) {
    // The pop-up menu takes the host's focus while it is open; the
    // selection it works on must survive that.
    put("menu text");
    setFocus(console);
    pump();
    ASSERT_EQ(state().hasFocus, 1);
    clickAt(6, 1);
    static std::vector<unsigned> greyed;  // the Copy item's state when the menu came up
    greyed.clear();
    setPopupMenuHook([](HMENU menu) {
        greyed.push_back(getMenuState(menu, console::CMD_COPY, MF_BYCOMMAND) & MF_GRAYED);
        return static_cast<int>(console::CMD_COPY);
    });
    sendMessage(console, WM_RBUTTONDOWN, MK_RBUTTON, cellPoint(6, 1));
    setPopupMenuHook(nullptr);
    pump();
    ASSERT_EQ(greyed.size(), 1u);
    ASSERT_EQ(commands, std::vector<int>{console::CMD_COPY});
    EXPECT_EQ(state().selectionExists, 1);
    EXPECT_EQ(state().hasFocus, 1);
    // The main window answers Copy by sending it to the console.
    sendMessage(console, WM_COPY, 0, 0);
    EXPECT_EQ(clipboard(), "t");
    // Closing the menu without a choice keeps the selection too.
    clickAt(1, 1);
    setPopupMenuHook([](HMENU) { return 0; });
    sendMessage(console, WM_RBUTTONDOWN, MK_RBUTTON, cellPoint(1, 1));
    setPopupMenuHook(nullptr);
    pump();
    EXPECT_EQ(state().selectionExists, 1);
}

TEST_F(ConsoleTest, DraggingBelowTheWindowScrollsIt) {
    Rect client;
    getClientRect(console, &client);
    sendMessage(console, WM_LBUTTONDOWN, MK_LBUTTON, cellPoint(1, 24));
    // The pointer stays below the window: every move scrolls one more line.
    Point below{10, client.bottom + 20};
    clientToScreen(console, &below);
    setCursorPos(below.x, below.y);
    sendMessage(console, WM_MOUSEMOVE, MK_LBUTTON, makeLParam(10, client.bottom + 20));
    EXPECT_EQ(state().verticalOffset, 1);
    pump();
    EXPECT_GE(state().verticalOffset, 2);
    sendMessage(console, WM_LBUTTONUP, 0, makeLParam(10, client.bottom + 20));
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
    // Plays the messages (and Enter) while a line is read.
    std::string lineAfter(std::vector<Msg> messages) {
        messages.push_back(message(WM_CHAR, '\r', 1));
        play(messages);
        return readLine();
    }
    static std::vector<Msg> join(std::initializer_list<std::vector<Msg>> parts) {
        std::vector<Msg> r;
        for (const auto& p : parts) r.insert(r.end(), p.begin(), p.end());
        return r;
    }
    std::vector<Msg> select(int fromColumn, int fromRow, int toColumn, int toRow) {
        return {message(WM_LBUTTONDOWN, MK_LBUTTON, cellPoint(fromColumn, fromRow)),
                message(WM_MOUSEMOVE, MK_LBUTTON, cellPoint(toColumn, toRow)),
                message(WM_LBUTTONUP, 0, cellPoint(toColumn, toRow))};
    }
};

TEST_F(LineClipboardTest, PastingMultipleLinesMakesOneInputLine) {
    setClipboard("a\r\nb");
    EXPECT_EQ(sendMessage(console, console::WM_CANPASTE, 0, 0), 1);
    EXPECT_EQ(lineAfter({message(WM_PASTE)}), "a b");
    // Pasted text goes in at the editing position, which stays where it was.
    setClipboard("XY");
    EXPECT_EQ(lineAfter(join({chars("12"), {greyKey(VK_HOME), greyKey(VK_RIGHT), message(WM_PASTE)}, chars("_")})),
              "1_XY2");
    // Lines of the host's clipboard end with "\n" alone: the same.
    setClipboard("one\ntwo\n");
    EXPECT_EQ(lineAfter({message(WM_PASTE)}), "one two ");
}

TEST_F(LineClipboardTest, PasteIsCutAtTheLineLimitAndOnlyWorksWhileALineIsRead) {
    std::string big(100000, 'p');
    big[5000] = '\033';
    big[6000] = '\t';
    setClipboard(big.c_str());
    EXPECT_EQ(lineAfter(join({chars("abc"), {message(WM_PASTE)}})), "abc" + std::string(157, 'p'));
    // Pasting into the middle of a full line overwrites up to the limit.
    setClipboard("QQQ");
    std::string full = lineAfter(join({chars(std::string(160, 'f').c_str()), {greyKey(VK_HOME), greyKey(VK_RIGHT),
                                                                            message(WM_PASTE)}}));
    EXPECT_EQ(full, "f" + std::string("QQQ") + std::string(156, 'f'));
    setClipboard("zz");
    const int row = state().cursorRow;
    sendMessage(console, WM_PASTE, 0, 0);  // no line is being read
    EXPECT_EQ(state().keyCount, 0);
    EXPECT_EQ(cell(1, row), ' ');
}

TEST_F(LineClipboardTest, CutAndClearWorkInsideTheLineBeingEdited) {
    put("> ");
    // Type "hello world", select "world" with the mouse, cut it.
    EXPECT_EQ(lineAfter(join({chars("hello world"), select(9, 1, 13, 1), {message(WM_CUT)}})), "hello ");
    EXPECT_EQ(clipboard(), "world");
    EXPECT_EQ(rowText(1, 1, 14), "> hello       ");

    // Clear with Ctrl+Delete removes without copying; a click moved the
    // editing position into the line first.
    put("> ");
    EXPECT_EQ(lineAfter(join({chars("abcdef"), select(4, 2, 5, 2),
                              {message(WM_KEYDOWN, VK_CONTROL, 1), greyKey(VK_DELETE), message(WM_KEYUP, VK_CONTROL, 1)},
                              chars("X")})),
              "aXdef");
    EXPECT_EQ(clipboard(), "world");
    // A selection reaching past the line can be neither cut nor cleared.
    put("> ");
    EXPECT_EQ(lineAfter(join({chars("abc"), select(4, 3, 9, 3), {message(WM_CUT), message(WM_CLEAR)}})), "abc");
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
    keyDown(VK_CONTROL);
    keyDown(VK_INSERT, true);
    keyUp(VK_CONTROL);
    EXPECT_EQ(clipboard(), "c");
    keyDown(VK_CONTROL);
    sendChar('-');
    keyUp(VK_CONTROL);
    EXPECT_EQ(state().keyCount, 1);
    EXPECT_EQ(console::windowGetKey(), '-');

    postMessage(console, WM_KEYDOWN, VK_SHIFT, 1);
    postMessage(console, WM_KEYDOWN, VK_INSERT, 1 | KF_EXTENDED);
    postMessage(console, WM_KEYUP, VK_SHIFT, 1);
    postMessage(console, WM_CHAR, '\r', 1);
    EXPECT_EQ(readLine(), "c");

    // Shift+Delete cuts the selection out of the line.
    put("> ");
    std::vector<Msg> m = chars("xyz");
    for (Msg x : {message(WM_LBUTTONDOWN, MK_LBUTTON, cellPoint(4, 2)), message(WM_LBUTTONUP, 0, cellPoint(4, 2)),
                  message(WM_KEYDOWN, VK_SHIFT, 1), greyKey(VK_DELETE), message(WM_KEYUP, VK_SHIFT, 1),
                  message(WM_CHAR, '\r', 1)})
        m.push_back(x);
    play(m);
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
