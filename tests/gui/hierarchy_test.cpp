// The class hierarchy window, driven headless by a user's mouse: where it
// places the prelude's classes and those of a small script, the lines and
// boxes it draws, dragging a box, scrolling with the scroll bars, its size
// limits, and that there is only ever one such window.
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <string>

#include "browser_fixture.h"
#include "storage/storage.h"

using namespace platform;
using namespace gui;

namespace {

constexpr COLORREF BOX_COLOUR = rgb(0, 0, 190);

// A class under two superclasses, the first of which comes first in the
// class table, and a class that is its own superclass's only subclass.
constexpr const char* DIAMOND =
    "module Diamond where\n"
    "class Left a where\n"
    "  left :: a -> Int\n"
    "class Right a where\n"
    "  right :: a -> Int\n"
    "class (Right a, Left a) => Both a where\n"
    "  both :: a -> Int\n";

std::map<std::string, Rect> boxesByName() {
    std::map<std::string, Rect> boxes;
    for (const HierarchyBox& b : classHierarchyBoxes()) boxes[b.name] = b.box;
    return boxes;
}

int middle(const Rect& r) { return r.top + (r.bottom - r.top) / 2; }

// Whether the window's picture has the box colour within a pixel of (x, y).
bool drawnNear(HWND w, int x, int y) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (getPixel(w, x + dx, y + dy) == BOX_COLOUR) return true;
    return false;
}

HWND openHierarchy(HWND owner) {
    showClassHierarchy(owner);
    HWND w = classHierarchyWindow();
    if (w) updateWindow(w);
    return w;
}

void drag(HWND w, const Rect& from, int x, int y) {
    userMouseDown(w, from.left + 1, from.top + 1);
    userMouseMove(w, x, y);
    userMouseUp(w, x, y);
}

Size windowSize(HWND w) {
    Rect r;
    getWindowRect(w, &r);
    return {r.right - r.left, r.bottom - r.top};
}

using HierarchyTest = BrowserTest;
using EmptyHierarchyTest = EmptyTablesTest;

TEST_F(HierarchyTest, PlacesEveryPreludeClassRightOfItsSuperclassWithoutOverlap) {
    HWND w = openHierarchy(owner);
    ASSERT_NE(w, nullptr);
    const std::vector<HierarchyBox> boxes = classHierarchyBoxes();
    ASSERT_EQ(boxes.size(), static_cast<size_t>(storage::classHwm() - storage::CLASS_BASE));
    std::map<std::string, Rect> at = boxesByName();
    ASSERT_EQ(at.size(), boxes.size()) << "every class once";
    for (storage::Class c = storage::CLASS_BASE; c < storage::classHwm(); ++c) {
        const std::string name = storage::textString(storage::cclass(c).text);
        ASSERT_EQ(at.count(name), 1u) << name;
        const Rect box = at[name];
        EXPECT_GT(box.right, box.left) << name;
        EXPECT_GT(box.bottom, box.top) << name;
        storage::Cell supers = storage::cclass(c).supers;
        if (supers == storage::NIL) {
            EXPECT_EQ(box.left, 10) << name << " starts a tree";
            continue;
        }
        // In the column of one of its superclasses' subclasses, and joined
        // by a line to every superclass.
        bool inColumn = false;
        for (; storage::isPair(supers); supers = storage::snd(supers)) {
            const Rect s = at[storage::textString(storage::cclass(storage::fst(supers)).text)];
            inColumn |= box.left == s.right + 50;
            const int x0 = s.right + 4, x1 = box.left - 4, x = (x0 + x1) / 2;
            if (x0 == x1) continue;  // a vertical line, met by the boxes' own sides
            const int y = middle(s) + (middle(box) - middle(s)) * (x - x0) / (x1 - x0);
            EXPECT_TRUE(drawnNear(w, x, y)) << "the line from " << name << " to its superclass at " << x << "," << y;
        }
        EXPECT_TRUE(inColumn) << name;
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Rect& a = boxes[i].box;
        // The box drawn around the name, with its shadow.
        EXPECT_EQ(getPixel(w, a.left - 4, middle(a)), BOX_COLOUR) << boxes[i].name;
        EXPECT_EQ(getPixel(w, a.right + 4, middle(a)), BOX_COLOUR) << boxes[i].name;
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Rect& b = boxes[j].box;
            EXPECT_TRUE(a.right + 4 < b.left - 4 || b.right + 4 < a.left - 4 || a.bottom + 2 < b.top - 2 ||
                        b.bottom + 2 < a.top - 2)
                << boxes[i].name << " overlaps " << boxes[j].name;
        }
    }
}

