// The class, name and type-constructor browsers, driven headless by
// messages on the prelude and a small script: what their lists show, the
// pictures in front of the lines, the notes, the search fields, and the
// file and line their edit buttons give the editor.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "browser_fixture.h"
#include "driver/driver.h"
#include "driver/internal.h"
#include "gui/browser_resources.h"
#include "test_console.h"

using namespace platform;
using namespace gui;

namespace {

// Lines 1 to 19; the tests name the lines they expect.
constexpr const char* SHAPES =
    "module Shapes where\n"
    "class Shape a where\n"
    "  area :: a -> Float\n"
    "  label :: a -> String\n"
    "class Shape a => Solid a where\n"
    "  volume :: a -> Float\n"
    "data Box = Box { width :: Float, depth :: Float } deriving (Eq, Show)\n"
    "newtype Wrap a = Wrap a\n"
    "type Pair = (Box, Box)\n"
    "instance Shape Box where\n"
    "  area b = width b * depth b\n"
    "  label _ = \"box\"\n"
    "instance Solid Box where\n"
    "  volume b = area b\n"
    "scale :: Float -> Box -> Box\n"
    "scale k (Box w d) = Box (k * w) (k * d)\n"
    "(<+>) :: Box -> Box -> Box\n"
    "a <+> b = Box (width a + width b) (depth a + depth b)\n"
    "instance (Shape a, Shape b) => Shape (a, b) where { area (a, b) = area a + area b; label _ = \"pair\" }\n";

// A pixel of a line picture's tile, clear of its letter.
constexpr int TILE_X = 3, TILE_Y = 7;
COLORREF tile(const char* picture) { return resourcePixel(picture, TILE_X, TILE_Y); }

// Whether any pixel of a list line has the colour (or, with `dark`, is
// dark, as the text's smoothed strokes are).
bool lineShows(HWND dialog, int list, int row, COLORREF colour, bool dark = false) {
    HWND l = getDlgItem(dialog, list);
    updateWindow(l);
    const Rect r = BrowserTest::lineBox(dialog, list, row);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (const COLORREF p = getPixel(l, x, y);
                p == colour || (dark && redOf(p) < 100 && greenOf(p) < 100 && blueOf(p) < 100))
                return true;
    return false;
}

// The row of the line standing for a table entry.
int rowOf(HWND dialog, int list, storage::Cell object) { return BrowserTest::rowOfData(dialog, list, object); }

}  // namespace

// ---------------------------------------------------------------- the class browser

TEST_F(BrowserTest, ClassBrowserShowsEachClassWithItsInstancesMembersAndSuperclasses) {
    load(SHAPES);
    const storage::Class shape = classNamed("Shape"), solid = classNamed("Solid"), eq = classNamed("Eq");
    browse(browseClasses, {
        [&](HWND d) {
            // Every class, in table order; the first selected.
            ASSERT_EQ(count(d, ID_MAIN_LIST), storage::classHwm() - storage::CLASS_BASE);
            for (int row = 0; row < count(d, ID_MAIN_LIST); ++row)
                EXPECT_EQ(data(d, ID_MAIN_LIST, row), storage::CLASS_BASE + row);
            EXPECT_EQ(selection(d, ID_MAIN_LIST), 0);
        },
        [&](HWND d) {
            select(d, ID_MAIN_LIST, rowOf(d, ID_MAIN_LIST, solid));
            ASSERT_EQ(count(d, ID_INSTANCES), 1);
            EXPECT_EQ(selection(d, ID_INSTANCES), 0);
            ASSERT_EQ(count(d, ID_MEMBERS), 1);
            EXPECT_EQ(storage::textString(storage::name(static_cast<storage::Name>(data(d, ID_MEMBERS, 0))).text),
                      std::string("volume"));
            ASSERT_EQ(count(d, ID_SUPERCLASSES), 1);
            EXPECT_EQ(text(d, ID_SUPERCLASSES, 0), "Shape");
        },
        [&](HWND d) {
            // No superclass: one empty line.  The last member added is selected.
            select(d, ID_MAIN_LIST, rowOf(d, ID_MAIN_LIST, shape));
            ASSERT_EQ(count(d, ID_SUPERCLASSES), 1);
            EXPECT_EQ(text(d, ID_SUPERCLASSES, 0), "");
            EXPECT_EQ(count(d, ID_MEMBERS), 2);
            EXPECT_EQ(selection(d, ID_MEMBERS), 1);
            EXPECT_EQ(count(d, ID_INSTANCES), 2);
        },
        [&](HWND d) {
            // Eq's instances: sorted by their texts, each an instance of Eq.
            select(d, ID_MAIN_LIST, rowOf(d, ID_MAIN_LIST, eq));
            const int n = count(d, ID_INSTANCES);
            EXPECT_EQ(n, storage::listLength(storage::cclass(eq).instances));
            for (int row = 0; row < n; ++row)
                EXPECT_EQ(storage::inst(static_cast<storage::Inst>(data(d, ID_INSTANCES, row))).cls, eq);
            const storage::Inst box = static_cast<storage::Inst>(data(d, ID_INSTANCES, rowOf(d, ID_INSTANCES,
                storage::findInstance(eq, tyconNamed("Box")))));
            EXPECT_EQ(storage::inst(box).head, tyconNamed("Box"));
        },
    });
}

