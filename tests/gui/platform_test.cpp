// The windowing layer's own pieces that the console does not show:
// drawing, bit-block transfers, menus, accelerators, timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/platform.h"

using namespace platform;

namespace {

// Commands and timer messages that reached a Recorder window, in order of arrival. The list is
// shared by the whole process, so SetUp empties it before each test creates its window.
std::vector<Msg> received;

// Only the two message kinds that tests count are kept, so painting or sizing traffic cannot upset
// a check on the exact size of the list. Recorded messages still go on to the default handling
// like the others.
LRESULT recordingProc(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND || message == WM_TIMER) received.push_back({hwnd, message, wParam, lParam});
    return defWindowProc(hwnd, message, wParam, lParam);
}

// Each test gets a fresh 200 by 150 top-level window with a white background; the pixel checks
// rely on that white wherever nothing was drawn.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The class registration outlives the fixture object, which is built anew for each test,
        // so the flag must be static. If registration fails, the assertion leaves SetUp before the
        // flag is set, and the next test tries again.
        static bool registered = false;
        if (!registered) {
            WindowClass wc;
            wc.proc = recordingProc;
            wc.className = "Recorder";
            wc.background = stockBrush(WHITE_BRUSH);
            ASSERT_TRUE(registerClass(wc));
            registered = true;
        }
        received.clear();
        window = createWindow("Recorder", "layer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr, 0);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        destroyWindow(window);
        // Messages still queued after the destruction are handled here and do not run into the
        // next test.
        pumpMessages();
    }
    HWND window = nullptr;
};

constexpr COLORREF WHITE = rgb(255, 255, 255), RED = rgb(255, 0, 0), BLUE = rgb(0, 0, 255), BLACK = rgb(0, 0, 0);

}  // namespace

TEST_F(PlatformTest, ShapesCoverTheirClassicPixels) {
    HDC dc = getDC(window);
    // Right and bottom are exclusive: the fill covers columns 10 to 19 and rows 10 to 14. Hence
    // (19, 14) is red below, while (20, 14) and (19, 15) are still white.
    Rect box{10, 10, 20, 15};
    HBRUSH red = createSolidBrush(RED);
    fillRect(dc, &box, red);
    // A line leaves out its end point.
    moveTo(dc, 30, 5);
    lineTo(dc, 40, 5);
    // A rectangle: the pen outline, the brush inside, right and bottom excluded.
    HBRUSH old = selectBrush(dc, red);
    rectangle(dc, 50, 50, 60, 60);
    // The old brush goes back before the context is released, so that red is selected nowhere when
    // it is deleted at the end.
    selectBrush(dc, old);
    releaseDC(window, dc);
    EXPECT_EQ(getPixel(window, 10, 10), RED);
    EXPECT_EQ(getPixel(window, 19, 14), RED);
    EXPECT_EQ(getPixel(window, 20, 14), WHITE);
    EXPECT_EQ(getPixel(window, 19, 15), WHITE);
    EXPECT_EQ(getPixel(window, 30, 5), BLACK);
    EXPECT_EQ(getPixel(window, 39, 5), BLACK);
    EXPECT_EQ(getPixel(window, 40, 5), WHITE);
    EXPECT_EQ(getPixel(window, 50, 50), BLACK);
    EXPECT_EQ(getPixel(window, 59, 59), BLACK);
    EXPECT_EQ(getPixel(window, 55, 55), RED);
    EXPECT_EQ(getPixel(window, 60, 60), WHITE);
    deleteBrush(red);
}

