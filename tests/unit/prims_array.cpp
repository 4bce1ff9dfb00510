// The immutable array primitives: building from associations, updating,
// accumulating, mapping and indexing, with the undefined elements and the
// out-of-range report.
#include "prims_array_fixture.h"

namespace {

using namespace prims_test;
using namespace storage;

class ArrayTest : public ArrayFixture {
protected:
    // The application "_out_of_bounds" (l, h) i as the program error shows it.
    static std::string outOfBounds(const char* bounds, int i) {
        std::string index = i < 0 ? "(" + std::to_string(i) + ")" : std::to_string(i);
        return "Program error: {_out_of_bounds " + std::string(bounds) + " " + index + "}";
    }
    static bool isArray(Cell a) {
        const int mark = stackPointer();
        machine::eval(a);
        bool array = isTagged(machine::resultHead, ARRAY);
        stackPointer() = mark;
        return array;
    }
    // The element cells of an evaluated array.
    static Cell cellsOf(Cell a) {
        const int mark = stackPointer();
        machine::eval(a);
        Cell cells = snd(snd(machine::resultHead));
        stackPointer() = mark;
        return cells;
    }
    Cell plus() const { return keep(prim("primPlusInt")); }
};

TEST_F(ArrayTest, AssociationsSetTheElementsInOffsetOrder) {
    Cell a = array(associations({{3, number(30)}, {1, number(10)}, {2, number(20)}}), 1, 3);
    EXPECT_EQ(value(elems(a)), "[10,20,30]");
    EXPECT_EQ(value(at(a, 1)), "10");
    EXPECT_EQ(value(at(a, 3)), "30");
    EXPECT_EQ(value(apply("primBounds", {a})), "(1,3)");
    EXPECT_EQ(value(apply("STBounds", {a})), "(1,3)");
    EXPECT_EQ(value(elems(array(associations({{0, number(1)}, {1, number(2)}, {2, number(3)}}), 0, 2))), "[1,2,3]");
    // Bounds (5, 1): no elements, and any association is out of range.
    EXPECT_EQ(value(elems(array(associations({}), 5, 1))), "[]");
    EXPECT_NE(value(array(associations({{5, number(1)}}), 5, 1)).find(outOfBounds("(5,1)", 5)), std::string::npos);
}

// A cell set twice and a cell never set are undefined; the array itself is
// fine, and only demanding such an element fails.  (A program error with f
// on ends the command, which empties the stack: what a test uses after one
// it builds again.)
TEST_F(ArrayTest, ElementsSetTwiceOrNeverAreUndefined) {
    Cell a = array(associations({{1, number(7)}, {1, number(8)}}), 1, 2);
    EXPECT_TRUE(isArray(a));
    EXPECT_EQ(caught(elems(a)), "[{fail},{fail}]");
    EXPECT_EQ(machine::failingExpression(), prims::names().undefinedArrayElement);
    // An element that is itself undefined passes on as it is.
    Cell b = array(associations({{1, at(a, 1)}, {2, number(5)}}), 1, 2);
    EXPECT_EQ(caught(elems(b)), "[{fail},5]");
    std::string shown = value(at(a, 2));
    EXPECT_NE(shown.find("Program error: {_undefined_array_element}"), std::string::npos) << shown;
}

// The report shows the bounds and the index: for an association while the
// array is built, and for a subscript whose offset falls outside it.
TEST_F(ArrayTest, OffsetsOutsideTheArrayAreReportedWithBoundsAndIndex) {
    auto oneTwoThree = [this] { return array(associations({{1, number(1)}, {2, number(2)}, {3, number(3)}}), 1, 3); };
    // With f off the failing expression is the report itself, and the
    // array is still there afterwards.
    Cell a = oneTwoThree();
    EXPECT_EQ(caught(at(a, 9)), "{fail}");
    EXPECT_EQ(spineHead(machine::failingExpression()), prims::names().outOfBounds);
    EXPECT_EQ(value(at(a, 2)), "2");
    std::string shown = value(array(associations({{1, number(1)}, {4, number(2)}}), 1, 3));
    EXPECT_NE(shown.find(outOfBounds("(1,3)", 4)), std::string::npos) << shown;
    for (int i : {0, 4, -20}) {
        shown = value(at(oneTwoThree(), i));
        EXPECT_NE(shown.find(outOfBounds("(1,3)", i)), std::string::npos) << shown;
    }
}

// Each association replaces the element x by f x v, unevaluated: the
// accumulation happens only when the element is demanded.
TEST_F(ArrayTest, AccumulationIsLazyInTheElements) {
    Cell boom = apply("error", {string("boom")});
    Cell a = apply("primAccumArray",
                   {associations({{1, number(2)}, {1, number(3)}, {2, boom}}), bounds(1, 3), number(0), plus(),
                    offsetFrom(1)});
    EXPECT_EQ(value(at(a, 1)), "5");
    EXPECT_EQ(value(at(a, 3)), "0");
    EXPECT_EQ(caught(elems(a)), "[5,{fail},0]");
    Cell old = array(associations({{1, number(1)}, {2, number(2)}, {3, number(3)}}), 1, 3);
    Cell b = apply("primAccum", {associations({{1, number(5)}, {3, number(6)}, {1, number(1)}}), old, plus(),
                                 offsetFrom(1)});
    EXPECT_EQ(value(elems(b)), "[7,2,9]");
    EXPECT_EQ(value(elems(old)), "[1,2,3]");
    std::string shown = value(apply("primAccum", {associations({{0, number(1)}}), old, plus(), offsetFrom(1)}));
    EXPECT_NE(shown.find(outOfBounds("(1,3)", 0)), std::string::npos) << shown;
}

// An update makes a new array: the old one is unchanged and no element
// cell is shared between them.
TEST_F(ArrayTest, UpdatesAndMapsLeaveTheOldArrayAlone) {
    Cell old = array(associations({{1, number(1)}, {2, number(2)}, {3, number(3)}}), 1, 3);
    Cell updated = apply("primUpdate", {associations({{2, number(99)}}), old, offsetFrom(1)});
    EXPECT_EQ(value(elems(updated)), "[1,99,3]");
    EXPECT_EQ(value(elems(old)), "[1,2,3]");
    for (Cell xs = cellsOf(updated); xs != NIL; xs = snd(xs))
        for (Cell ys = cellsOf(old); ys != NIL; ys = snd(ys)) EXPECT_NE(xs, ys);
    Cell twice = apply("primUpdate", {associations({{3, number(4)}, {3, number(5)}}), old, offsetFrom(1)});
    EXPECT_EQ(caught(elems(twice)), "[1,2,{fail}]");
    Cell mapped = apply("primAmap", {keep(prim("primNegInt")), old});
    EXPECT_EQ(value(elems(mapped)), "[-1,-2,-3]");
    EXPECT_EQ(value(apply("primBounds", {mapped})), "(1,3)");
    EXPECT_EQ(value(elems(old)), "[1,2,3]");
}

// An array larger than the heap ends the command with the collector's
// message; the next one is built as usual.
TEST_F(ArrayTest, AnArrayTooLargeForTheHeapEndsTheCommand) {
    std::string shown = value(array(associations({}), 1, 20000));
    EXPECT_NE(shown.find("Garbage collection fails to reclaim sufficient space"), std::string::npos) << shown;
    EXPECT_EQ(value(elems(array(associations({{1, number(4)}}), 1, 1))), "[4]");
}

}  // namespace