TEST_F(BrowserTest, ClassBrowserLinesCarryTheirPicturesOnTheLinesBackground) {
    load(SHAPES);
    browse(browseClasses, {[&](HWND d) {
        // Row 0 is selected and drawn in the highlight colour; row 1 is not.
        // The picture's key colour takes the line's colour; its tile keeps its own.
        const COLORREF classTile = tile(CLASS_BITMAP);
        EXPECT_EQ(linePixel(d, ID_MAIN_LIST, 0, 4 + TILE_X, TILE_Y), classTile);
        EXPECT_EQ(linePixel(d, ID_MAIN_LIST, 1, 4 + TILE_X, TILE_Y), classTile);
        EXPECT_EQ(linePixel(d, ID_MAIN_LIST, 0, 4, 0), getSysColor(COLOR_HIGHLIGHT));
        EXPECT_EQ(linePixel(d, ID_MAIN_LIST, 1, 4, 0), getSysColor(COLOR_WINDOW));
        EXPECT_EQ(linePixel(d, ID_MAIN_LIST, 1, 60, 1), getSysColor(COLOR_WINDOW));
        // The text begins 21 pixels in: some pixel there is the text's colour.
        EXPECT_TRUE(lineShows(d, ID_MAIN_LIST, 1, getSysColor(COLOR_WINDOWTEXT), true));
        EXPECT_EQ(linePixel(d, ID_MAIN_LIST, 1, 20, 7), getSysColor(COLOR_WINDOW));
        // Every line is as high as the class picture and one pixel.
        const Rect r = lineBox(d, ID_MAIN_LIST, 0);
        EXPECT_EQ(r.bottom - r.top, getBitmapSize(loadBitmap(CLASS_BITMAP)).cy + 1);
        // Members carry the member picture, instances the instance picture.
        EXPECT_EQ(linePixel(d, ID_MEMBERS, 0, 4 + TILE_X, TILE_Y), tile(MEMBER_BITMAP));
        select(d, ID_MAIN_LIST, rowOf(d, ID_MAIN_LIST, classNamed("Eq")));
        EXPECT_EQ(linePixel(d, ID_INSTANCES, 0, 4 + TILE_X, TILE_Y), tile(INSTANCE_BITMAP));
    }});
}

