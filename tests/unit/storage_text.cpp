// Interning, generated texts, the saved expression, fixities,
// identifier strings and the wildcard matcher.
#include <cstring>
#include <string>

#include "storage_fixture.h"

namespace {

using namespace storage;
using storage_test::failureOf;

class storageTexts : public storage_test::StorageTest {};

// The text store's hash, restated to choose colliding strings.
int hashOf(const char* s) {
    // All sums wrap to 16 bits and characters count as signed, as in the store; a difference here
    // would make the collision test meaningless. For "ea" the sum is 11 * 101 + 4 * 97 = 1499 and
    // for "al" 11 * 97 + 4 * 108 = 1499, both giving 475 modulo 512.
    int16_t h = static_cast<int16_t>(8 * static_cast<signed char>(s[0]));
    int16_t k = 3;
    for (; *s; ++s, ++k) h = static_cast<int16_t>(h + k * static_cast<signed char>(*s));
    if (h < 0) h = static_cast<int16_t>(-h);
    return h % 512;
}

TEST_F(storageTexts, InterningIsIdempotent) {
    Text map = internText("map");
    EXPECT_EQ(internText("map"), map);
    EXPECT_STREQ(textString(map), "map");
    EXPECT_NE(internText("mapM"), map);
    Text empty = internText("");
    EXPECT_FALSE(isGeneratedText(empty));
    EXPECT_STREQ(textString(empty), "");
    EXPECT_EQ(internText(""), empty);
}

TEST_F(storageTexts, GeneratedTexts) {
    // Texts from FIRST_GENERATED_VAR upwards are spelled "v" and the distance from it, negative
    // ones "d" and their magnitude. Texts stored as characters lie between the two ranges.
    EXPECT_STREQ(textString(FIRST_GENERATED_VAR + 5), "v5");
    EXPECT_STREQ(textString(-3), "d3");
    EXPECT_EQ(newVarText(), FIRST_GENERATED_VAR);
    EXPECT_EQ(newVarText(), FIRST_GENERATED_VAR + 1);
    // Dictionary texts count down from -1, while variable texts count up.
    EXPECT_EQ(newDictText(), -1);
    EXPECT_EQ(newDictText(), -2);
    EXPECT_TRUE(isGeneratedText(-1));
    EXPECT_TRUE(isGeneratedText(FIRST_GENERATED_VAR));
    EXPECT_FALSE(isGeneratedText(FIRST_GENERATED_VAR - 1));
}

TEST_F(storageTexts, HashCollisionsInEitherOrder) {
    // 11 * first + 4 * second: "ea" and "al" share a hash.
    ASSERT_EQ(hashOf("ea"), hashOf("al"));
    ASSERT_NE(hashOf("ea"), hashOf("zz"));
    Text ea = internText("ea");
    internText("zz");
    Text al = internText("al");
    EXPECT_NE(ea, al);
    EXPECT_EQ(internText("ea"), ea);
    EXPECT_EQ(internText("al"), al);
    // Emptying the store lets "al" come first this time, so each of the two has once been the
    // later entry under the shared hash.
    reinstall(MIN_HEAP_SIZE);
    al = internText("al");
    ea = internText("ea");
    EXPECT_NE(ea, al);
    EXPECT_EQ(internText("al"), al);
    EXPECT_EQ(internText("ea"), ea);
    EXPECT_STREQ(textString(ea), "ea");
}

TEST_F(storageTexts, StoreExhaustionLeavesStoreUnchanged) {
    std::string chunk(99, 'a');
    Text last = NIL;
    std::string message;
    // Runs until the first failure: failureOf reports "<no error>" for a success, and clearing
    // that keeps the loop going. The number at the end makes each string a new one, which takes
    // new space.
    for (int i = 0; message.empty(); ++i) {
        std::string s = chunk + std::to_string(i);
        // When internText fails, the assignment is not reached, so last still holds the last text
        // that fitted.
        message = failureOf([&] { last = internText(s.c_str()); });
        if (message == "<no error>") message.clear();
    }
    EXPECT_EQ(message, "ERROR: Character string storage space exhausted\n");
    // The next free byte is where it was before the failing call.
    Text next = internText("z");
    // A text is the offset of its first character, so the next one starts after the characters of
    // the last and their terminator.
    EXPECT_EQ(next, last + static_cast<int>(std::strlen(textString(last))) + 1);
    // saveText draws on the same store, where the remaining space is too small for a second copy
    // of this string.
    EXPECT_EQ(failureOf([&] { saveText(last); }), "ERROR: Character string storage space exhausted\n");
}

// The expression's names are interned after the mark, so the roll-back drops them. The saved form
// must therefore keep the characters themselves, and restoring has to intern them again.
TEST_F(storageTexts, SavedExpressionSurvivesRollBack) {
    EXPECT_EQ(restoreLastExpr(), NIL);
    int mark = addScriptMark(nullptr);
    Text fresh = internText("freshName");
    Cell e = ap(mkVar(fresh), makePair(STRING_LIT, internText("a string")));
    e = makePair(LAMBDA, makePair(cons(mkVar(internText("y")), NIL), e));
    saveLastExpr(e);
    collectGarbage();  // the saved expression is a root
    rollBackScripts(mark);
    internText("somethingElse");  // takes the offsets the dropped texts had
    Cell r = restoreLastExpr();
    ASSERT_TRUE(isTagged(r, LAMBDA));
    Cell body = snd(snd(r));
    ASSERT_TRUE(isAp(body));
    EXPECT_TRUE(isTagged(fst(body), VAR_NAME));
    EXPECT_STREQ(textString(textOf(fst(body))), "freshName");
    EXPECT_EQ(textOf(fst(body)), internText("freshName"));
    EXPECT_TRUE(isTagged(snd(body), STRING_LIT));
    EXPECT_STREQ(textString(textOf(snd(body))), "a string");
    EXPECT_STREQ(textString(textOf(fst(fst(snd(r))))), "y");
    // Restoring twice gives equal copies.
    Cell again = restoreLastExpr();
    // Each restore builds new cells, but the identifiers in them are the same interned texts.
    EXPECT_NE(again, r);
    EXPECT_EQ(textOf(fst(snd(snd(again)))), textOf(fst(body)));
}

TEST_F(storageTexts, SavingAndRestoringNeedNoStackScan) {
    Cell e = cons(mkVar(internText("a")), cons(makePair(STRING_LIT, internText("b")), cons(makeInt(20000), NIL)));
    // The evaluation stack is the root for this expression once the scan is off. The restored copy
    // goes straight into the same stack slot, before another allocation could reuse its cells.
    storage_test::push(makePair(LIST_EXPR, e));
    setStackScan(false);
    saveLastExpr(stackAt(0));
    stackAt(0) = restoreLastExpr();
    for (int i = 0; i < 2 * MIN_HEAP_SIZE; ++i) makePair(NIL, NIL);
    Cell items = snd(stackAt(0));
    ASSERT_EQ(listLength(items), 3);
    EXPECT_STREQ(textString(textOf(nth(0, items))), "a");
    EXPECT_STREQ(textString(textOf(nth(1, items))), "b");
    EXPECT_EQ(intValue(nth(2, items)), 20000);
}

TEST_F(storageTexts, DroppedTextIsInternedAfresh) {
    int mark = addScriptMark("A.hs");
    Text dropped = internText("onlyInA");
    rollBackScripts(mark);
    // Takes the offset that the dropped text had. Without it, the next interning could return the
    // old offset and the inequality below would fail.
    internText("another");
    Text again = internText("onlyInA");
    EXPECT_NE(again, dropped);
    EXPECT_STREQ(textString(again), "onlyInA");
    EXPECT_EQ(internText("onlyInA"), again);
}

TEST_F(storageTexts, Fixities) {
    Text op = internText("+++");
    Text word = internText("elem");
    // An undeclared operator made of symbols has a default fixity, an undeclared word has none.
    // The byte 0xa1 counts as a symbol, in line with isSymbolChar(161).
    EXPECT_EQ(operatorSyntax(op), DEFAULT_SYNTAX);
    EXPECT_EQ(operatorSyntax(word), NO_FIXITY);
    EXPECT_EQ(operatorSyntax(internText("\xa1x")), DEFAULT_SYNTAX);
    recordSyntax(3, op, RIGHT_ASS + 5);
    // Repeating an identical declaration is accepted; only a different fixity for the same
    // operator is an error.
    recordSyntax(4, op, RIGHT_ASS + 5);
    recordSyntax(5, word, LEFT_ASS + 4);
    // A syntax value is the sum of associativity and precedence, which syntaxAssoc and syntaxPrec
    // take apart again.
    EXPECT_EQ(operatorSyntax(op), RIGHT_ASS + 5);
    EXPECT_EQ(syntaxAssoc(operatorSyntax(word)), LEFT_ASS);
    EXPECT_EQ(syntaxPrec(operatorSyntax(word)), 4);
    EXPECT_EQ(failureOf([&] { recordSyntax(6, op, LEFT_ASS + 5); }),
              "ERROR: Attempt to redefine syntax of operator \"+++\"\n");
    EXPECT_EQ(identSyntax(makePair(VAR_SYMBOL, op)), RIGHT_ASS + 5);
    Cell qual = makePair(QUAL_NAME, makePair(mkCon(internText("M")), makePair(VAR_SYMBOL, op)));
    EXPECT_EQ(identSyntax(qual), RIGHT_ASS + 5);
    EXPECT_EQ(failureOf([&] { identSyntax(makeInt(1)); }), "INTERNAL ERROR: identSyntax\n");
    EXPECT_EQ(failureOf([&] { identSyntax(makePair(LAMBDA, NIL)); }), "INTERNAL ERROR: identSyntax 2\n");
}

TEST_F(storageTexts, FixityTableCapacity) {
    // Leaves two places free, which op0 and op1 then fill. The failing op100 must be new, as a
    // repeated declaration would be accepted, so FIXITY_CAPACITY may be at most 100.
    for (int i = 2; i < FIXITY_CAPACITY; ++i) recordSyntax(0, internText(("op" + std::to_string(i)).c_str()), NON_ASS + 1);
    recordSyntax(0, internText("op0"), NON_ASS + 1);
    recordSyntax(0, internText("op1"), NON_ASS + 1);
    EXPECT_EQ(failureOf([&] { recordSyntax(0, internText("op100"), NON_ASS + 1); }),
              "ERROR: Too many fixity declarations\n");
    // A roll-back forgets declarations made after the mark.
    reinstall(MIN_HEAP_SIZE);
    // Interned before the mark, so the text outlives the roll-back and only its declaration is
    // lost.
    Text op = internText("<+>");
    int mark = addScriptMark("B.hs");
    recordSyntax(0, op, LEFT_ASS + 2);
    rollBackScripts(mark);
    EXPECT_EQ(operatorSyntax(internText("<+>")), DEFAULT_SYNTAX);
}

TEST_F(storageTexts, IdentifierStrings) {
    Cell x = mkVar(internText("x"));
    Cell qual = makePair(QUAL_NAME, makePair(mkCon(internText("Prelude")), x));
    EXPECT_STREQ(identToStr(x), "x");
    EXPECT_STREQ(identToStr(makePair(CON_SYMBOL, internText(":+"))), ":+");
    EXPECT_STREQ(identToStr(qual), "Prelude.x");
    Cell generated = makePair(QUAL_NAME, makePair(mkCon(internText("M")), mkVar(FIRST_GENERATED_VAR + 7)));
    EXPECT_STREQ(identToStr(generated), "M.v7");
    EXPECT_EQ(failureOf([&] { identToStr(NIL); }), "INTERNAL ERROR: identToStr\n");
    EXPECT_EQ(failureOf([&] { identToStr(makePair(STRING_LIT, internText("s"))); }),
              "INTERNAL ERROR: identToStr 2\n");
}

TEST_F(storageTexts, WildcardPatterns) {
    EXPECT_TRUE(matchesPattern("m*", "map"));
    EXPECT_TRUE(matchesPattern("m*", "m"));
    EXPECT_FALSE(matchesPattern("m*", "Map"));
    EXPECT_TRUE(matchesPattern("[a-c]?", "b1"));
    EXPECT_FALSE(matchesPattern("[a-c]?", "d1"));
    EXPECT_FALSE(matchesPattern("[a-c]?", "b"));
    EXPECT_TRUE(matchesPattern("[xa-c]", "x"));
    // Between two characters the minus denotes a range and does not match itself.
    EXPECT_FALSE(matchesPattern("[a-c]", "-"));
    EXPECT_TRUE(matchesPattern("\\*", "*"));
    EXPECT_FALSE(matchesPattern("\\*", "a"));
    EXPECT_FALSE(matchesPattern("\\*", "**"));
    EXPECT_TRUE(matchesPattern("*", ""));
    EXPECT_FALSE(matchesPattern("?", ""));
    // The first b after the a is not the last character, so the matcher has to go back and let the
    // second star take "ybx".
    EXPECT_TRUE(matchesPattern("*a*b", "xxaybxb"));
    EXPECT_FALSE(matchesPattern("*a*b", "xxaybx"));
    EXPECT_TRUE(matchesPattern("", ""));
    EXPECT_FALSE(matchesPattern("", "a"));
    EXPECT_EQ(failureOf([] { matchesPattern("[abc", "a"); }), "ERROR: missing `]' in pattern\n");
    // The trailing backslash is an error even though the text is already used up at that point.
    EXPECT_EQ(failureOf([] { matchesPattern("ab\\", "ab"); }), "ERROR: extra trailing `\\' in pattern\n");
}

TEST_F(storageTexts, SymbolCharacters) {
    for (char c : std::string(":!#$%&*+./<=>?@\\^|-~")) EXPECT_TRUE(isSymbolChar(c)) << c;
    // Beyond ASCII, the codes checked as symbols are 161, 191, 215 and 247; 192 is already a
    // letter in Latin-1.
    EXPECT_TRUE(isSymbolChar(161));
    EXPECT_TRUE(isSymbolChar(191));
    EXPECT_TRUE(isSymbolChar(215));
    EXPECT_TRUE(isSymbolChar(247));
    EXPECT_FALSE(isSymbolChar(192));
    EXPECT_FALSE(isSymbolChar('a'));
    EXPECT_FALSE(isSymbolChar(0));
    EXPECT_FALSE(isSymbolChar('('));
}

}  // namespace
