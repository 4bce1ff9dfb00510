// The fixture of the array and state-thread primitive tests: on top of the
// primitive fixture, routines that stand for what the library passes to
// the primitives (offset and index functions over Int indices, const) and
// the prelude's fst and snd, which the state-thread rows build on, bound to
// routines of the test's own.  Every cell a test builds is kept on the
// evaluation stack, as in the other primitive tests.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "prims_fixture.h"

namespace prims_test {

class ArrayFixture : public PrimsTest {
protected:
    void SetUp() override;

public:
    // A Name bound to a routine of the test's own.
    static Name routine(const char* text, int arity, storage::Prim prim);

    // The offset function of Int indices for the lower bound l: i - l.
    Cell offsetFrom(int l) const { return apply(minus, {number(l)}); }
    // The two-argument index function of Int bounds: (l, h) i = i - l.
    Cell indexFunction() const { return keep(index); }
    Cell bounds(int l, int h) const { return pair(number(l), number(h)); }
    // [(i, v), ...] with Int indices.
    Cell associations(std::initializer_list<std::pair<int, Cell>> as) const;
    Cell ints(std::initializer_list<int> xs) const;
    Cell constant(Cell x) const { return apply(constName, {x}); }

    // Builders of the rows' applications.
    Cell array(Cell assocs, int l, int h) const {
        return apply("primArray", {assocs, bounds(l, h), offsetFrom(l)});
    }
    Cell elems(Cell a) const { return apply("primElems", {a}); }
    Cell at(Cell a, int i) const { return apply("primSubscript", {indexFunction(), a, number(i)}); }

    // The value of e with the f toggle off, each failing part as {fail}.
    static std::string caught(Cell e);

    Name minus = 0, index = 0, constName = 0;
};

}  // namespace prims_test