TEST_F(BrowserTest, ClassBrowserEditsTheClassAndTheSelectedInstanceAtTheirLines) {
    const std::string file = load(SHAPES);
    const storage::Class solid = classNamed("Solid"), eq = classNamed("Eq");
    browse(browseClasses, {
        [&](HWND d) {
            select(d, ID_MAIN_LIST, rowOf(d, ID_MAIN_LIST, solid));
            command(d, ID_EDIT_CLASS);
            command(d, ID_EDIT_INSTANCE);
            doubleClick(d, ID_MEMBERS, 0);  // the selected instance's definition
            doubleClick(d, ID_MAIN_LIST, rowOf(d, ID_MAIN_LIST, eq));
        },
        [&](HWND d) {
            // A class with no instances: the instance buttons do nothing.
            select(d, ID_MAIN_LIST, rowOf(d, ID_MAIN_LIST, classNamed("Solid")));
            sendDlgItemMessage(d, ID_INSTANCES, LB_RESETCONTENT, 0, 0);
            command(d, ID_EDIT_INSTANCE);
        },
    });
    ASSERT_EQ(edits.size(), 4u);
    EXPECT_EQ(edits[0].file, file);
    EXPECT_EQ(edits[0].line, 5);
    EXPECT_EQ(edits[1].file, file);
    EXPECT_EQ(edits[1].line, 13);
    EXPECT_EQ(edits[2].line, 13);
    EXPECT_EQ(edits[3].file, preludeFile());
    EXPECT_EQ(edits[3].line, storage::cclass(eq).line);
    EXPECT_EQ(std::string(driver::lastEditFile()), preludeFile());
    EXPECT_EQ(driver::lastEditLine(), storage::cclass(eq).line);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BrowserTest, ClassBrowserHierarchyButtonOpensTheWindowWhileTheBrowserIsOpen) {
    load(SHAPES);
    browse(browseClasses, {[&](HWND d) {
        command(d, ID_BUTTON_A);
        HWND w = classHierarchyWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(classHierarchyBoxes().size(), static_cast<size_t>(storage::classHwm() - storage::CLASS_BASE));
        // It can be worked while the modal browser runs.
        const HierarchyBox first = classHierarchyBoxes()[0];
        userMouseDown(w, first.box.left + 2, first.box.top + 2);
        userMouseMove(w, 30, 40);
        userMouseUp(w, 30, 40);
        EXPECT_EQ(classHierarchyBoxes()[0].box.left, 30);
    }});
    // The window outlives the browser that opened it.
    EXPECT_NE(classHierarchyWindow(), nullptr);
}

// ---------------------------------------------------------------- the name browser

TEST_F(BrowserTest, NameBrowserListsTheNamesAsNamesDoesInColumns) {
    load(SHAPES);
    // What ":names" lists: the name table's entries by text, without
    // generated names and those starting with '_'.
    std::vector<std::string> expected;
    for (storage::Cell ns = storage::addNamesMatching(nullptr, storage::NIL); storage::isPair(ns); ns = storage::snd(ns))
        expected.push_back(storage::textString(storage::name(storage::fst(ns)).text));
    browse(browseNames, {[&](HWND d) {
        ASSERT_EQ(count(d, ID_MAIN_LIST), static_cast<int>(expected.size()));
        for (int row = 0; row < count(d, ID_MAIN_LIST); ++row) EXPECT_EQ(text(d, ID_MAIN_LIST, row), expected[row]);
        EXPECT_NE(rowOfText(d, ID_MAIN_LIST, "scale"), -1);
        EXPECT_NE(rowOfText(d, ID_MAIN_LIST, "<+>"), -1);
        // Columns filled from the top, at least 100 pixels wide and wide
        // enough for the widest name after its picture.
        const Rect first = lineBox(d, ID_MAIN_LIST, 0), second = lineBox(d, ID_MAIN_LIST, 1);
        const int column = first.right - first.left;
        EXPECT_GE(column, 100);
        EXPECT_EQ(second.left, first.left);
        EXPECT_EQ(second.top, first.bottom);
        HWND list = getDlgItem(d, ID_MAIN_LIST);
        HDC hdc = getDC(list);
        selectFont(hdc, reinterpret_cast<HFONT>(sendMessage(list, WM_GETFONT, 0, 0)));
        std::string widest;
        int widestExtent = 0;
        for (const std::string& name : expected)
            if (const int cx = getTextExtent(hdc, name.data(), static_cast<int>(name.size())).cx; cx > widestExtent) {
                widest = name;
                widestExtent = cx;
            }
        releaseDC(list, hdc);
        EXPECT_LE(21 + widestExtent, column) << widest << " is cut";
        // The first name is selected and its notes shown.
        EXPECT_EQ(selection(d, ID_MAIN_LIST), 0);
        EXPECT_EQ(count(d, ID_NAME_NOTES), 1);
    }});
}

