// Static analysis on real scripts: the prelude is loaded as the loader
// loads it (parse, then checkDefinitions), then each test script on top of
// it under its own script mark.  The type checker's hooks are left out, so
// that what is tested is static analysis alone.
#include <set>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "machine/machine.h"
#include "prims/prims.h"
#include "static/analysis.h"
#include "static/typehooks.h"
#include "types/types.h"

namespace {

using namespace storage;

class StaticTest : public input_test::InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        reinstall(DEFAULT_HEAP_SIZE);
        input::control(driver::INSTALL);
        analysis::control(driver::INSTALL);
        types::control(driver::INSTALL);
        prims::control(driver::INSTALL);
        machine::control(driver::INSTALL);  // constructors with strict fields get wrappers
        analysis::setTypeHooks({});
        std::string prelude = std::string(TARN_SOURCE_HOME) + "/lib/Prelude.hs";
        driver::setCurrentFile(prelude.c_str());
        input::parseScript(prelude.c_str(), 0);
        analysis::checkDefinitions();
        driver::setCurrentFile(nullptr);
    }

    // What the analysis and the type checker hold belongs to this heap;
    // later tests install a new one.
    void TearDown() override {
        analysis::control(driver::INSTALL);
        types::control(driver::RESET);
        types::builtins() = types::Builtins{};
        InputTest::TearDown();
    }

    // Loads a script above the ones loaded so far.
    void load(const char* text) {
        addScriptMark("test.hs");
        parseScript(text);
        analysis::checkDefinitions();
    }
    std::string loadError(const char* text) {
        return messageOf([&] { load(text); });
    }

    static std::string textOfName(Cell c) {
        if (isName(c)) return textString(name(c).text);
        if (isVar(c)) return textString(textOf(c));
        return "?";
    }
    // The variables of each top-level binding group, in group order.
    static std::vector<std::set<std::string>> groups(Cell list) {
        std::vector<std::set<std::string>> result;
        for (Cell gs = list; isPair(gs); gs = snd(gs)) {
            std::set<std::string> g;
            for (Cell bs = fst(gs); isPair(bs); bs = snd(bs)) g.insert(textOfName(fst(fst(bs))));
            result.push_back(g);
        }
        return result;
    }
    static int groupOf(const std::vector<std::set<std::string>>& gs, const std::string& v) {
        for (size_t i = 0; i < gs.size(); ++i)
            if (gs[i].count(v)) return static_cast<int>(i);
        return -1;
    }
    // An instance's context as "Eq a, Show b".
    static std::string contextText(Inst in) {
        std::string s;
        for (Cell ps = inst(in).specifics; isPair(ps); ps = snd(ps)) {
            if (!s.empty()) s += ", ";
            s += std::string(textString(cclass(fst(fst(ps))).text)) + " " +
                 static_cast<char>('a' + offsetOf(snd(fst(ps))));
        }
        return s;
    }
    static Class classNamed(const char* text) {
        for (Class c = CLASS_BASE; c < classHwm(); ++c)
            if (std::string(textString(cclass(c).text)) == text) return c;
        return NIL;
    }
};

TEST_F(StaticTest, BindingGroupsComeAfterTheGroupsTheyUse) {
    load("f = g\n"
         "g = f\n"
         "h = 1\n"
         "k = h\n"
         "u = z where z = k\n"
         "p x = q where { q = r; r = x; s = q }\n");
    auto gs = groups(analysis::bindingGroups());
    int f = groupOf(gs, "f"), h = groupOf(gs, "h"), k = groupOf(gs, "k"), u = groupOf(gs, "u");
    ASSERT_GE(f, 0);
    EXPECT_EQ(f, groupOf(gs, "g"));
    EXPECT_EQ(gs[f].size(), 2u);
    EXPECT_LT(h, k);
    // A use of a top-level binding inside a where block is a dependency of
    // the enclosing binding.
    EXPECT_LT(k, u);

    // The where block of p is grouped on its own: r before q before s.
    Cell pBinding = NIL;
    for (Cell g = analysis::bindingGroups(); isPair(g); g = snd(g))
        if (textOfName(fst(fst(fst(g)))) == "p") pBinding = fst(fst(g));
    ASSERT_NE(pBinding, NIL);
    Cell rhs = snd(fst(snd(snd(pBinding))));
    ASSERT_TRUE(isTagged(rhs, LET_EXPR));
    auto local = groups(fst(snd(rhs)));
    EXPECT_LT(groupOf(local, "r"), groupOf(local, "q"));
    EXPECT_LT(groupOf(local, "q"), groupOf(local, "s"));
}

