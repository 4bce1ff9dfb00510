// The fixture of the primitive tests: every subsystem installed on a small
// heap with a capturing console, the prelude's Bool, Ordering and Maybe
// constructors made directly in the tables (what loading the prelude links
// for real), an enumeration Colour = Red | Green | Blue with its constructor
// table and a one-constructor type One.  Graphs are built by hand, a Name
// bound to a row applied to arguments, and evaluated by the machine.
//
// The machine-stack scan is off, as while a program runs, and the same
// tests run in tarn_stress_tests where every allocation collects: a test
// keeps each cell it builds on the evaluation stack (keep, and the
// constructors below do so).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "driver/driver.h"
#include "machine/machine.h"
#include "prims/prims.h"
#include "storage/storage.h"
#include "types/types.h"

namespace prims_test {

using storage::Cell;
using storage::Name;

class PrimsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    Name red = 0, green = 0, blue = 0, one = 0;

    static Cell keep(Cell c) {
        machine::push(c);
        return c;
    }
    // A fresh Name bound to the primitive row, as a primitive declaration
    // binds it.
    static Name prim(const char* row);
    // f applied to the arguments, kept.
    static Cell apply(Cell f, std::initializer_list<Cell> args);
    static Cell apply(const char* row, std::initializer_list<Cell> args) { return apply(prim(row), args); }
    // Values, kept.
    static Cell integer(const char* decimal) { return keep(prims::bigFromDecimalText(decimal)); }
    static Cell number(int n) { return keep(storage::makeInt(n)); }
    static Cell real(double x) { return keep(storage::makeFloat(x)); }
    static Cell string(const char* s);
    static Cell pair(Cell a, Cell b) { return apply(storage::makeTuple(2), {a, b}); }

    // Evaluates e to normal form and writes it out: Ints and Integers in
    // decimal, floats with 9 significant digits, characters in quotes,
    // lists in brackets, tuples in parentheses, constructors by name with
    // their fields in parentheses.  A part whose evaluation fails is
    // written "{fail}" when the f toggle is off; with it on, the program
    // error ends the whole run and the result is "error:" followed by what
    // was printed, after which the fixture resets as the command loop does
    // (the stack is emptied).
    static std::string value(Cell e);
    // The decimal text of an Integer through bigToText.
    static std::string text(Cell big);
    // The digits of an Integer, least significant first, e.g. "[45,23,1]",
    // with "-" in front of a negative one; "0" for zero.
    static std::string digits(Cell big);
    // Console output since the last clear.
    static std::string output();
    static void clearOutput();
};

}  // namespace prims_test
