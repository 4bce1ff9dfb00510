// The value printer on hand-built graphs: numbers and precedence, lists
// and strings, tuples and sections, infix constructors, the braces of
// values without a source form, failing parts with the f toggle off, and
// the program-error report with the toggle on and off.
#include <vector>

#include "prims_io_fixture.h"

namespace {

using namespace storage;
using io_test::PrimsIOTest;

// Adds four binary constructors that differ in associativity and precedence, so that the tests can
// see when the printer puts brackets around an operand.
class PrintTest : public PrimsIOTest {
protected:
    void SetUp() override {
        PrimsIOTest::SetUp();
        plus = constructor(":+:", 2, 1);
        // Associativity and precedence go in as one sum, here left-associative at 6. The entry is
        // made for the operator's text, not for the constructor cell.
        recordSyntax(0, internText(":+:"), LEFT_ASS + 6);
        power = constructor(":^", 2, 2);
        recordSyntax(0, internText(":^"), RIGHT_ASS + 8);
        plain = constructor(":=", 2, 3);  // no fixity declaration: infix 9
        named = constructor("Op", 2, 4);
        recordSyntax(0, internText("Op"), NON_ASS + 4);
    }
    Name plus = NIL, power = NIL, plain = NIL, named = NIL;
};

// Unlike a table of argument makers, this one holds finished text: the show calls run while the
// table is being built, before any comparison. Whatever they depend on, such as a toggle, must
// therefore be set before the table.
struct Case {
    const char* what;
    std::string expected;
    std::string actual;
};

void expectAll(const std::vector<Case>& cases) {
    // A mismatch does not stop the loop, so one run reports all wrong rows, each under its label.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST_F(PrintTest, NumbersCharactersAndPrecedence) {
    // The second argument of show is the precedence of the surrounding context. A negative number
    // counts as an expression of precedence 6, so -5 stands bare at 6 and gets brackets at 7. A
    // constructor argument binds tighter still, hence Just (-5).
    expectAll({
        {"negative Int at the top", "-5", show(integer(-5))},
        {"negative Int at 7", "(-5)", show(integer(-5), 7)},
        {"negative Int at 6", "-5", show(integer(-5), 6)},
        {"boxed Int", "-20000", show(integer(-20000))},
        {"constructor argument", "Just (-5)", show(ap(justName, integer(-5)))},
        {"nested constructor argument", "Just (Just 3)", show(ap(justName, ap(justName, integer(3))))},
        {"float", "1.5", show(makeFloat(1.5))},
        {"integral float", "2.0", show(makeFloat(2))},
        {"negative float at 11", "(-0.25)", show(makeFloat(-0.25), 11)},
        {"Integer", "-123", show(prims::bigFromInt(-123))},
        {"negative Integer at 7", "(-123)", show(prims::bigFromInt(-123), 7)},
        {"Integer zero", "0", show(BIG_ZERO)},
        {"long Integer", "123456789012345678901234567890",
         show(prims::bigFromDecimalText("123456789012345678901234567890"))},
        {"character", "'x'", show(character('x'))},
        {"quote character", "'\\''", show(character('\''))},
        {"newline character", "'\\n'", show(character('\n'))},
        {"unit", "()", show(types::builtins().nameUnit)},
    });
}

TEST_F(PrintTest, ListsAndStrings) {
    // Characters print as one quoted string whether they come from str or from separate cons
    // cells. Which quote is escaped depends on the setting: the double quote inside a string, the
    // single quote inside a character.
    expectAll({
        {"list", "[1, 2, 3]", show(list({integer(1), integer(2), integer(3)}))},
        {"empty list", "[]", show(nil())},
        {"list of negatives", "[-1, -2]", show(list({integer(-1), integer(-2)}))},
        {"string", "\"ab\"", show(str("ab"))},
        {"string of cons cells", "\"hi\"", show(list({character('h'), character('i')}))},
        {"escapes", "\"a\\nb\\\"c\\\\\"", show(list({character('a'), character('\n'), character('b'),
                                                   character('"'), character('c'), character('\\')}))},
        {"single quote in a string", "\"'\"", show(str("'"))},
        {"an empty string is an empty list", "[\"a\", [], \"bc\"]", show(list({str("a"), str(""), str("bc")}))},
        {"list in a constructor", "Just [1]", show(ap(justName, list({integer(1)})))},
    });
}

TEST_F(PrintTest, TuplesAndSections) {
    // The bare constructor is shared by several rows and applied to none, one or both components.
    // Missing components leave their commas standing, as in (1,,) for a triple given one.
    // Components are printed at the lowest precedence, so negatives need no brackets there.
    Cell pair = makeTuple(2);
    expectAll({
        {"pair", "(1,2)", show(apply(pair, {integer(1), integer(2)}))},
        {"pair of negatives", "(-1,-2)", show(apply(pair, {integer(-1), integer(-2)}))},
        {"pair constructor applied to one", "(1,)", show(ap(pair, integer(1)))},
        {"pair constructor alone", "(,)", show(pair)},
        {"triple constructor applied to one", "(1,,)", show(ap(makeTuple(3), integer(1)))},
        {"triple", "('a',\"b\",[])", show(apply(makeTuple(3), {character('a'), str("b"), nil()}))},
        {"tuple in a constructor", "Just (1,2)", show(ap(justName, apply(pair, {integer(1), integer(2)})))},
    });
}

TEST_F(PrintTest, InfixConstructors) {
    // An operand on the associative side is printed at the operator's own precedence, the other at
    // one more. For :+: at 6 the left operand is printed at 6 and the right at 7, so a nested :+:
    // gets brackets only on the right, and -1 :+: (-2) comes out the same way.
    Cell one = integer(1), two = integer(2), three = integer(3);
    expectAll({
        {"infixl 6", "1 :+: 2", show(apply(plus, {one, two}))},
        {"as an argument", "Just (1 :+: 2)", show(ap(justName, apply(plus, {one, two})))},
        {"left operand of a left-associative operator", "1 :+: 2 :+: 3",
         show(apply(plus, {apply(plus, {one, two}), three}))},
        {"right operand of a left-associative operator", "1 :+: (2 :+: 3)",
         show(apply(plus, {one, apply(plus, {two, three})}))},
        {"right-associative", "1 :^ 2 :^ 3", show(apply(power, {one, apply(power, {two, three})}))},
        {"lower precedence inside higher", "(1 :+: 2) :^ 3", show(apply(power, {apply(plus, {one, two}), three}))},
        {"negative operand", "(-1) :^ 2", show(apply(power, {integer(-1), two}))},
        {"negative operand of +", "-1 :+: (-2)", show(apply(plus, {integer(-1), integer(-2)}))},
        {"no fixity declared", "1 := 2", show(apply(plain, {one, two}))},
        {"no fixity declared, nested", "(1 := 2) := 3", show(apply(plain, {apply(plain, {one, two}), three}))},
        {"backquoted", "1 `Op` 2", show(apply(named, {one, two}))},
        {"left section", "(1 :+:)", show(ap(plus, one))},
        {"operator alone", "(:+:)", show(plus)},
        {"cons section", "(1 :)", show(ap(types::builtins().nameCons, one))},
    });
}

TEST_F(PrintTest, ValuesWithoutSourceForm) {
    Class eq = addClass(internText("Eq"));
    Tycon maybe = addTycon(internText("Maybe"));
    // The instance is filled in by hand with just a class and a head, the two parts its printed
    // form Eq-Maybe is made of.
    Inst forMaybe = addInst();
    inst(forMaybe).cls = eq;
    inst(forMaybe).head = maybe;
    Inst forPairs = addInst();
    inst(forPairs).cls = eq;
    inst(forPairs).head = makeTuple(3);
    // The braces name the kind of value and leave out its contents: the mutable variable holds 1,
    // which does not appear, and the array cell has NIL where its contents would be.
    expectAll({
        {"handle", "{handle}", show(handle(1).cell)},
        {"array", "{array}", show(makePair(ARRAY, NIL))},
        {"mutable variable", "{mutable variable}", show(makePair(MUT_VAR, integer(1)))},
        {"dictionary", "{dict}", show(makeDictionary(1))},
        {"instance", "Eq-Maybe", show(forMaybe)},
        {"tuple instance", "Eq-(,,)", show(forPairs)},
        {"in a list", "[{handle}]", show(list({handle(0).cell}))},
    });
}

// Graphs printed without evaluation: functions and their arguments as
// they stand, member implementations by what they belong to.
TEST_F(PrintTest, UnevaluatedGraphs) {
    // The routines have no code behind them, since showGraph prints without evaluating. They must
    // not be passed to anything that would run them with all their arguments.
    Name f = routine("f", 2, nullptr);
    Name g = routine("g", 1, nullptr);
    Name op = routine("+++", 2, nullptr);
    recordSyntax(0, internText("+++"), RIGHT_ASS + 5);
    Class eq = addClass(internText("Eq"));
    // The second argument of addName says what a name belongs to, here the class. The names below
    // use the other forms: a pair of instance and member, a pair of class and member, and the
    // enclosing function.
    Name equals = addName(internText("=="), eq);
    Tycon maybe = addTycon(internText("Maybe"));
    Inst forMaybe = addInst();
    inst(forMaybe).cls = eq;
    inst(forMaybe).head = maybe;
    Name instanceMember = addName(newVarText(), makePair(forMaybe, equals));
    Name classDefault = addName(newVarText(), makePair(eq, equals));
    // A local name prints after its owner's name, joined by an underscore. The last row of the
    // table goes one level deeper: the owner is an instance member, so the whole chain
    // Eq_Maybe_==_go appears.
    Name local = addName(internText("go"), f);
    // An operator takes only its first two arguments infix; a third turns that part into a
    // bracketed function, (1 +++ 2) 3. The pair of rows on 'a' followed by 1 shows where the two
    // printers differ: the graph printer writes the number plainly, the evaluating one puts it in
    // braces because it is no character.
    expectAll({
        {"function application", "f 1 (g 2)", showGraph(apply(f, {integer(1), ap(g, integer(2))}))},
        {"as an argument", "Just (g 1)", showGraph(ap(justName, ap(g, integer(1))))},
        {"partial application", "f 1", showGraph(ap(f, integer(1)))},
        {"operator function", "1 +++ 2 +++ 3", showGraph(apply(op, {integer(1), apply(op, {integer(2), integer(3)})}))},
        {"operator with three arguments", "(1 +++ 2) 3", showGraph(apply(op, {integer(1), integer(2), integer(3)}))},
        {"operator with three arguments, as an argument", "Just ((1 +++ 2) 3)",
         showGraph(ap(justName, apply(op, {integer(1), integer(2), integer(3)})))},
        {"operator alone", "(+++)", showGraph(op)},
        {"string literal", "g \"ab\"", showGraph(ap(g, str("ab")))},
        {"list with a function tail", "[1] ++ g 2", showGraph(list({integer(1)}, ap(g, integer(2))))},
        {"string with a function tail", "\"a\" ++ g 2", showGraph(list({character('a')}, ap(g, integer(2))))},
        {"string going on as a list", "\"a\" ++ [1]", showGraph(list({character('a'), integer(1)}))},
        {"the same evaluated", "\"a\" ++ [{1}]", show(list({character('a'), integer(1)}))},
        {"instance member", "Eq_Maybe_== 1", showGraph(ap(instanceMember, integer(1)))},
        {"class default", "Eq_==", showGraph(classDefault)},
        {"local definition", "f_go", showGraph(local)},
        {"local of a member", "Eq_Maybe_==_go", showGraph(addName(internText("go"), instanceMember))},
    });
}

// With the f toggle off a failing part shows in braces and printing goes on.
TEST_F(PrintTest, FailingPartsShowInBracesWithTheToggleOff) {
    // This must come before the table, whose show calls evaluate the failing parts as it is built.
    // With the toggle on, the first of them would end the command instead.
    driver::setToggle('f', false);
    Cell one = integer(1);
    // Failure in the tail and failure in an element print differently: a tail follows ++ in
    // braces, an element keeps its place in the list. A string that meets a failing element is
    // closed and goes on as a bracketed list, so the later 'b' appears as a character.
    expectAll({
        {"the whole value", "{boom}", show(boom)},
        {"a list element", "[1, {boom}, 3]", show(list({one, boom, integer(3)}))},
        {"the first element", "[{boom}, 1]", show(list({boom, one}))},
        {"a list tail", "[1] ++ {boom}", show(list({one}, boom))},
        {"a string tail", "\"ab\" ++ {boom}", show(list({character('a'), character('b')}, boom))},
        {"a string character", "\"a\" ++ [{boom}, 'b']", show(list({character('a'), boom, character('b')}))},
        {"a constructor field", "Just {boom}", show(ap(justName, boom))},
        {"a tuple component", "(1,{boom})", show(apply(makeTuple(2), {one, boom}))},
        {"an unevaluated failure", "{f boom}", show(ap(routine("f", 1, [](int b) { machine::failEvaluation(b); }), boom))},
    });
}

// An infinite list streams: reading a prefix of the output needs only a
// prefix of the list.
TEST_F(PrintTest, InfiniteListsPrintIncrementally) {
    Cell ones = list({integer(1)});
    // Pointing the tail of the single cons cell back at the cell makes an endless list of ones in
    // constant space.
    snd(ones) = ones;
    Cell s = apply(prims::names().print, {integer(0), ones, nil()});
    // This is the index the following push will fill. The loop keeps the rest of the output there
    // and returns the stack to this height after each character.
    const int slot = stackPointer() + 1;
    machine::push(s);
    // While the scan is off, the unread output has to be held by the machine stack, which the slot
    // does; the local s still names the start of the output.
    setStackScan(false);
    std::string prefix;
    for (int i = 0; i < 3000; ++i) {
        // Evaluating the output to a cons cell leaves its parts on the stack above the slot: the
        // tail at slot + 1 and the head on top, which the next line evaluates to a character.
        machine::eval(stackAt(slot));
        machine::eval(stackAt(stackPointer()));
        prefix += static_cast<char>(charCode(machine::resultHead));
        // The tail must be copied down before the stack pointer drops, because the slot above it
        // is then free to be overwritten by the next evaluation.
        stackAt(slot) = stackAt(slot + 1);
        stackPointer() = slot;
    }
    setStackScan(true);
    EXPECT_EQ(prefix.substr(0, 10), "[1, 1, 1, ");
    EXPECT_EQ(prefix.size(), 3000u);
}

TEST_F(PrintTest, NumberPrintersPrependToTheirContinuation) {
    // The arguments are precedence, number and the text that follows. At 7 a negative number gets
    // brackets, and the continuation comes after the closing one. The Float and Double rows get
    // integer cells here as well, which is why no decimal point is expected.
    for (const char* row : {"primShowsInt", "primShowsInteger", "primShowsFloat", "primShowsDouble"}) {
        // The loop variable hides the fixture's method of the same name, so the call needs the
        // class in front.
        Name shows = PrimsIOTest::row(row);
        EXPECT_EQ(text(apply(shows, {integer(7), integer(-3), str("!")})), "(-3)!") << row;
        EXPECT_EQ(text(apply(shows, {integer(0), integer(42), str("")})), "42") << row;
    }
    Name shows = row("primShowsFloat");
    EXPECT_EQ(text(apply(shows, {integer(0), makeFloat(1e20), nil()})), "1.0e+20");
}

// ---------------------------------------------------------------- program errors

TEST_F(PrintTest, ProgramErrorReports) {
    Name error = prims::names().error;
    // The reports must read the same under both settings, since the caller of reportProgramError
    // has already decided to report.
    for (bool terminate : {true, false}) {
        driver::setToggle('f', terminate);
        SCOPED_TRACE(terminate ? "f on" : "f off");
        EXPECT_EQ(failure([&] { prims::reportProgramError("Program", ap(error, str("boom"))); }),
                  "\nProgram error: boom\n");
        EXPECT_EQ(failure([&] { prims::reportProgramError("Program execution", ap(error, str("x"))); }),
                  "\nProgram execution error: x\n");
        // An expression that is not a call of error has no message to print, so the expression
        // itself appears in braces.
        EXPECT_EQ(failure([&] { prims::reportProgramError("Program", ap(justName, integer(-1))); }),
                  "\nProgram error: {Just (-1)}\n");
        // A message that itself fails shows the failure in place and ends.
        Cell message = list({character('a')}, boom);
        EXPECT_EQ(failure([&] { prims::reportProgramError("Program", ap(error, message)); }),
                  "\nProgram error: a{boom}\n");
        // Showing a{boom} with f on means the message was printed as if f were off, so the setting
        // must be restored afterwards for the rest of the command.
        EXPECT_EQ(driver::toggle('f'), terminate) << "the toggle is put back";
    }
}

// With f on, evaluating a failing expression reports it at once.
TEST_F(PrintTest, FirstFailureEndsTheCommandWithTheToggleOn) {
    // The report stands alone: the text of the elements before the failing one, here the 1, is not
    // part of it. In the next check the characters 'o' and 'k' are left out in the same way.
    EXPECT_EQ(failure([&] { show(list({integer(1), boom})); }), "\nProgram error: {boom}\n");
    EXPECT_EQ(failure([&] { text(list({character('o'), character('k')}, ap(prims::names().error, str("bad")))); }),
              "\nProgram error: bad\n");
    resetCommand();
    EXPECT_EQ(show(integer(1)), "1") << "the accumulator and the stack are usable after RESET";
}

}  // namespace
