// Option words: toggles, lettered settings, numbers and their errors.
#include <gtest/gtest.h>

#include <string>

#include "driver/driver.h"
#include "driver/internal.h"
#include "test_console.h"

namespace {

// Applies one option string; returns the error text it reported, or "".
std::string apply(const char* text) {
    // The reported text is read only on the RecoveryJump path, so a call that prints something and
    // returns normally still yields "".
    testing_console::install();
    try {
        driver::applyOptionString(text);
    } catch (const driver::RecoveryJump&) {
        return testing_console::capture().out;
    }
    return "";
}

TEST(Options, TogglesAndGroups) {
    EXPECT_EQ(apply("+st"), "");
    EXPECT_TRUE(driver::toggle('s'));
    EXPECT_TRUE(driver::toggle('t'));
    // One sign covers the letters that follow it, and spaces separate words. The toggles keep
    // their state between calls, so this undoes the "+st" above.
    EXPECT_EQ(apply("-.w -s -t"), "");
    EXPECT_FALSE(driver::toggle('.'));
    EXPECT_FALSE(driver::toggle('w'));
    EXPECT_FALSE(driver::toggle('s'));
    EXPECT_EQ(apply("+w"), "");
}

TEST(Options, Errors) {
    // Messages quote the setting as typed after its letter, suffix included. An option that is
    // accepted yields "" and so fails its row.
    struct Case {
        const char* option;
        const char* message;
    } cases[] = {
        {"+q", "ERROR: Unknown toggle `q'\n"},
        {"-h33k", "ERROR: Option setting \"33k\" is too large\n"},
        {"-h40000", "ERROR: Option setting \"40000\" is too large\n"},
        {"-h12x", "ERROR: Unwanted characters after option setting \"12x\"\n"},
        {"-hx", "ERROR: Missing integer in option setting \"x\"\n"},
        {"foo", "ERROR: Option string must begin with `+' or `-'\n"},
        {"-h10000 \"+s", "ERROR: a closing quote, '\"', was expected\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(apply(c.option), c.message) << c.option;
}

TEST(Options, HeapSizeIsClampedAndRemembered) {
    // A size that is too small is raised to 7500 without an error, while one that is too large is
    // refused. 32765 is still accepted, and either sign works.
    EXPECT_EQ(apply("-h7k"), "");
    EXPECT_EQ(driver::requestedHeapSize(), 7500);
    EXPECT_EQ(apply("+h40k"), "ERROR: Option setting \"40k\" is too large\n");
    EXPECT_EQ(apply("+h32765"), "");
    EXPECT_EQ(driver::requestedHeapSize(), 32765);
    EXPECT_EQ(apply("-h28000"), "");
}

TEST(Options, PathMergeReplacesFirstEmptyComponent) {
    driver::setOptionDefaults();
    std::string old = driver::searchPath();
    EXPECT_EQ(apply("-P;/mine"), "");
    EXPECT_EQ(driver::searchPath(), old + ";/mine");
    EXPECT_EQ(apply("-P"), "");
    EXPECT_EQ(driver::searchPath(), old + ";/mine");
    // The components are /a, empty, /b and empty. Only the first empty one takes the old path, so
    // the last stays as a trailing semicolon. A bare -P is a single empty component and changes
    // nothing.
    EXPECT_EQ(apply("-P/a;;/b;"), "");
    EXPECT_EQ(driver::searchPath(), "/a;" + old + ";/mine;/b;");
    driver::setOptionDefaults();
}

TEST(Options, PromptAndEditorValues) {
    EXPECT_EQ(apply("-p\"%s> \" -r$$"), "");
    EXPECT_STREQ(driver::promptFormat(), "%s> ");
    EXPECT_EQ(apply("-p -r"), "");  // empty values leave both unchanged
    EXPECT_STREQ(driver::promptFormat(), "%s> ");
    EXPECT_STREQ(driver::repeatString(), "$$");
    // Unlike -p and -r, an empty -E does take effect: it clears the editor command to null.
    EXPECT_EQ(apply("-E"), "");
    EXPECT_EQ(driver::editorCommand(), nullptr);
    driver::setOptionDefaults();
}

TEST(Options, SavedTextWithDefaults) {
    driver::setOptionDefaults();
    apply("-s -t +f -g -l +e -. +w -k +u +i -h28000 -p\"%s> \" -r$$");
    std::string text = driver::optionsToText();
    // Searching backwards from position 0 makes this a prefix test, which leaves the path after -P
    // unchecked. The prompt string given as $$ comes back quoted.
    EXPECT_EQ(text.rfind("-s -t +f -g -l +e -. +w -k +u +i -h28000 -p\"%s> \" -r\"$$\" -P\"", 0), 0u) << text;
}

}  // namespace
