/*
 * Builds the small world each type checker test runs in and turns cells into text for comparison.
 * SetUp installs storage, the type checker and the machine, then enters the type constructors and
 * passes three of them to the checker's builtins. Tests add classes and instances on top, writing
 * straight into the table records. The printing helpers share the capture buffer with the tests,
 * so they put its contents back afterwards.
 */
#include "types_fixture.h"

#include "machine/machine.h"
#include "output/output.h"
#include "stack_top.h"
#include "test_console.h"

namespace types_test {

using namespace storage;

namespace {


// Room for the largest test, a type with 1024 variables and its copy.
constexpr int TEST_HEAP_SIZE = 16000;

// Nests to the right: two arrows give ap(STAR, ap(STAR, STAR)), the kind of a constructor with two
// arguments. Zero arrows give plain STAR.
Cell simpleKind(int arrows) {
    Cell k = STAR;
    for (int i = 0; i < arrows; ++i) k = ap(STAR, k);
    return k;
}

}  // namespace

std::string output() { return testing_console::capture().out; }
void clearOutput() { testing_console::capture().out.clear(); }

// The console goes in first, and the last step empties it, so a test sees none of the output
// captured during setup.
void TypesTest::SetUp() {
    testing_console::install();
    driver::setCurrentFile(nullptr);
    driver::setToggle('k', false);
    driver::setToggle('g', false);
    setHeapSize(TEST_HEAP_SIZE);
    setStackBase(testing_stack::stackTop());
    storage::control(driver::INSTALL);
    storage::control(driver::RESET);
    types::control(driver::INSTALL);
    types::control(driver::RESET);
    machine::control(driver::INSTALL);  // selectors get their code as they are typed
    setCurrentModule(addModule(internText("Prelude")));
    unit = addType("()", 0, STAR);
    list = addType("[]", 1, simpleKind(1));
    arrow = addType("->", 2, simpleKind(2));
    intT = addType("Int", 0, STAR);
    charT = addType("Char", 0, STAR);
    boolT = addType("Bool", 0, STAR);
    maybe = addType("Maybe", 1, simpleKind(1));
    either = addType("Either", 2, simpleKind(2));
    types::Builtins& b = types::builtins();
    b.typeUnit = unit;
    b.typeList = list;
    b.typeArrow = arrow;
    clearOutput();
}

void TypesTest::TearDown() {
    driver::setToggle('k', false);
    storage::control(driver::EXIT);
}

// Arity and kind are passed separately, so the caller must keep them in step, as Maybe does with 1
// and simpleKind(1).
Tycon TypesTest::addType(const char* name, int arity, Cell kind, Cell what, Cell defn) {
    return addPrimTycon(name, kind, arity, what, defn);
}

// The supers are walked backwards because cons adds at the front, which leaves the list in the
// order given. The level is one more than the highest superclass level: 1 without supers, 4 for
// supers at levels 1 and 3.
Class TypesTest::addClass(const char* text, std::initializer_list<Class> supers, int members) {
    Class c = storage::addClass(internText(text));
    ClassRecord& r = cclass(c);
    r.kind = STAR;
    int level = 0;
    Cell superList = NIL;
    for (auto s = std::rbegin(supers); s != std::rend(supers); ++s) {
        superList = cons(*s, superList);
        level = std::max<int>(level, cclass(*s).level);
    }
    r.supers = superList;
    r.numSupers = static_cast<int16_t>(supers.size());
    r.level = static_cast<int16_t>(level + 1);
    Cell memberList = NIL;
    for (int i = members; i >= 1; --i) {
        std::string m = std::string(text) + "_m" + std::to_string(i);
        Name n = addName(internText(m.c_str()), c);
        name(n).number = static_cast<int16_t>(-i);
        memberList = cons(n, memberList);
    }
    // Counting down leaves the members in ascending order, numbered from -1: for two members, _m1
    // has -1 and _m2 has -2.
    cclass(c).members = memberList;
    cclass(c).numMembers = static_cast<int16_t>(members);
    return c;
}

// Each context pair becomes a class applied to a type variable, so {eq, 0} is stored as ap(eq,
// makeOffset(0)). The instance joins the end of the class's list, keeping the order of the calls.
Inst TypesTest::addInstance(Class c, Cell head, int arity, std::initializer_list<std::pair<Class, int>> context) {
    Inst in = addInst();
    InstRecord& r = inst(in);
    r.cls = c;
    r.head = head;
    r.arity = static_cast<int16_t>(arity);
    Cell specifics = NIL;
    for (auto p = std::rbegin(context); p != std::rend(context); ++p) specifics = cons(ap(p->first, makeOffset(p->second)), specifics);
    inst(in).specifics = specifics;
    inst(in).numSpecifics = static_cast<int16_t>(context.size());
    cclass(c).instances = appendOnto(cclass(c).instances, cons(in, NIL));
    return in;
}

namespace {

template <typename F>
std::string printed(F&& print) {
    // This must be a copy, since the buffer is cleared before printing and refilled from it
    // afterwards.
    std::string before = output();
    clearOutput();
    print();
    std::string text = output();
    testing_console::capture().out = before;
    return text;
}

}  // namespace

std::string TypesTest::typeText(Cell t) { return printed([&] { output::printType(stdout, t); }); }
std::string TypesTest::kindText(Cell k) { return printed([&] { output::printKind(stdout, k); }); }
std::string TypesTest::predText(Cell p) { return printed([&] { output::printPredicate(stdout, p); }); }
std::string TypesTest::expText(Cell e) { return printed([&] { output::printExpression(stdout, e); }); }
std::string TypesTest::shown(Cell t, int base) { return typeText(types::copyGeneralised(t, base)); }

}  // namespace types_test
