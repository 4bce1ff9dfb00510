/*
 * Prepares a small machine for each test and moves values between C++ and the evaluator. Graphs
 * are built from names and applications, then pushed and evaluated by result or run, which apply
 * an action to failed and ok and tell the outcome from the head that comes back. show and text
 * turn values into C++ strings. These runners share the evaluation stack: each notes its slot,
 * switches the stack scan off while evaluating, and restores both on a normal return.
 */
#include "prims_io_fixture.h"

#include "stack_top.h"

namespace io_test {

using namespace storage;

void PrimsIOTest::SetUp() {
    testing_console::install();
    driver::setCurrentFile(nullptr);
    driver::setToggle('g', false);
    driver::setToggle('f', true);
    setHeapSize(MIN_HEAP_SIZE);
    // The heap size and stack base are set before INSTALL is broadcast, and RESET follows it.
    setStackBase(testing_stack::stackTop());
    driver::broadcastControl(driver::INSTALL);
    driver::broadcastControl(driver::RESET);
    setStackScan(true);

    types::Builtins& b = types::builtins();
    b.nameFalse = falseName = constructor("False", 0, 1);
    b.nameTrue = trueName = constructor("True", 0, 2);
    b.nameNothing = nothingName = constructor("Nothing", 0, 1);
    b.nameJust = justName = constructor("Just", 1, 2);
    readMode = constructor("ReadMode", 0, 1);
    writeMode = constructor("WriteMode", 0, 2);
    appendMode = constructor("AppendMode", 0, 3);
    readWriteMode = constructor("ReadWriteMode", 0, 4);
    failed = constructor("Failed", 1, 1);
    ok = constructor("Ok", 1, 2);
    boom = routine("boom", 0, [](int base) { machine::failEvaluation(base); });
    // The prelude's own declaration binds `error`.
    bindPrimitive(0, prims::names().error, "error", NIL);
}

void PrimsIOTest::TearDown() {
    driver::broadcastControl(driver::EXIT);
    driver::setToggle('f', true);
    // A test that left an evaluation by a jump may have skipped the call that turns the scan on
    // again.
    setStackScan(true);
}

Cell PrimsIOTest::str(const char* text) { return makePair(STRING_LIT, internText(text)); }

Cell PrimsIOTest::list(std::initializer_list<Cell> elements, Cell tail) {
    Cell xs = tail == NIL ? Cell{nil()} : tail;
    // Works from the back so that each cell can point to its finished tail: list({a, b}, boom)
    // makes b : boom, then a : (b : boom).
    for (auto it = elements.end(); it != elements.begin();) {
        --it;
        xs = ap(ap(types::builtins().nameCons, *it), xs);
    }
    return xs;
}

Cell PrimsIOTest::apply(Cell f, std::initializer_list<Cell> arguments) {
    for (Cell x : arguments) f = ap(f, x);
    return f;
}

Name PrimsIOTest::row(const char* primitive) {
    Name n = addName(internText(primitive), NIL);
    bindPrimitive(0, n, primitive, NIL);
    return n;
}

Name PrimsIOTest::routine(const char* text, int arity, Prim prim) {
    Name n = addName(internText(text), NIL);
    name(n).arity = static_cast<int16_t>(arity);
    name(n).primDef = prim;
    return n;
}

Name PrimsIOTest::constructor(const char* text, int arity, int k) {
    return addConstructorName(internText(text), arity, k, NIL);
}

std::string PrimsIOTest::show(Cell x, int precedence) {
    return text(apply(prims::names().print, {integer(precedence), x, nil()}));
}

std::string PrimsIOTest::showGraph(Cell x, int precedence) {
    return text(apply(prims::names().nprint, {integer(precedence), x, nil()}));
}

std::string PrimsIOTest::text(Cell s) {
    const Name cons = types::builtins().nameCons;
    const int slot = stackPointer() + 1;
    machine::push(s);
    setStackScan(false);
    std::string result;
    for (;;) {
        // A cons leaves its tail at slot + 1 and its element at slot + 2. The head is checked
        // before the element is evaluated, since that overwrites resultHead. Moving the tail into
        // slot drops the cell just read, so a long string is not retained.
        machine::eval(stackAt(slot));
        if (machine::resultHead != cons) break;
        machine::eval(stackAt(slot + 2));
        result += static_cast<char>(charCode(machine::resultHead));
        stackAt(slot) = stackAt(slot + 1);
        stackPointer() = slot;
    }
    stackPointer() = slot - 1;
    setStackScan(true);
    return result;
}

Cell PrimsIOTest::result(Cell action) {
    const int slot = stackPointer() + 1;
    machine::push(apply(action, {failed, ok}));
    setStackScan(false);
    machine::eval(stackAt(slot));
    // The one argument of Ok is on top of the stack. Resetting the pointer unroots it, so a caller
    // who needs it later must keep it.
    Cell value = machine::resultHead == ok ? stackAt(stackPointer()) : Cell{NIL};
    stackPointer() = slot - 1;
    setStackScan(true);
    return value;
}

std::string PrimsIOTest::run(Cell action) {
    const int slot = stackPointer() + 1;
    machine::push(apply(action, {failed, ok}));
    setStackScan(false);
    machine::eval(stackAt(slot));
    // The head is saved because show and text evaluate again and overwrite it. The result moves
    // down to slot, where it stays rooted while they run above it.
    Cell head = machine::resultHead;
    Cell result = stackAt(stackPointer());
    stackAt(slot) = result;
    stackPointer() = slot;
    setStackScan(true);
    std::string shown;
    if (head == ok)
        shown = show(result);
    else if (head == failed)
        shown = "IOError: " + text(ap(row("primShowIOError"), result));
    else
        shown = "<not a continuation>";
    stackPointer() = slot - 1;
    return shown;
}

}  // namespace io_test