TEST_F(PlatformTest, BitBlockTransfersFromMemoryBitmaps) {
    // A 2x2 picture: red, blue / black, white.
    const std::uint32_t pixels[] = {0xFF0000, 0x0000FF, 0x000000, 0xFFFFFF};
    // Pixels are given row by row from the top, with red in the high byte: the first word,
    // 0xFF0000, shows as RED at (5, 5), and the third, 0x000000, starts the second row at (5, 6).
    HBITMAP picture = createBitmap(2, 2, pixels);
    EXPECT_EQ(getBitmapSize(picture).cx, 2);
    HDC screen = getDC(window);
    HDC memory = createCompatibleDC(screen);
    selectBitmap(memory, picture);
    EXPECT_TRUE(bitBlt(screen, 5, 5, 2, 2, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(getPixel(window, 5, 5), RED);
    EXPECT_EQ(getPixel(window, 6, 5), BLUE);
    EXPECT_EQ(getPixel(window, 5, 6), BLACK);
    // AND with the picture: red over blue leaves black, white keeps what was there.
    EXPECT_TRUE(bitBlt(screen, 6, 5, 2, 2, memory, 0, 0, SRCAND));
    // This block starts one column further right, so the picture's red pixel meets the blue one
    // copied before: 0xFF0000 AND 0x0000FF is 0. Its white pixel lands on (7, 6), which the first
    // copy did not touch.
    EXPECT_EQ(getPixel(window, 6, 5), BLACK);
    EXPECT_EQ(getPixel(window, 7, 6), WHITE);
    // Stretching doubles each pixel.
    EXPECT_TRUE(stretchBlt(screen, 20, 20, 4, 4, memory, 0, 0, 2, 2, SRCCOPY));
    // Source column 0 fills columns 20 and 21, and source column 1 fills 22 and 23. Row 21 still
    // belongs to the picture's top row, so the colours change between x = 21 and x = 22.
    EXPECT_EQ(getPixel(window, 21, 21), RED);
    EXPECT_EQ(getPixel(window, 22, 21), BLUE);
    // The picture is still selected into the memory context, so the context has to go before the
    // bitmap.
    deleteDC(memory);
    releaseDC(window, screen);
    deleteBitmap(picture);
}

TEST_F(PlatformTest, ScrollingMovesPixelsAndInvalidatesWhatIsUncovered) {
    // The new window's first painting is finished here; otherwise its pending update area would
    // mix with the strip that the scroll uncovers.
    updateWindow(window);
    HDC dc = getDC(window);
    Rect box{0, 20, 10, 30};
    fillRect(dc, &box, stockBrush(BLACK_BRUSH));
    releaseDC(window, dc);
    // Ten pixels up: the black rows 20 to 29 move to 10 to 19, so row 15 is black and row 25 shows
    // what was white at row 35. The last ten rows of the client area are left to be repainted.
    scrollWindow(window, 0, -10);
    EXPECT_EQ(getPixel(window, 5, 15), BLACK);
    EXPECT_EQ(getPixel(window, 5, 25), WHITE);
    Rect update;
    ASSERT_TRUE(getUpdateRect(window, &update));
    Rect client;
    getClientRect(window, &client);
    EXPECT_EQ(update.top, client.bottom - 10);
    EXPECT_EQ(update.bottom, client.bottom);
}

TEST_F(PlatformTest, MenusKeepTheirItemsStates) {
    HMENU bar = createMenu();
    HMENU edit = createPopupMenu();
    appendMenu(edit, MF_STRING, 201, "&Copy\tCtrl+C");
    appendMenu(edit, MF_SEPARATOR, 0, nullptr);
    appendMenu(edit, MF_STRING | MF_GRAYED, 202, "&Paste");
    appendMenu(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(edit), "&Edit");
    EXPECT_EQ(getMenuItemCount(bar), 1);
    EXPECT_EQ(getSubMenu(bar, 0), edit);
    // The bar itself holds only the popup, so a search by command has to go down into submenus.
    // The result is the state before the call, here the grey that the item was appended with.
    EXPECT_EQ(enableMenuItem(bar, 202, MF_BYCOMMAND | MF_ENABLED), static_cast<int>(MF_GRAYED));
    EXPECT_EQ(getMenuState(bar, 202, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_TRUE(checkMenuItem(bar, 201, MF_BYCOMMAND | MF_CHECKED));
    // The check mark was set through the bar by command and is read from the popup by position,
    // which shows that both ways reach the same item.
    EXPECT_NE(getMenuState(edit, 0, MF_BYPOSITION) & MF_CHECKED, 0u);
    EXPECT_EQ(enableMenuItem(bar, 999, MF_GRAYED), -1);
    // A menu bar takes its height from the client area.
    Rect before, after;
    getClientRect(window, &before);
    ASSERT_TRUE(setMenu(window, bar));
    getClientRect(window, &after);
    EXPECT_EQ(after.bottom, before.bottom - getSystemMetrics(SM_CYMENU));
    EXPECT_EQ(getMenu(window), bar);
}

TEST_F(PlatformTest, AcceleratorsTurnKeysIntoCommands) {
    // Entries with FVIRTKEY match key presses by virtual key; the entry without it matches the
    // character message.
    const Accelerator entries[] = {{FVIRTKEY, VK_F9, 102}, {FVIRTKEY, VK_F1, 601}, {0, '?', 777}};
    HACCEL table = createAcceleratorTable(entries, 3);
    EXPECT_TRUE(translateAccelerator(window, table, {window, WM_KEYDOWN, VK_F9, 1}));
    EXPECT_TRUE(translateAccelerator(window, table, {window, WM_CHAR, '?', 1}));
    EXPECT_FALSE(translateAccelerator(window, table, {window, WM_KEYDOWN, VK_F2, 1}));
    EXPECT_FALSE(translateAccelerator(window, table, {window, WM_KEYUP, VK_F9, 1}));
    // No messages are pumped in between, so each command reached the window before
    // translateAccelerator returned.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(lowWord(received[0].wParam), 102);
    // A high word of 1 marks a command that came from an accelerator.
    EXPECT_EQ(highWord(received[0].wParam), 1);
    EXPECT_EQ(lowWord(received[1].wParam), 777);
    destroyAcceleratorTable(table);
}

TEST_F(PlatformTest, TimersArriveUntilKilled) {
    ASSERT_TRUE(setTimer(window, 5, 2));
    const auto start = std::chrono::steady_clock::now();
    while (received.size() < 3 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) waitMessage();
    ASSERT_GE(received.size(), 3u);
    EXPECT_EQ(received[0].message, static_cast<unsigned>(WM_TIMER));
    EXPECT_EQ(received[0].wParam, 5u);
    killTimer(window, 5);
    // A tick may already have been queued when the timer was killed; it is drained and forgotten,
    // so that only later ticks count as a failure. The 20 milliseconds watched next are ten
    // periods of the timer.
    pumpMessages();
    received.clear();
    const auto stop = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - stop < std::chrono::milliseconds(20)) pumpMessages();
    EXPECT_TRUE(received.empty());
}

namespace {

std::vector<std::string> droppedFiles;
// This keeps its value between drops, so a later check on it proves a new delivery only together
// with droppedFiles, which the test clears.
HWND droppedOn = nullptr;
int droppedX = -1;

LRESULT dropProc(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_DROPFILES) return defWindowProc(hwnd, message, wParam, lParam);
    auto drop = reinterpret_cast<HDROP>(wParam);
    droppedOn = hwnd;
    droppedX = lowSigned(lParam);
    // Index -1 asks for the number of files instead of a name.
    for (int i = 0; i < dragQueryFile(drop, -1, nullptr, 0); ++i) {
        char name[8];  // shorter than the names: the copy is cut, the length is whole
        // For "/tmp/one file.hs" the buffer receives "/tmp/on" and a terminator, while n is 16.
        // The second call then gets room for 17 characters, and pop_back removes the terminator
        // from the string.
        const int n = dragQueryFile(drop, i, name, sizeof name);
        std::string whole(static_cast<size_t>(n) + 1, '\0');
        dragQueryFile(drop, i, whole.data(), n + 1);
        whole.pop_back();
        EXPECT_EQ(std::string(name), whole.substr(0, 7));
        droppedFiles.push_back(whole);
    }
    EXPECT_EQ(dragQueryFile(drop, 99, nullptr, 0), 0);
    return 0;
}

}  // namespace

TEST_F(PlatformTest, DroppedFilesReachTheWindowThatAcceptsThem) {
    WindowClass wc;
    wc.proc = dropProc;
    wc.className = "DropTarget";
    // Being static, the registration runs once, even if the test is repeated in the same process.
    static bool registered = registerClass(wc);
    ASSERT_TRUE(registered);
    HWND target = createWindow("DropTarget", "drop", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr, 0);
    HWND child = createWindow("Recorder", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, target, nullptr, 0);
    const char* files[] = {"/tmp/one file.hs", "/tmp/two.lhs"};
    droppedFiles.clear();
    simulateFileDrop(target, 100, 20, files, 2);
    EXPECT_TRUE(droppedFiles.empty()) << "a window that does not accept files got a drop";
    dragAcceptFiles(target, true);
    simulateFileDrop(target, 100, 20, files, 2);
    EXPECT_EQ(droppedOn, target);
    EXPECT_EQ(droppedX, 100);
    EXPECT_EQ(droppedFiles, (std::vector<std::string>{"/tmp/one file.hs", "/tmp/two.lhs"}));
    // On a child that takes none, the drop goes to the parent that does.
    droppedFiles.clear();
    simulateFileDrop(child, 5, 5, files, 1);
    EXPECT_EQ(droppedOn, target);
    EXPECT_EQ(droppedFiles, (std::vector<std::string>{"/tmp/one file.hs"}));
    destroyWindow(target);
}

namespace {
std::vector<HWND> closing;
void noteClosing(HWND hwnd) { closing.push_back(hwnd); }
bool collect(HWND hwnd, LPARAM lParam) {
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    return true;
}
// Returning false stops the enumeration after one window, where collect returns true to see them
// all.
bool firstOnly(HWND hwnd, LPARAM lParam) {
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    return false;
}
}  // namespace

TEST_F(PlatformTest, TopLevelWindowsAreListedAndAnnouncedBeforeTheyGo) {
    // Without WS_VISIBLE the window is never shown, yet it must be listed.
    HWND hidden = createWindow("Recorder", "hidden", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr, 0);
    HWND child = createWindow("Recorder", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window, nullptr, 0);
    std::vector<HWND> all;
    enumWindows(collect, reinterpret_cast<LPARAM>(&all));
    EXPECT_NE(std::find(all.begin(), all.end(), window), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), hidden), all.end());
    EXPECT_EQ(std::find(all.begin(), all.end(), child), all.end()) << "a child is no top-level window";
    std::vector<HWND> first;
    enumWindows(firstOnly, reinterpret_cast<LPARAM>(&first));
    EXPECT_EQ(first.size(), 1u);
    EXPECT_TRUE(isWindowVisible(window));
    EXPECT_FALSE(isWindowVisible(hidden));
    closing.clear();
    setTopLevelCloseHook(noteClosing);
    destroyWindow(child);
    destroyWindow(hidden);
    // The hook is taken out before TearDown destroys the fixture's window, which is a top-level
    // window too. The child destroyed above must leave no entry, so hidden stands alone in the
    // list.
    setTopLevelCloseHook(nullptr);
    EXPECT_EQ(closing, std::vector<HWND>{hidden});
}

