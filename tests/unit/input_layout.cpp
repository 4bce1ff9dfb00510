// The layout rule (implicit blocks after where/let/of/do and at the top of
// a script, closing by indentation and by the parser's error rule) and
// literate scripts (bird tracks, code blocks, and their errors).
#include <string>
#include <vector>

#include "input_fixture.h"

namespace {

using input_test::InputTest;
using Tokens = std::vector<std::string>;

TEST_F(InputTest, ImplicitBlocksFromIndentation) {
    // One-line where: the block opens at y and is closed at end of input.
    EXPECT_EQ(tokens("f x = y where y = x"),
              (Tokens{"varid f", "varid x", "=", "varid y", "where", "{", "varid y", "=", "varid x", "}"}));
    // A line at the block's column starts a new item, one to its left
    // closes every block it is left of.
    EXPECT_EQ(tokens("f = g\n  where\n    a = 1\n    b = 2\nh = 3"),
              (Tokens{"varid f", "=", "varid g", "where", "{", "varid a", "=", "numlit 1", ";", "varid b", "=",
                      "numlit 2", "}", "varid h", "=", "numlit 3"}));
    // Explicit braces produce no layout tokens, and a '}' is consumed.
    EXPECT_EQ(tokens("do { x\n; y }"), (Tokens{"do", "{", "varid x", ";", "varid y", "}"}));
    // Record braces inside a block neither insert ';' nor close the block.
    EXPECT_EQ(tokens("let a = C {\nf = 1 } in a"),
              (Tokens{"let", "{", "varid a", "=", "conid C", "{", "varid f", "=", "numlit 1", "}", "in",
                      "varid a", "}"}));
}

TEST_F(InputTest, ParserClosesImplicitBlocks) {
    EXPECT_EQ(expr("let x = 1 in x"), "LET_EXPR([x = 1]; x)");
    EXPECT_EQ(expr("(case x of A -> 1)"), "CASE_EXPR(x; [(A (1 1))])");
    EXPECT_EQ(expr("[y | let y = 2, z]").substr(0, 10), "LIST_COMP(");
    EXPECT_EQ(expr("let { x = 1 } in x"), "LET_EXPR([x = 1]; x)");
    // An explicit block cannot be closed by the parser.
    EXPECT_EQ(exprError("let { x = 1 in x"), "Syntax error in definition (unexpected keyword \"in\")");
}

TEST_F(InputTest, WhereOnTheColumnOfTheEnclosingBlock) {
    // The where block opens at a's column, the same as the top level, so
    // b continues it rather than the top level.
    parseScript("f = a\n  where\na = 1\nb = 2\n");
    EXPECT_EQ(storage::listLength(analysis::valueDecls()), 1);
}

TEST_F(InputTest, TooManyLevelsOfNesting) {
    std::string deep;
    for (int i = 0; i < 110; ++i) deep += "let ";
    EXPECT_EQ(messageOf([&] { tokens(deep.c_str()); }), "Too many levels of program nesting");
}

TEST_F(InputTest, LiterateScripts) {
    parseScript("Some text\n\n> f = 1\n\n> g = 2\n\nmore text\n", "bird.lhs");
    EXPECT_EQ(decls(), "[f = 1, g = 2]");

    // Inside a code block a '>' is a character of the program.
    parseScript("\\begin{code}\nf = 1\n  > 2\n\\end{code}\ntext\n", "code.lhs");
    EXPECT_EQ(decls(), "[f = (> 1 2)]");

    struct Case {
        const char* text;
        const char* name;
        const char* message;
    } errors[] = {
        {"text\n> f = 1\n", "a.lhs", "Program line next to comment"},
        {"> f = 1\ntext\n", "b.LHS", "Program line next to comment"},
        {"only text\n", "c.verb", "Empty script - perhaps you forgot the `>'s?"},
        {"\\begin{code}\n\\begin{code}\n", "d.lhs", "\\begin{code} encountered inside code block"},
        {"\\end{code}\n", "e.lhs", "\\end{code} encountered outside code block"},
    };
    for (const Case& c : errors) EXPECT_EQ(scriptError(c.text, c.name), c.message) << c.name;

    // Text next to a program line is accepted when the warning toggle is off.
    driver::setToggle('e', false);
    parseScript("text\n> f = 1\n", "quiet.lhs");
    EXPECT_EQ(decls(), "[f = 1]");
}

TEST_F(InputTest, LiterateModeFromTheName) {
    const char* birdOnly = "> f = 1\n";
    // .hs is never literate, whatever the default says.
    driver::setToggle('l', true);
    EXPECT_EQ(scriptError(birdOnly, "plain.hs"), "Syntax error in input (unexpected symbol \">\")");
    parseScript(birdOnly, "other.txt");
    EXPECT_EQ(decls(), "[f = 1]");
    driver::setToggle('l', false);
    EXPECT_EQ(scriptError(birdOnly, "other.txt"), "Syntax error in input (unexpected symbol \">\")");
}

TEST_F(InputTest, HashBangLine) {
    parseScript("#!/usr/bin/env tarn\nmain = 1\n");
    EXPECT_EQ(decls(), "[main = 1]");
}

}  // namespace