// A line that meets a box on its way (Enum's to Integral passes Fractional)
// goes under it: inside the box, beside its name, the box is white.
TEST_F(HierarchyTest, LinesPassUnderTheBoxesOnTheirWay) {
    HWND w = openHierarchy(owner);
    ASSERT_NE(w, nullptr);
    const std::vector<HierarchyBox> boxes = classHierarchyBoxes();
    std::map<std::string, Rect> at = boxesByName();
    int crossings = 0;
    bool enumCrossesFractional = false;
    for (storage::Class c = storage::CLASS_BASE; c < storage::classHwm(); ++c) {
        const std::string name = storage::textString(storage::cclass(c).text);
        for (storage::Cell s = storage::cclass(c).supers; storage::isPair(s); s = storage::snd(s)) {
            const std::string superName = storage::textString(storage::cclass(storage::fst(s)).text);
            const Rect from = at[superName], to = at[name];
            const int x0 = from.right + 4, x1 = to.left - 4;
            if (x1 <= x0) continue;
            for (int x = x0 + 1; x < x1; ++x) {
                const int y = middle(from) + (middle(to) - middle(from)) * (x - x0) / (x1 - x0);
                for (const HierarchyBox& b : boxes) {
                    const Rect& r = b.box;
                    if (b.name == name || b.name == superName) continue;
                    // Within the box's border, clear of its name and shadow.
                    const bool inside = x > r.left - 4 && x < r.right + 3 && y > r.top - 2 && y < r.bottom + 1;
                    const bool onName = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                    if (!inside || onName) continue;
                    ++crossings;
                    enumCrossesFractional |= superName == "Enum" && name == "Integral" && b.name == "Fractional";
                    EXPECT_EQ(getPixel(w, x, y), rgb(255, 255, 255))
                        << superName << " to " << name << " is drawn over " << b.name << " at " << x << "," << y;
                }
            }
        }
    }
    EXPECT_GT(crossings, 0);
    EXPECT_TRUE(enumCrossesFractional) << "the picture no longer has the crossing this test is about";
}

TEST_F(HierarchyTest, AClassWithTwoSuperclassesSitsUnderTheFirstInTableOrder) {
    load(DIAMOND);
    HWND w = openHierarchy(owner);
    ASSERT_NE(w, nullptr);
    std::map<std::string, Rect> at = boxesByName();
    ASSERT_TRUE(at.count("Left") && at.count("Right") && at.count("Both"));
    EXPECT_EQ(at["Left"].left, 10);
    EXPECT_EQ(at["Right"].left, 10);
    EXPECT_EQ(at["Both"].left, at["Left"].right + 50);
    // Its only subclass: a parent sits level with a single child.
    EXPECT_EQ(at["Left"].top, at["Both"].top);
    // Joined to Right too: a point on the line from Right's box to Both's.
    const Rect r = at["Right"], b = at["Both"];
    const int x0 = r.right + 4, x1 = b.left - 4, x = (x0 + x1) / 2;
    EXPECT_TRUE(drawnNear(w, x, middle(r) + (middle(b) - middle(r)) * (x - x0) / (x1 - x0)));
}

TEST_F(HierarchyTest, DraggingABoxMovesItAndStopsInsideTheClientArea) {
    load(DIAMOND);
    HWND w = openHierarchy(owner);
    ASSERT_NE(w, nullptr);
    Rect client;
    getClientRect(w, &client);
    const Rect before = boxesByName()["Both"];
    const int width = before.right - before.left;
    moveWindow(w, 130, 110, 300, 250, true);
    pumpMessages();
    Rect placed;
    getWindowRect(w, &placed);
    drag(w, before, 40, 30);
    // The drop fits the window to the picture where it stands.
    Rect refitted;
    getWindowRect(w, &refitted);
    EXPECT_EQ(refitted.left, placed.left);
    EXPECT_EQ(refitted.top, placed.top);
    Rect after = boxesByName()["Both"];
    EXPECT_EQ(after.left, 40);
    EXPECT_EQ(after.top, 30);
    EXPECT_EQ(after.right - after.left, width);
    updateWindow(w);
    EXPECT_EQ(getPixel(w, after.left - 4, middle(after)), BOX_COLOUR);

    // Far beyond the edges: 5 pixels inside the left and top, 10 inside the
    // right and bottom of the client area as it was while dragging.
    drag(w, after, -500, -500);
    after = boxesByName()["Both"];
    EXPECT_EQ(after.left, 5);
    EXPECT_EQ(after.top, 5);
    getClientRect(w, &client);
    drag(w, after, 5000, 5000);
    after = boxesByName()["Both"];
    EXPECT_EQ(after.left, client.right - 10);
    EXPECT_EQ(after.top, client.bottom - 10);

    // A press outside every box drags nothing.
    const std::vector<HierarchyBox> still = classHierarchyBoxes();
    drag(w, Rect{0, 0, 1, 1}, 200, 200);
    const std::vector<HierarchyBox> now = classHierarchyBoxes();
    ASSERT_EQ(now.size(), still.size());
    for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i].box.left, still[i].box.left) << now[i].name;
    EXPECT_EQ(getCapture(), nullptr);
}