TEST_F(PlatformTest, AWindowIsPlacedByItsFrameAndStaysWhereItIsMoved) {
    // The window manager's frame goes where the window is put, so that its
    // caption is on the screen; moving the window where it is changes
    // nothing, so windows that refit themselves do not creep.
    pumpMessages();
    Rect frame, rect;
    ASSERT_TRUE(getFrameRect(window, &frame));
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.top, 0);
    for (const Point at : {Point{0, 0}, Point{30, 40}}) {
        moveWindow(window, at.x, at.y, 220, 160, true);
        pumpMessages();
        ASSERT_TRUE(getFrameRect(window, &frame));
        EXPECT_EQ(frame.left, at.x);
        EXPECT_EQ(frame.top, at.y);
        getWindowRect(window, &rect);
        EXPECT_EQ(rect.left, at.x);
        EXPECT_EQ(rect.top, at.y);
        // The rectangle just read is fed straight back. If reading and moving measured from
        // different corners, each round would shift the window by the width of its border.
        moveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, true);
        pumpMessages();
        ASSERT_TRUE(getFrameRect(window, &frame));
        EXPECT_EQ(frame.left, at.x);
        EXPECT_EQ(frame.top, at.y);
    }
    // The client area lies inside the frame.
    Point origin{0, 0};
    clientToScreen(window, &origin);
    // The frame still holds the values of the last round, at (30, 40). Equality is allowed because
    // a window without decorations has both corners in one place.
    EXPECT_GE(origin.x, frame.left);
    EXPECT_GE(origin.y, frame.top);
}
