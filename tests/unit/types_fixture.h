// The fixture of the type checker and printer tests: storage and the type
// checker installed on a small heap, a capturing console, a prelude module
// with the few standard type constructors the tests build types from, and
// helpers that make classes and instances directly in the tables (what
// static analysis will do for real scripts).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "driver/driver.h"
#include "storage/storage.h"
#include "types/types.h"

namespace types_test {

using storage::Cell;

// What the console received since the last clear.
std::string output();
void clearOutput();

// Runs f, which must end in the error jump; returns what it printed, or
// "<no error>" when it returned normally.
template <typename F>
std::string failureOf(F&& f) {
    clearOutput();
    try {
        f();
    } catch (const driver::RecoveryJump&) {
        return output();
    }
    return "<no error>";
}

class TypesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Standard constructors made by the fixture.
    storage::Tycon unit = 0, list = 0, arrow = 0, intT = 0, charT = 0, boolT = 0, maybe = 0, either = 0;

    storage::Tycon addType(const char* name, int arity, Cell kind, Cell what = storage::DATA_TYPE, Cell defn = storage::NIL);
    // A class whose members are fresh names; supers in superclass order.
    storage::Class addClass(const char* name, std::initializer_list<storage::Class> supers, int members = 0);
    // An instance of c for head applied to `arity` variables, with the
    // context given as (class, variable number) pairs and no builder.
    storage::Inst addInstance(storage::Class c, Cell head, int arity,
                              std::initializer_list<std::pair<storage::Class, int>> context = {});

    Cell arr(Cell a, Cell b) const { return fn2(arrow, a, b); }
    Cell listOf(Cell a) const { return storage::ap(list, a); }
    static Cell fn2(Cell f, Cell a, Cell b) { return storage::ap(storage::ap(f, a), b); }
    static Cell var(int n) { return storage::makeOffset(n); }
    // Makes c a root of every collection (the evaluation stack), for a cell
    // that a test reads after allocating and that nothing else holds: the
    // scan of the machine stack cannot be relied on to see every local.
    static Cell keep(Cell c) {
        storage::stackAt(++storage::stackPointer()) = c;
        return c;
    }
    static Cell kindArrow(Cell a, Cell b) { return storage::ap(a, b); }
    // What the printers make of a type, a kind or an expression.
    static std::string typeText(Cell t);
    static std::string kindText(Cell k);
    static std::string predText(Cell p);
    static std::string expText(Cell e);
    // A type read at a base, copied out of the substitution and printed.
    static std::string shown(Cell t, int base);
};

}  // namespace types_test
