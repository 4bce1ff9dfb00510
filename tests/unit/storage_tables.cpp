// Creation and capacities, scope, qualified lookup, listings,
// instances, script marks and roll-back, primitive binding.
#include <string>

#include "storage_fixture.h"

namespace {

using namespace storage;
using storage_test::failureOf;

// Each test starts with a module Prelude created and current, so whatever the test adds goes into
// Prelude's scope and lists until it switches module.
class storageTables : public storage_test::StorageTest {
protected:
    Module prelude = NIL;
    void SetUp() override {
        // The base set-up has to run before the module is added. The tests count on empty tables,
        // as when CreationEntersScope expects the first tycon at TYCON_BASE.
        StorageTest::SetUp();
        prelude = addModule(internText("Prelude"));
        setCurrentModule(prelude);
    }
    static Text text(const std::string& s) { return internText(s.c_str()); }
};

// memberOf hands back the element it found, so the result is compared with x itself instead of
// being tested for truth.
bool contains(Cell xs, Cell x) { return memberOf(x, xs) == x; }

TEST_F(storageTables, CreationEntersScope) {
    Tycon list = addTycon(text("List"));
    Name map = addName(text("map"), NIL);
    Class eq = addClass(text("Eq"));
    // The first entry of a table gets the table's base as its handle and later ones follow
    // consecutively, so handles can be predicted.
    EXPECT_EQ(list, TYCON_BASE);
    EXPECT_EQ(map, NAME_BASE);
    EXPECT_EQ(eq, CLASS_BASE);
    EXPECT_EQ(findTycon(text("List")), list);
    EXPECT_EQ(findName(text("map")), map);
    EXPECT_EQ(findClass(text("Eq")), eq);
    EXPECT_EQ(findModule(text("Prelude")), prelude);
    EXPECT_EQ(findName(text("nope")), NIL);
    EXPECT_EQ(name(map).mod, prelude);
    EXPECT_EQ(name(map).defn, NIL);
    EXPECT_TRUE(contains(module(prelude).names, map));
    EXPECT_TRUE(contains(module(prelude).tycons, list));
    EXPECT_TRUE(contains(module(prelude).classes, eq));
    Tycon bool_ = addPrimTycon("Bool", STAR, 0, DATA_TYPE, NIL);
    EXPECT_EQ(tycon(bool_).what, DATA_TYPE);
    EXPECT_EQ(findTycon(text("Bool")), bool_);
    Name just = addConstructorName(text("Just"), 1, 1, NIL);
    // Both numeric arguments are 1, yet the stored number is 3: it is shifted by two, while the
    // arity is kept as given.
    EXPECT_EQ(name(just).number, 3);
    EXPECT_EQ(name(just).arity, 1);
    EXPECT_EQ(addInst(), INSTANCE_BASE);
}

// An add to a full table has to fail without changing anything, so the high-water mark, the
// module's list and the lookups are checked after the failure.
TEST_F(storageTables, FullTableIsLeftIntact) {
    for (int i = 0; i < TYCON_CAPACITY; ++i) addTycon(text("T" + std::to_string(i)));
    // The text must be one the loop did not use, or the later lookup would find it. This holds as
    // long as TYCON_CAPACITY is at most 60.
    EXPECT_EQ(failureOf([&] { addTycon(text("T60")); }), "ERROR: Type constructor storage space exhausted\n");
    EXPECT_EQ(tyconHwm(), TYCON_BASE + TYCON_CAPACITY);
    EXPECT_EQ(listLength(module(prelude).tycons), TYCON_CAPACITY);
    EXPECT_EQ(findTycon(text("T60")), NIL);
    for (int i = 0; i < TYCON_CAPACITY; ++i) EXPECT_EQ(findTycon(text("T" + std::to_string(i))), TYCON_BASE + i);

    for (int i = 0; i < CLASS_CAPACITY; ++i) addClass(text("C" + std::to_string(i)));
    EXPECT_EQ(failureOf([&] { addClass(text("Cx")); }), "ERROR: Class storage space exhausted\n");
    // Counts from 1 because Prelude, added by SetUp, already holds one module slot.
    for (int i = 1; i < MODULE_CAPACITY; ++i) addModule(text("M" + std::to_string(i)));
    EXPECT_EQ(failureOf([&] { addModule(text("Mx")); }), "ERROR: Module storage space exhausted\n");
    for (int i = 0; i < INSTANCE_CAPACITY; ++i) addInst();
    EXPECT_EQ(failureOf([&] { addInst(); }), "ERROR: Instance storage space exhausted\n");
    EXPECT_EQ(instHwm(), INSTANCE_BASE + INSTANCE_CAPACITY);
}

TEST_F(storageTables, NameTableCapacity) {
    for (int i = 0; i < NAME_CAPACITY; ++i) addName(text("n" + std::to_string(i)), NIL);
    EXPECT_EQ(failureOf([&] { addName(text("last"), NIL); }), "ERROR: Name storage space exhausted\n");
    EXPECT_EQ(nameHwm(), NAME_BASE + NAME_CAPACITY);
    // Needs a NAME_CAPACITY of at least 1000. Names are numbered in order of creation, so n0 is at
    // NAME_BASE and n999 at NAME_BASE + 999.
    EXPECT_EQ(findName(text("n999")), NAME_BASE + 999);
    EXPECT_EQ(findName(text("last")), NIL);
}

TEST_F(storageTables, AddingToScopeKeepsExisting) {
    Module other = addModule(text("Other"));
    setCurrentModule(other);
    Name x = addName(text("x"), NIL);
    setCurrentModule(prelude);
    // The same text in another module makes a separate name. The two handles differ, which lets
    // the checks below tell which one a lookup chose.
    Name px = addName(text("x"), NIL);
    setCurrentModule(other);
    EXPECT_EQ(findName(text("x")), x);
    // Other already has an x, so that one is returned and px is not linked in; the list keeps its
    // length of 1.
    EXPECT_EQ(addNameToScope(px), x);
    EXPECT_EQ(listLength(module(other).names), 1);
    Name y = addName(text("y"), NIL);
    setCurrentModule(prelude);
    EXPECT_EQ(findName(text("y")), NIL);
    // Prelude has no y, so the name itself is entered and returned, although it was created in
    // Other.
    EXPECT_EQ(addNameToScope(y), y);
    EXPECT_EQ(findName(text("y")), y);
    setCurrentModule(other);
    setCurrentModule(prelude);  // rebuilt from the module's list
    EXPECT_EQ(findName(text("y")), y);
    EXPECT_EQ(findName(text("x")), px);
}

TEST_F(storageTables, QualifiedLookup) {
    Module m = addModule(text("M"));
    setCurrentModule(m);
    Name x = addName(text("x"), NIL);
    // Left out of the exports below, so that one lookup asks for a name that is defined in the
    // module but not visible from outside.
    Name hidden = addName(text("hidden"), NIL);
    Tycon t = addTycon(text("T"));
    Name c = addName(text("C"), t);
    tycon(t).what = DATA_TYPE;
    tycon(t).defn = cons(c, NIL);
    Class k = addClass(text("K"));
    Name member = addName(text("op"), k);
    cclass(k).members = cons(member, NIL);
    // C and op are not listed by themselves. They are reached through the ALL_ITEMS entries, which
    // lead to the constructors in the tycon's defn and to the class's members.
    module(m).exports = cons(x, cons(makePair(t, ALL_ITEMS), cons(makePair(k, ALL_ITEMS), NIL)));
    (void)hidden;

    Module main = addModule(text("Main"));
    setCurrentModule(main);
    // Only the alias is a qualifier in Main: Q.x is found, while M.x is not, even though M is the
    // module's own name.
    module(main).qualImports = cons(makePair(mkCon(text("Q")), m), NIL);
    auto qual = [&](const char* q, Cell ident) { return makePair(QUAL_NAME, makePair(mkCon(text(q)), ident)); };
    EXPECT_EQ(findQualifier(text("Q")), m);
    EXPECT_EQ(findQualifier(text("M")), NIL);
    EXPECT_EQ(findQualName(qual("Q", mkVar(text("x")))), x);
    EXPECT_EQ(findQualName(qual("Q", mkCon(text("C")))), c);
    EXPECT_EQ(findQualName(qual("Q", mkVar(text("op")))), member);
    EXPECT_EQ(findQualName(qual("Q", mkVar(text("hidden")))), NIL);
    EXPECT_EQ(findQualName(qual("M", mkVar(text("x")))), NIL);
    EXPECT_EQ(findQualTycon(qual("Q", mkCon(text("T")))), t);
    EXPECT_EQ(findQualClass(qual("Q", mkCon(text("K")))), k);
    EXPECT_EQ(findQualName(mkVar(text("x"))), NIL);  // not in Main's scope
    // The two messages separate NIL, which is no identifier cell at all, from a pair whose tag
    // does not suit.
    EXPECT_EQ(failureOf([] { findQualName(NIL); }), "INTERNAL ERROR: findQualName\n");
    EXPECT_EQ(failureOf([] { findQualName(makePair(LAMBDA, NIL)); }), "INTERNAL ERROR: findQualName2\n");
    EXPECT_EQ(failureOf([] { findQualTycon(makeInt(1)); }), "INTERNAL ERROR: findQualTycon\n");
    // A plain variable is refused here, although findQualName accepts the same kind of cell and
    // merely finds nothing.
    EXPECT_EQ(failureOf([&] { findQualTycon(mkVar(text("x"))); }), "INTERNAL ERROR: findQualTycon2\n");
    EXPECT_EQ(findModid(mkCon(text("M"))), m);
    // A string literal picks a module by its script file, a constructor by its module name. An
    // unknown file gives NIL, but a variable is an internal error even when its text is a module's
    // name.
    EXPECT_EQ(findModid(makePair(STRING_LIT, text("Prelude.hs"))), prelude);
    EXPECT_EQ(findModid(makePair(STRING_LIT, text("nowhere.hs"))), NIL);
    EXPECT_EQ(failureOf([&] { findModid(mkVar(text("M"))); }), "INTERNAL ERROR: findModid\n");
}

TEST_F(storageTables, ScriptMarksAndRollBack) {
    Name before = addName(text("before"), NIL);
    int mark = addScriptMark("/tmp/A.hs");
    EXPECT_EQ(mark, 0);
    EXPECT_EQ(scriptCount(), 1);
    Module a = addModule(text("A"));
    setCurrentModule(a);
    Name half = addName(text("halfDone"), NIL);
    addTycon(text("HalfType"));
    // What came before the first mark belongs to script 0, and what follows mark n to script n +
    // 1. So halfDone, added after mark 0, is in script 1.
    EXPECT_EQ(scriptOfName(before), 0);
    EXPECT_EQ(scriptOfName(half), 1);
    EXPECT_EQ(moduleOfScript(0), prelude);
    EXPECT_EQ(moduleOfScript(1), a);
    EXPECT_STREQ(scriptFileOfModule(a), "/tmp/A.hs");
    EXPECT_STREQ(scriptFileOfModule(prelude), "Prelude.hs");
    EXPECT_EQ(scriptIndexOfFile(text("/tmp/A.hs")), 1);
    EXPECT_EQ(scriptIndexOfFile(text("Prelude.hs")), 0);
    // An unknown file gives -1 because 0 is a valid script index.
    EXPECT_EQ(scriptIndexOfFile(text("B.hs")), -1);
    EXPECT_EQ(lastModule(), a);

    // Drops the mark itself with everything added after it, so the count returns to 0. No module
    // is current afterwards, and the lookups below need setCurrentModule first.
    rollBackScripts(mark);
    EXPECT_EQ(scriptCount(), 0);
    EXPECT_EQ(currentModule(), NIL);
    EXPECT_EQ(lastModule(), prelude);
    EXPECT_EQ(findModule(text("A")), NIL);
    setCurrentModule(prelude);
    EXPECT_EQ(findName(text("halfDone")), NIL);
    EXPECT_EQ(findName(text("before")), before);
    EXPECT_EQ(addName(text("next"), NIL), half);  // the same cell again
    EXPECT_EQ(findName(text("next")), half);
    rollBackScripts(5);  // nothing to drop
    // The name "before" took NAME_BASE and "next" the slot after it, so the mark stays at
    // NAME_BASE + 2.
    EXPECT_EQ(nameHwm(), half + 1);
}

// The name to undo sits in the list of a module that outlives the roll-back, so it has to be
// unlinked there and not just dropped from the table.
TEST_F(storageTables, CommandMarkUndoesNamesInAnExistingModule) {
    addName(text("kept"), NIL);
    int mark = addScriptMark(nullptr);
    Name temp = addName(text("temp"), NIL);
    rollBackScripts(mark);
    setCurrentModule(prelude);
    EXPECT_EQ(findName(text("temp")), NIL);
    // This must be checked before the slot is reused, since afterwards the new name puts the same
    // handle back into the list.
    EXPECT_FALSE(contains(module(prelude).names, temp));
    Name reused = addName(text("again"), NIL);
    EXPECT_EQ(reused, temp);
    setCurrentModule(NIL);
    setCurrentModule(prelude);
    EXPECT_EQ(findName(text("again")), reused);
    EXPECT_EQ(findName(text("kept")), NAME_BASE);
}

TEST_F(storageTables, TooManyScripts) {
    for (int i = 0; i < SCRIPT_MARK_CAPACITY; ++i) addScriptMark(nullptr);
    EXPECT_EQ(failureOf([] { addScriptMark("X.hs"); }), "ERROR: Too many script files in use\n");
    EXPECT_EQ(scriptCount(), SCRIPT_MARK_CAPACITY);
}

TEST_F(storageTables, Listings) {
    // Added out of order to show that listings sort. The underscore name and the generated one
    // below must not be listed.
    for (const char* s : {"mapM", "map", "Map", "_hidden", "filter"}) addName(text(s), NIL);
    addName(newVarText(), NIL);
    auto strings = [](Cell ns) {
        std::string s;
        for (; isPair(ns); ns = snd(ns)) s += std::string(textString(name(fst(ns)).text)) + " ";
        return s;
    };
    setStackScan(false);  // the listing keeps its own list in a root
    Cell ms = addNamesMatching("m*", NIL);
    // Matching is case-sensitive, so Map is left out. The order is by character code, which puts
    // Map before filter in the full listing.
    EXPECT_EQ(strings(ms), "map mapM ");
    Cell all = addNamesMatching(nullptr, NIL);
    EXPECT_EQ(strings(all), "Map filter map mapM ");
    all = addNamesMatching(nullptr, all);  // no duplicates
    EXPECT_EQ(strings(all), "Map filter map mapM ");
    addTycon(text("Maybe"));
    addTycon(text("Either"));
    EXPECT_EQ(listLength(addTyconsMatching("M*", NIL)), 1);
    EXPECT_EQ(listLength(addTyconsMatching(nullptr, NIL)), 2);
}

TEST_F(storageTables, Instances) {
    Class eq = addClass(text("Eq"));
    Class ord = addClass(text("Ord"));
    Tycon pair = addTycon(text("Pair"));
    Tycon other = addTycon(text("Other"));
    // Ord's instance gets the lower slot although Eq is the earlier class, so the enumeration
    // below can only follow the class table.
    Inst ordPair = addInst();
    inst(ordPair).cls = ord;
    inst(ordPair).head = pair;
    inst(ordPair).arity = 2;
    Inst eqPair = addInst();
    inst(eqPair).cls = eq;
    inst(eqPair).head = pair;
    // addInst is told no class, so the instances are linked by hand; the searches go through these
    // lists.
    cclass(ord).instances = cons(ordPair, NIL);
    cclass(eq).instances = cons(eqPair, NIL);
    EXPECT_EQ(findInstance(eq, pair), eqPair);
    EXPECT_EQ(findInstance(eq, other), NIL);
    EXPECT_EQ(firstInstanceFor(pair), eqPair);  // classes in table order
    EXPECT_EQ(nextInstanceFor(pair, eqPair), ordPair);
    EXPECT_EQ(nextInstanceFor(pair, ordPair), NIL);
    EXPECT_EQ(firstInstanceFor(other), NIL);
    Cell head = instanceHead(ordPair);
    // For arity 2 the head is ap(Ord, ap(ap(Pair, offset 0), offset 1)). The class is its fst, and
    // spineArg counts the arguments from the left, starting at 0.
    EXPECT_EQ(fst(head), ord);
    EXPECT_EQ(spineHead(snd(head)), pair);
    EXPECT_EQ(spineArg(0, snd(head)), makeOffset(0));
    EXPECT_EQ(spineArg(1, snd(head)), makeOffset(1));
}

TEST_F(storageTables, RollBackDropsInstancesAndTheirDictionaries) {
    Class eq = addClass(text("Eq"));
    Tycon t = addTycon(text("T"));
    Inst old = addInst();
    inst(old).cls = eq;
    inst(old).head = t;
    cclass(eq).instances = cons(old, NIL);
    Cell keptDict = makeDictionary(1);
    inst(old).dicts = cons(keptDict, NIL);

    int mark = addScriptMark("S.hs");
    Tycon u = addTycon(text("U"));
    Inst fresh = addInst();
    inst(fresh).cls = eq;
    inst(fresh).head = u;
    cclass(eq).instances = cons(fresh, cclass(eq).instances);
    Cell freshDict = makeDictionary(1);
    inst(fresh).dicts = cons(freshDict, NIL);
    // An older instance's dictionary built on the dropped one, and one
    // built on that in turn.
    Cell dependent = makeDictionary(1);
    dictSlot(dependent, 1) = freshDict;
    Cell second = makeDictionary(1);
    dictSlot(second, 1) = dependent;
    // The list is now second, dependent, keptDict. Walking it once from the front would pass
    // second before dependent is known to be lost, so the roll-back has to follow such chains to
    // their end.
    inst(old).dicts = cons(second, cons(dependent, inst(old).dicts));

    rollBackScripts(mark);
    // A dropped dictionary has its DICT_BLOCK tag overwritten with INT_VALUE, so it no longer
    // counts as a dictionary.
    EXPECT_EQ(fst(freshDict), INT_VALUE);
    EXPECT_EQ(fst(dependent), INT_VALUE);
    EXPECT_EQ(fst(second), INT_VALUE);
    EXPECT_EQ(fst(keptDict), DICT_BLOCK);
    EXPECT_EQ(listLength(inst(old).dicts), 1);
    EXPECT_EQ(fst(inst(old).dicts), keptDict);
    EXPECT_EQ(listLength(cclass(eq).instances), 1);
    EXPECT_EQ(fst(cclass(eq).instances), old);
    EXPECT_EQ(instHwm(), fresh);
    // The surviving dictionary must still be intact after a collection, with slot 0 referring to
    // the dictionary itself.
    collectGarbage();
    EXPECT_EQ(fst(keptDict), DICT_BLOCK);
    EXPECT_EQ(dictSlot(keptDict, 0), keptDict);
}

TEST_F(storageTables, SelectorPositions) {
    Name c1 = addName(text("C1"), NIL);
    Name c2 = addName(text("C2"), NIL);
    Name sel = addName(text("field"), NIL);
    // A selector's defn pairs each constructor with the position of the field in it: 2 in C1, 1 in
    // C2. A name not in the list, such as sel itself, is an internal error.
    name(sel).defn = cons(makePair(c1, makeInt(2)), cons(makePair(c2, makeInt(1)), NIL));
    EXPECT_EQ(sfunPos(sel, c1), 2);
    EXPECT_EQ(sfunPos(sel, c2), 1);
    EXPECT_EQ(failureOf([&] { sfunPos(sel, sel); }), "INTERNAL ERROR: sfunPos\n");
}

void primitiveRoutine(int) {}
void otherRoutine(int) {}
// A null name ends a table. primOne stands in both tables with different arities and routines, so
// the binding shows which table was searched first.
const PrimEntry firstTable[] = {{"primOne", 1, primitiveRoutine}, {nullptr, 0, nullptr}};
const PrimEntry secondTable[] = {{"primOne", 3, otherRoutine}, {"primTwo", 2, otherRoutine}, {nullptr, 0, nullptr}};
PrimModule firstModule = {nullptr, firstTable, nullptr};
PrimModule secondModule = {nullptr, secondTable, nullptr};

TEST_F(storageTables, PrimitiveBinding) {
    registerPrimModule(&firstModule);
    registerPrimModule(&secondModule);
    EXPECT_EQ(primModules(), &firstModule);
    // Registration appends through the next field, which is why the modules are not const and why
    // the first one stays at the head.
    EXPECT_EQ(firstModule.next, &secondModule);
    Name one = addName(text("one"), NIL);
    name(one).defn = PENDING_DEF;
    bindPrimitive(12, one, "primOne", STAR);
    EXPECT_EQ(name(one).arity, 1);
    EXPECT_EQ(name(one).primDef, primitiveRoutine);  // the first module wins
    EXPECT_EQ(name(one).line, 12);
    EXPECT_EQ(name(one).type, STAR);
    EXPECT_EQ(name(one).defn, NIL);
    Name two = addName(text("two"), NIL);
    // primTwo is missing from the first table, so the search has to go on to the second module.
    bindPrimitive(13, two, "primTwo", NIL);
    EXPECT_EQ(name(two).arity, 2);
    Name bad = addName(text("bad"), NIL);
    EXPECT_EQ(failureOf([&] { bindPrimitive(14, bad, "nope", NIL); }), "ERROR: Unknown primitive reference \"nope\"\n");
    // INSTALL forgets the registrations (the primitives register again).
    reinstall(MIN_HEAP_SIZE);
    EXPECT_EQ(primModules(), nullptr);
}

TEST_F(storageTables, TablesAreRoots) {
    Name n = addName(text("f"), NIL);
    // With the stack scan off, these cells stay alive only through the fields of the name table
    // entry.
    name(n).type = makePair(SCHEME, makePair(STAR, makeInt(20000)));
    name(n).defn = makeInt(-20000);
    setStackScan(false);
    collectGarbage();
    for (int i = 0; i < 2 * MIN_HEAP_SIZE; ++i) makePair(makeChar('z'), NIL);  // reuses all garbage
    EXPECT_EQ(fst(name(n).type), SCHEME);
    EXPECT_EQ(intValue(snd(snd(name(n).type))), 20000);
    EXPECT_EQ(intValue(name(n).defn), -20000);
    EXPECT_TRUE(contains(module(prelude).names, n));
}

}  // namespace
