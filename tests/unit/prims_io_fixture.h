// The fixture of the value-printer and I/O primitive tests: every
// subsystem installed on a small heap, the standard constructors the
// primitives answer with (Bool, Maybe, the file modes) made by hand, and
// helpers that build graphs, run printing applications and actions, and
// read back the strings they produce.
//
// Graphs are built while the collector scans the machine stack, so that
// a test may hold cells in locals; everything is evaluated with the scan
// off and the cells it needs on the evaluation stack, as a program runs.
// A cell a test uses again after an evaluation must therefore be kept on
// the evaluation stack (keep) until the test ends or a command ends.
// In tarn_stress_tests every allocation collects, so a cell the
// primitives keep anywhere but in a root is lost at once.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "driver/driver.h"
#include "machine/machine.h"
#include "prims/prims.h"
#include "storage/storage.h"
#include "test_console.h"
#include "types/types.h"

namespace io_test {

using storage::Cell;
using storage::Name;

class PrimsIOTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // ---------------------------------------------------------- building
    static Cell str(const char* text);  // a string literal
    static Cell list(std::initializer_list<Cell> elements, Cell tail = storage::NIL);
    static Cell apply(Cell f, std::initializer_list<Cell> arguments);
    static Cell integer(int n) { return storage::makeInt(n); }
    static Cell character(char c) { return storage::makeChar(c); }
    static Name nil() { return types::builtins().nameNil; }
    // Pushes c on the evaluation stack, below everything the test runs.
    static Cell keep(Cell c) {
        machine::push(c);
        return c;
    }
    // A Name bound to the primitive row of that name.
    static Name row(const char* primitive);
    // A Name bound to a routine of the test's own.
    static Name routine(const char* text, int arity, storage::Prim prim);
    // A constructor of the given arity, numbered as the k-th (from 1) of
    // a type with several.
    static Name constructor(const char* text, int arity, int k);

    // ---------------------------------------------------------- running
    // "print" 0 x [] (or "nprint"), read to its end.
    std::string show(Cell x, int precedence = 0);
    std::string showGraph(Cell x, int precedence = 0);
    // The characters of a Haskell string, evaluated to its end.
    std::string text(Cell s);
    // The action applied to the continuations Failed and Ok: the result
    // shown by "print", or "IOError: " and the error's text.
    std::string run(Cell action);
    // The value the action gave its success continuation, or NIL.
    Cell result(Cell action);
    // Runs f, which must end the command; what it printed, or "<no error>".
    template <typename F>
    std::string failure(F&& f) {
        testing_console::capture().out.clear();
        try {
            f();
        } catch (const driver::RecoveryJump&) {
            storage::setStackScan(true);
            return testing_console::capture().out;
        }
        return "<no error>";
    }
    static std::string output() { return testing_console::capture().out; }
    static void clearOutput() { testing_console::capture().out.clear(); }

    // Ends the command as the command loop does after an error.
    static void resetCommand() { driver::broadcastControl(driver::RESET); }

    static bool stress() { return storage::detail::collectOnEveryAlloc; }

    // Constructors the tests and the primitives use.
    Name falseName = storage::NIL, trueName = storage::NIL;
    Name nothingName = storage::NIL, justName = storage::NIL;
    Name readMode = storage::NIL, writeMode = storage::NIL, appendMode = storage::NIL, readWriteMode = storage::NIL;
    Name ok = storage::NIL, failed = storage::NIL;  // the test's continuations
    // A CAF that fails when evaluated: shown as {boom}.
    Name boom = storage::NIL;
};

}  // namespace io_test
