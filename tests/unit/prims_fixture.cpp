/*
 * Runs a hand-built graph on the machine and turns the outcome into text the tests can compare.
 * value clears the console and calls render, which evaluates one cell and then calls itself for
 * the arguments left on the evaluation stack. A successful render puts the stack pointer back to
 * its own mark, which keeps the caller's arguments in place. The f toggle decides whether a
 * failure becomes {fail} inside the text or a jump caught in value.
 */
#include "prims_fixture.h"

#include <cstdio>

#include "test_console.h"
#include "types/types.h"

namespace prims_test {

using namespace storage;

namespace {

Name constructor(const char* text, int arity, int k) { return addConstructorName(internText(text), arity, k, NIL); }

std::string render(Cell e);

// The arguments of the last result lie on the stack, the first on top.
std::string renderArguments(int mark, int count, const char* open, const char* separator, const char* close) {
    std::string out = open;
    for (int k = 1; k <= count; ++k) {
        if (k > 1) out += separator;
        // With mark 10 and two arguments, the first is at 12 and the second at 11.
        out += render(stackAt(mark + count + 1 - k));
    }
    return out + close;
}

// With f off a failure is caught here, at the part that failed.
bool evaluate(Cell e) {
    if (driver::toggle('f')) {
        machine::eval(e);
        return true;
    }
    return machine::evalCatching(e) == NIL;
}

std::string render(Cell e) {
    const int mark = stackPointer();
    if (!evaluate(e)) return "{fail}";
    // Both are copied now because rendering an argument evaluates it and overwrites the machine's
    // result.
    Cell head = machine::resultHead;
    const int count = machine::resultArgCount;
    const types::Builtins& b = types::builtins();
    std::string out;
    char buffer[64];
    if (isInt(head)) {
        out = std::to_string(machine::resultInt);
    } else if (isFloat(head)) {
        std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(machine::resultFloat));
        out = buffer;
    } else if (isBignum(head)) {
        machine::push(head);
        out = PrimsTest::text(head);
    } else if (isChar(head)) {
        out = std::string("'") + static_cast<char>(charCode(head)) + "'";
    } else if (head == b.nameNil || head == b.nameCons) {
        // Each element is rendered, then the tail replaces both on the
        // stack, so a long list does not grow it.
        out = "[";
        // For a cons the element is at mark + 2 and the tail at mark + 1. Rendering the element
        // changes resultHead; evaluate(tail) sets it again before the loop tests it. A tail that
        // fails after the element 1 gives "[1{fail}]".
        for (bool first = true; machine::resultHead == b.nameCons; first = false) {
            if (!first) out += ",";
            out += render(stackAt(mark + 2));
            Cell tail = stackAt(mark + 1);
            stackPointer() = mark;
            if (!evaluate(tail)) {
                out += "{fail}";
                break;
            }
        }
        out += "]";
    } else if (isTuple(head)) {
        out = renderArguments(mark, count, "(", ",", ")");
    } else if (isName(head)) {
        out = textString(name(head).text);
        if (count > 0) out += renderArguments(mark, count, "(", ",", ")");
    } else {
        out = "?";
    }
    stackPointer() = mark;
    return out;
}

}  // namespace

void PrimsTest::SetUp() {
    testing_console::install();
    driver::setCurrentFile(nullptr);
    driver::setToggle('g', false);
    driver::setToggle('f', true);
    setHeapSize(MIN_HEAP_SIZE);
    driver::broadcastControl(driver::INSTALL);
    driver::broadcastControl(driver::RESET);
    setStackScan(false);
    types::Builtins& b = types::builtins();
    b.nameFalse = constructor("False", 0, 1);
    b.nameTrue = constructor("True", 0, 2);
    b.nameLT = constructor("LT", 0, 1);
    b.nameEQ = constructor("EQ", 0, 2);
    b.nameGT = constructor("GT", 0, 3);
    b.nameNothing = constructor("Nothing", 0, 1);
    b.nameJust = constructor("Just", 1, 2);
    red = constructor("Red", 0, 1);
    green = constructor("Green", 0, 2);
    blue = constructor("Blue", 0, 3);
    // The list follows the constructor numbers 1 to 3. One, alone in its type, has number 0 and no
    // table is made for it.
    Cell colours = cons(red, cons(green, cons(blue, NIL)));
    machine::makeConTable(colours);
    one = constructor("One", 0, 0);
    clearOutput();
}

void PrimsTest::TearDown() {
    driver::setToggle('f', true);
    driver::broadcastControl(driver::EXIT);
}

Name PrimsTest::prim(const char* row) {
    Name n = addName(internText(row), NIL);
    bindPrimitive(0, n, row, NIL);
    return n;
}

Cell PrimsTest::apply(Cell f, std::initializer_list<Cell> args) {
    Cell e = f;
    for (Cell a : args) e = ap(e, a);
    return keep(e);
}

Cell PrimsTest::string(const char* s) { return keep(makePair(STRING_LIT, internText(s))); }

std::string PrimsTest::value(Cell e) {
    const int mark = stackPointer();
    clearOutput();
    try {
        std::string out = render(e);
        stackPointer() = mark;
        return out;
    } catch (const driver::RecoveryJump&) {
        // RESET empties the stack, so mark means nothing any more and cells built before the call
        // have to be built again.
        driver::broadcastControl(driver::RESET);
        setStackScan(false);
        return "error:" + output();
    }
}

std::string PrimsTest::text(Cell big) {
    const int mark = stackPointer();
    machine::push(big);
    Cell s = keep(prims::bigToText(big, types::builtins().nameNil, false));
    std::string out;
    // Each list cell is ap(ap(cons, c), rest), hence the character at snd(fst(s)). Nothing is
    // evaluated here; the walk ends at nameNil, which is not an application.
    for (; isAp(s); s = snd(s)) out += static_cast<char>(charCode(snd(fst(s))));
    stackPointer() = mark;
    return out;
}

std::string PrimsTest::digits(Cell big) {
    // Zero has no digit list, so it is dealt with before fst and snd are used. Otherwise 1002
    // gives "[2,10]".
    if (big == BIG_ZERO) return "0";
    std::string out = fst(big) == BIG_NEG ? "-[" : "[";
    for (Cell ds = snd(big); ds != NIL; ds = snd(ds)) {
        if (ds != snd(big)) out += ",";
        out += std::to_string(intValue(fst(ds)));
    }
    return out + "]";
}

std::string PrimsTest::output() { return testing_console::capture().out; }
void PrimsTest::clearOutput() { testing_console::capture().out.clear(); }

}  // namespace prims_test