TEST_F(BrowserTest, NameBrowserNotesGiveTheKindTypeFileAndLine) {
    const std::string file = load(SHAPES);
    const storage::Name map = nameNamed("map");
    browse(browseNames, {[&](HWND d) {
        auto notesOf = [&](const char* name) {
            select(d, ID_MAIN_LIST, rowOfText(d, ID_MAIN_LIST, name));
            return text(d, ID_NAME_NOTES, 0);
        };
        EXPECT_EQ(notesOf("scale"), "scale :: Float -> Box -> Box   (" + file + ",16)");
        EXPECT_EQ(notesOf("<+>"), "(<+>) :: Box -> Box -> Box   (" + file + ",18)");
        EXPECT_EQ(notesOf("Box"), "Data constructor, Box :: Float -> Float -> Box   (" + file + ",7)");
        EXPECT_EQ(notesOf("width"), "Selector function, width :: Box -> Float   (" + file + ",7)");
        EXPECT_EQ(notesOf("volume"), "Class member, volume :: Solid a => a -> Float   (" + file + ",6)");
        EXPECT_EQ(notesOf("map"), "map :: (a -> b) -> [a] -> [b]   (" + preludeFile() + "," +
                                      std::to_string(storage::name(map).line) + ")");
        EXPECT_EQ(notesOf("primEqInt").rfind("Primitive, primEqInt :: Int -> Int -> Bool", 0), 0u);
        // Each kind of name has its picture.
        const int row = rowOfText(d, ID_MAIN_LIST, "primEqInt");
        EXPECT_EQ(linePixel(d, ID_MAIN_LIST, row, 4 + TILE_X, TILE_Y), tile(PRIM_BITMAP));
        select(d, ID_MAIN_LIST, 0);
        for (const auto& [name, picture] : std::vector<std::pair<const char*, const char*>>{
                 {"Box", DATACONS_BITMAP}, {"width", SELECTOR_BITMAP}, {"volume", MEMBER_BITMAP}, {"scale", NAME_BITMAP}}) {
            const int r = rowOfText(d, ID_MAIN_LIST, name);
            select(d, ID_MAIN_LIST, r);
            EXPECT_EQ(linePixel(d, ID_MAIN_LIST, r, 4 + TILE_X, TILE_Y), tile(picture)) << name;
        }
    }});
}

TEST_F(BrowserTest, NameBrowserSearchSelectsTheFirstNameWithThePrefix) {
    load(SHAPES);
    browse(browseNames, {[&](HWND d) {
        type(d, ID_NAME_SEARCH, "SCA");
        EXPECT_EQ(text(d, ID_MAIN_LIST, selection(d, ID_MAIN_LIST)), "scale");
        EXPECT_EQ(text(d, ID_NAME_NOTES, 0).rfind("scale :: ", 0), 0u);
        // A prefix that matches nothing leaves the selection where it was.
        type(d, ID_NAME_SEARCH, "scaz");
        EXPECT_EQ(text(d, ID_MAIN_LIST, selection(d, ID_MAIN_LIST)), "scale");
        // The search runs from the top: "m" finds the first name with m or M.
        type(d, ID_NAME_SEARCH, "m");
        const int row = selection(d, ID_MAIN_LIST);
        const std::string found = text(d, ID_MAIN_LIST, row);
        EXPECT_TRUE(found[0] == 'm' || found[0] == 'M');
        for (int r = 0; r < row; ++r) EXPECT_NE(std::tolower(text(d, ID_MAIN_LIST, r)[0]), 'm');
    }});
}

TEST_F(BrowserTest, NameBrowserEditsDefinitionsAndRefusesPrimitives) {
    const std::string file = load(SHAPES);
    const storage::Name map = nameNamed("map");
    browse(browseNames, {[&](HWND d) {
        doubleClick(d, ID_MAIN_LIST, rowOfText(d, ID_MAIN_LIST, "scale"));
        select(d, ID_MAIN_LIST, rowOfText(d, ID_MAIN_LIST, "map"));
        command(d, ID_BUTTON_A);
        doubleClick(d, ID_MAIN_LIST, rowOfText(d, ID_MAIN_LIST, "primEqInt"));
    }});
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0].file, file);
    EXPECT_EQ(edits[0].line, 16);
    EXPECT_EQ(edits[1].file, preludeFile());
    EXPECT_EQ(edits[1].line, storage::name(map).line);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Primitive function:\nNo definition available.");
}

// An editor that cannot be started is reported on the console, and a box
// tells the user to look there; the browser stays open and usable.
TEST_F(BrowserTest, AnEditorThatCannotBeStartedIsReportedAndTheBrowserGoesOn) {
    load(SHAPES);
    for (const char* setting : {"-E\"/nonexistent/editor %d %s\"", "-E"}) {
        driver::applyOptionString(setting);
        testing_console::install();
        browse(browseNames, {[&](HWND d) {
            doubleClick(d, ID_MAIN_LIST, rowOfText(d, ID_MAIN_LIST, "scale"));
            EXPECT_NE(count(d, ID_MAIN_LIST), 0);
        }});
        EXPECT_TRUE(edits.empty());
        EXPECT_EQ(boxes, std::vector<std::string>{"The editor could not be started:\nthe console window says why."});
        EXPECT_NE(testing_console::capture().out.find("ERROR"), std::string::npos) << setting;
        boxes.clear();
    }
}