TEST_F(HierarchyTest, TheWindowStaysWithinItsLimitsAndScrollsToTheRestOfThePicture) {
    HWND w = openHierarchy(owner);
    ASSERT_NE(w, nullptr);
    Size size = windowSize(w);
    EXPECT_LE(size.cx, 600);
    EXPECT_LE(size.cy, 500);
    int bottom = 0;
    for (const HierarchyBox& b : classHierarchyBoxes()) bottom = std::max<int>(bottom, b.box.bottom);

    moveWindow(w, 20, 20, 3000, 3000, true);
    size = windowSize(w);
    EXPECT_LE(size.cx, 600);
    EXPECT_LE(size.cy, 500);
    moveWindow(w, 20, 20, 1, 1, true);
    size = windowSize(w);
    EXPECT_GE(size.cx, 50);
    EXPECT_GE(size.cy, 50);

    // Dragging in a window that small keeps the box 10 pixels inside its
    // right and bottom edges, and never less than 5 from the left and top.
    const Rect box = classHierarchyBoxes()[0].box;
    Rect client;
    getClientRect(w, &client);
    drag(w, box, 300, 300);
    EXPECT_EQ(classHierarchyBoxes()[0].box.left, std::max(5, client.right - 10));
    EXPECT_EQ(classHierarchyBoxes()[0].box.top, std::max(5, client.bottom - 10));

    // Smaller than the picture (and large enough for a thumb to drag), the
    // vertical bar reaches the whole picture; scrolling moves every box,
    // and not beyond the picture.
    moveWindow(w, 20, 20, 200, 150, true);
    int low = 0, high = 0;
    getScrollRange(w, SB_VERT, &low, &high);
    EXPECT_GE(high, bottom);
    const Rect first = classHierarchyBoxes()[0].box;
    ASSERT_TRUE(userScroll(w, SB_VERT, USER_LINE_DOWN));
    EXPECT_EQ(classHierarchyBoxes()[0].box.top, first.top - 5);
    EXPECT_EQ(getScrollPos(w, SB_VERT), 5);
    ASSERT_TRUE(userDragThumb(w, SB_VERT, high));
    EXPECT_EQ(classHierarchyBoxes()[0].box.top, first.top - high);
    ASSERT_TRUE(userDragThumb(w, SB_VERT, 0));
    EXPECT_EQ(classHierarchyBoxes()[0].box.top, first.top);
    ASSERT_TRUE(userScroll(w, SB_VERT, USER_LINE_UP));
    EXPECT_EQ(classHierarchyBoxes()[0].box.top, first.top) << "the origin goes no further than 0";
    ASSERT_TRUE(userScroll(w, SB_HORZ, USER_LINE_DOWN));
    EXPECT_EQ(classHierarchyBoxes()[0].box.left, first.left - 5);
    updateWindow(w);
}

TEST_F(HierarchyTest, OpeningAgainReplacesTheWindowWhereItWas) {
    HWND first = openHierarchy(owner);
    ASSERT_NE(first, nullptr);
    moveWindow(first, 120, 90, 200, 150, true);
    pumpMessages();
    Rect was;
    getWindowRect(first, &was);
    load(DIAMOND);
    HWND second = openHierarchy(owner);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(isWindow(first));
    Rect now;
    getWindowRect(second, &now);
    EXPECT_EQ(now.left, was.left);
    EXPECT_EQ(now.top, was.top);
    // The new picture has the classes defined since.
    EXPECT_EQ(boxesByName().count("Both"), 1u);
    destroyWindow(second);
    EXPECT_EQ(classHierarchyWindow(), nullptr);
}

TEST_F(HierarchyTest, PictureOfTheWindow) {
    load(DIAMOND);
    HWND w = openHierarchy(owner);
    ASSERT_NE(w, nullptr);
    mkdir(TARN_PICTURE_DIR, 0755);
    updateWindow(w);
    EXPECT_TRUE(saveWindowPicture(w, (std::string(TARN_PICTURE_DIR) + "/class_hierarchy.png").c_str()));
}

TEST_F(EmptyHierarchyTest, WithNoClassesTheWindowOpensEmptyAtItsMinimumSize) {
    HWND w = openHierarchy(owner);
    ASSERT_NE(w, nullptr);
    const Size size = windowSize(w);
    EXPECT_GE(size.cx, 50);
    EXPECT_GE(size.cy, 50);
    EXPECT_LE(size.cx, 120);
    EXPECT_LE(size.cy, 120);
    // Nothing to drag or scroll, and nothing breaks.
    drag(w, Rect{9, 9, 10, 10}, 20, 20);
    userScroll(w, SB_VERT, USER_LINE_DOWN);
    updateWindow(w);
    EXPECT_EQ(classHierarchyBoxes().size(), static_cast<size_t>(storage::classHwm() - storage::CLASS_BASE));
}

}  // namespace
