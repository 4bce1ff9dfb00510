#include "prims_array_fixture.h"

namespace prims_test {

using namespace storage;

namespace {

// The Int an argument evaluates to.
int intArgument(int base, int n, int k) {
    machine::eval(machine::argument(base, n, k));
    return machine::resultInt;
}

// minus l i = i - l
void minusRoutine(int base) {
    int l = intArgument(base, 2, 1);
    int i = intArgument(base, 2, 2);
    machine::overwriteRedex(base, makeInt(i - l));
}

// index (l, h) i = i - l
void indexRoutine(int base) {
    machine::eval(machine::argument(base, 2, 1));
    Cell low = machine::top();  // l is on top, h below it
    machine::eval(low);
    int l = machine::resultInt;
    int i = intArgument(base, 2, 2);
    machine::overwriteRedex(base, makeInt(i - l));
}

// const x y = x
void constRoutine(int base) { machine::overwriteRedex(base, machine::argument(base, 2, 1)); }

// fst (x, y) = x and snd (x, y) = y: after eval the first component is on
// top of the stack, the second below it.
void fstRoutine(int base) {
    machine::eval(machine::argument(base, 1, 1));
    machine::overwriteRedex(base, machine::top());
}
void sndRoutine(int base) {
    machine::eval(machine::argument(base, 1, 1));
    machine::overwriteRedex(base, stackAt(stackPointer() - 1));
}

void bindRoutine(Name n, Prim prim) {
    name(n).arity = 1;
    name(n).primDef = prim;
}

}  // namespace

void ArrayFixture::SetUp() {
    PrimsTest::SetUp();
    minus = routine("minus", 2, minusRoutine);
    index = routine("index", 2, indexRoutine);
    constName = routine("const", 2, constRoutine);
    bindRoutine(prims::names().fst, fstRoutine);
    bindRoutine(prims::names().snd, sndRoutine);
}

Name ArrayFixture::routine(const char* text, int arity, Prim prim) {
    Name n = addName(internText(text), NIL);
    name(n).arity = static_cast<int16_t>(arity);
    name(n).primDef = prim;
    return n;
}

Cell ArrayFixture::associations(std::initializer_list<std::pair<int, Cell>> as) const {
    Cell xs = keep(types::builtins().nameNil);
    for (auto it = as.end(); it != as.begin();) {
        --it;
        Cell association = pair(number(it->first), it->second);
        xs = apply(types::builtins().nameCons, {association, xs});
    }
    return xs;
}

Cell ArrayFixture::ints(std::initializer_list<int> xs) const {
    Cell list = keep(types::builtins().nameNil);
    for (auto it = xs.end(); it != xs.begin();) {
        --it;
        list = apply(types::builtins().nameCons, {number(*it), list});
    }
    return list;
}

std::string ArrayFixture::caught(Cell e) {
    driver::setToggle('f', false);
    std::string shown = value(e);
    driver::setToggle('f', true);
    return shown;
}

}  // namespace prims_test