// ---------------------------------------------------------------- the type-constructor browser

TEST_F(BrowserTest, TyconBrowserNotesShowTheDefinitionConstructorsSelectorsAndInstances) {
    const std::string file = load(SHAPES);
    auto notes = [&](HWND d, const char* tycon) {
        select(d, ID_MAIN_LIST, rowOfText(d, ID_MAIN_LIST, tycon));
        std::vector<std::string> lines;
        for (int row = 0; row < count(d, ID_TYCON_NOTES); ++row) lines.push_back(text(d, ID_TYCON_NOTES, row));
        return lines;
    };
    browse(browseTycons, {
        [&](HWND d) {
            // Sorted by text; the first selected with its notes.
            for (int row = 1; row < count(d, ID_MAIN_LIST); ++row)
                EXPECT_LT(std::strcmp(text(d, ID_MAIN_LIST, row - 1).c_str(), text(d, ID_MAIN_LIST, row).c_str()), 0);
            EXPECT_EQ(selection(d, ID_MAIN_LIST), 0);
            EXPECT_GE(count(d, ID_TYCON_NOTES), 2);
        },
        [&](HWND d) {
            EXPECT_EQ(notes(d, "Box"), (std::vector<std::string>{
                "Datatype constructor:", "data Box = ...", "Box :: Float -> Float -> Box", "width :: Box -> Float",
                "depth :: Box -> Float", "instance Eval Box", "instance Eq Box", "instance Show Box",
                "instance Shape Box", "instance Solid Box"}));
            EXPECT_EQ(notes(d, "Wrap"), (std::vector<std::string>{"Newtype constructor:", "newtype Wrap a = ...",
                                                                   "Wrap :: a -> Wrap a",
                                                                   "instance Eval a => Eval (Wrap a)"}));
            EXPECT_EQ(notes(d, "Pair"), (std::vector<std::string>{"Type synonym:", "type Pair = (Box,Box)"}));
            const std::vector<std::string> maybe = notes(d, "Maybe");
            ASSERT_GE(maybe.size(), 4u);
            EXPECT_EQ(maybe[1], "data Maybe a = ...");
            EXPECT_NE(std::find(maybe.begin(), maybe.end(), "instance Eq a => Eq (Maybe a)"), maybe.end());
        },
        [&](HWND d) {
            // With the k toggle the header gives the kind.
            driver::setToggle('k', true);
            EXPECT_EQ(notes(d, "Wrap")[0], "Newtype constructor with kind * -> *:");
            driver::setToggle('k', false);
        },
        [&](HWND d) {
            // Constructor and selector lines are indented with their pictures;
            // the others are plain text from 4 pixels in.
            notes(d, "Box");
            sendDlgItemMessage(d, ID_TYCON_NOTES, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            EXPECT_EQ(linePixel(d, ID_TYCON_NOTES, 2, 19 + TILE_X, TILE_Y), tile(DATACONS_BITMAP));
            EXPECT_EQ(linePixel(d, ID_TYCON_NOTES, 3, 19 + TILE_X, TILE_Y), tile(SELECTOR_BITMAP));
            for (int row : {0, 1, 5, 6}) {
                EXPECT_FALSE(lineShows(d, ID_TYCON_NOTES, row, tile(DATACONS_BITMAP))) << row;
                EXPECT_FALSE(lineShows(d, ID_TYCON_NOTES, row, tile(SELECTOR_BITMAP))) << row;
                EXPECT_EQ(linePixel(d, ID_TYCON_NOTES, row, 2, 7), getSysColor(COLOR_WINDOW)) << row;
                EXPECT_TRUE(lineShows(d, ID_TYCON_NOTES, row, getSysColor(COLOR_WINDOWTEXT), true)) << row;
            }
            // The list's own pictures: data types, newtypes, synonyms.
            for (const auto& [tycon, picture] : std::vector<std::pair<const char*, const char*>>{
                     {"Box", TYPECONS_BITMAP}, {"Wrap", NEWTYPE_BITMAP}, {"Pair", TYPESIN_BITMAP}}) {
                const int row = rowOfText(d, ID_MAIN_LIST, tycon);
                EXPECT_EQ(linePixel(d, ID_MAIN_LIST, row, 4 + TILE_X, TILE_Y), tile(picture)) << tycon;
            }
        },
    });
    (void)file;
}

TEST_F(BrowserTest, TyconBrowserEditsDefinitionsAndRefusesBuiltInTypes) {
    const std::string file = load(SHAPES);
    browse(browseTycons, {[&](HWND d) {
        doubleClick(d, ID_MAIN_LIST, rowOfText(d, ID_MAIN_LIST, "Box"));
        select(d, ID_MAIN_LIST, rowOfText(d, ID_MAIN_LIST, "Pair"));
        command(d, ID_BUTTON_A);
        doubleClick(d, ID_MAIN_LIST, rowOfText(d, ID_MAIN_LIST, "->"));
        type(d, ID_TYCON_SEARCH, "[");
        command(d, ID_BUTTON_A);
    }});
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0].file, file);
    EXPECT_EQ(edits[0].line, 7);
    EXPECT_EQ(edits[1].line, 9);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Primitive type:\nNo definition available.",
                                               "Primitive type:\nNo definition available."}));
}