TEST_F(StaticTest, DerivedInstanceContextsAreWhatTheArgumentsNeed) {
    struct Case {
        const char* script;
        const char* cls;
        const char* context;
    };
    const Case cases[] = {
        // The recursive occurrence needs nothing beyond what a needs.
        {"data T a = L | N (T a) a (T a) deriving Show\n", "Show", "Show a"},
        {"data P a b = P a b deriving (Eq, Ord)\n", "Ord", "Ord a, Ord b"},
        // A parameter no constructor uses is left out.
        {"data Q a b = Q a deriving Eq\n", "Eq", "Eq a"},
        // Through the instances of [] and of a derived Maybe.
        {"data L a = L [a] (Maybe a) deriving Eq\n", "Eq", "Eq a"},
        {"data C = C Int Bool deriving Eq\n", "Eq", ""},
        // The declared context is kept, less what the rest implies.
        {"data (Eq a) => E a = E a deriving (Eq, Ord)\n", "Ord", "Ord a"},
        // Mutually recursive types reach their fixed point together.
        {"data A a = A (B a) | A0 deriving Show\ndata B a = B (A a) a deriving Show\n", "Show", "Show a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(messageOf([&] { load(c.script); }), "<no error>");
        Class k = classNamed(c.cls);
        ASSERT_NE(k, NIL);
        Tycon t = tyconHwm() - 1;
        Inst in = findInstance(k, t);
        ASSERT_NE(in, NIL);
        EXPECT_EQ(contextText(in), c.context);
        EXPECT_NE(inst(in).implements, NIL);
        rollBackScripts(scriptCount() - 1);
    }
}

TEST_F(StaticTest, ExportListsStandForTheirEntities) {
    load("module N (T(C1), x, Q) where\n"
         "data T = C1 | C2\n"
         "data Q = Q\n"
         "x = 1\n"
         "y = 2\n");
    Module n = currentModule();
    std::set<std::string> names, whole, alone;
    for (Cell es = module(n).exports; isPair(es); es = snd(es)) {
        Cell e = fst(es);
        if (isName(e)) {
            names.insert(textString(name(e).text));
        } else {
            std::string t = isTycon(fst(e)) ? textString(tycon(fst(e)).text) : textString(cclass(fst(e)).text);
            (snd(e) == ALL_ITEMS ? whole : alone).insert(t);
        }
    }
    // T(C1) names C1 and exports T with both constructors; Q alone is the
    // constructor Q and the type Q without it.
    EXPECT_EQ(names, (std::set<std::string>{"C1", "x", "Q"}));
    EXPECT_EQ(whole, (std::set<std::string>{"T"}));
    EXPECT_EQ(alone, (std::set<std::string>{"Q"}));

    // Hiding the type leaves its constructors, which come through T(..).
    load("module H where\nimport N hiding (T)\nz = C2\n");
    EXPECT_EQ(findTycon(internText("T")), NIL);
    EXPECT_NE(findName(internText("C2")), NIL);
    EXPECT_EQ(findName(internText("y")), NIL);
}

TEST_F(StaticTest, ExportAndImportErrors) {
    load("module N (T(..), x) where\ndata T = C1 | C2\ntype S = Int\nx = 1\n");
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"module E (nope) where\nx = 1\n", "Unknown entity \"nope\" exported from module \"E\""},
        {"module E (S(x)) where\ntype S = Int\nx = 1\n",
         "Explicit constructor list given for type synonym \"S\" in export list of module \"E\""},
        {"module E (Nope(..)) where\nx = 1\n",
         "Explicit export list given for non-class/datatype \"Nope\" in export list of module \"E\""},
        {"module E (module Z) where\nx = 1\n", "Unknown module \"Z\" exported from module \"E\""},
        {"module E where\nimport N (y)\n", "Unknown entity \"y\" imported from module \"N\""},
        {"module E where\nimport N (T(C3))\n", "Entity \"C3\" is not a constructor of type \"T\""},
        {"module E where\nimport N\nx = 2\n", "Definition of variable \"x\" clashes with import"},
        {"module E where\nimport N\ndata T = T\n", "Tycon \"T\" imported from \"N\" already defined in module \"E\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(loadError(c.script), c.message);
        rollBackScripts(scriptCount() - 1);
    }
}

}  // namespace