// ---------------------------------------------------------------- nothing loaded, and the pictures

TEST_F(EmptyTablesTest, BrowsersOpenOnEmptyTablesAndTheirButtonsDoNothingHarmful) {
    browse(browseClasses, {[&](HWND d) {
        EXPECT_EQ(count(d, ID_MAIN_LIST), 0);
        EXPECT_EQ(count(d, ID_INSTANCES), 0);
        EXPECT_EQ(count(d, ID_MEMBERS), 0);
        for (int id : {ID_EDIT_CLASS, ID_EDIT_INSTANCE}) command(d, id);
        userDoubleClick(getDlgItem(d, ID_MAIN_LIST), 10, 10);  // in the empty list
        updateWindow(d);
    }});
    browse(browseNames, {[&](HWND d) {
        EXPECT_EQ(count(d, ID_NAME_NOTES), count(d, ID_MAIN_LIST) > 0 ? 1 : 0);
        type(d, ID_NAME_SEARCH, "x");
        command(d, ID_BUTTON_A);
        updateWindow(d);
    }});
    browse(browseTycons, {[&](HWND d) {
        type(d, ID_TYCON_SEARCH, "zz");
        command(d, ID_BUTTON_A);
        updateWindow(d);
    }});
    EXPECT_TRUE(edits.empty());
}

// Pictures of each browser open, for a person to look at (in the build
// tree's "pictures" directory).
TEST_F(BrowserTest, PicturesOfEachBrowser) {
    load(SHAPES);
    mkdir(TARN_PICTURE_DIR, 0755);
    // Each browser's own picture shows where control 6000 lies.
    auto save = [](const char* name, const char* picture) {
        return [name, picture](HWND d) {
            updateWindow(d);
            EXPECT_TRUE(saveWindowPicture(d, (std::string(TARN_PICTURE_DIR) + "/" + name).c_str()));
            Rect marker;
            getWindowRect(getDlgItem(d, ID_PICTURE), &marker);
            Point at{marker.left, marker.top};
            screenToClient(d, &at);
            for (Point p : {Point{0, 0}, Point{16, 16}, Point{31, 31}})
                EXPECT_EQ(getPixel(d, at.x + p.x, at.y + p.y), resourcePixel(picture, p.x, p.y)) << name;
        };
    };
    browse(browseClasses, {[&](HWND d) { select(d, ID_MAIN_LIST, rowOf(d, ID_MAIN_LIST, classNamed("Ord"))); },
                           save("browse_classes.png", CLASSES_DIALOG_BITMAP)});
    browse(browseNames, {[&](HWND d) { type(d, ID_NAME_SEARCH, "scale"); },
                         save("browse_names.png", NAMES_DIALOG_BITMAP)});
    browse(browseTycons, {[&](HWND d) { select(d, ID_MAIN_LIST, rowOfText(d, ID_MAIN_LIST, "Box")); },
                          save("browse_tycons.png", TYCONS_DIALOG_BITMAP)});
}
