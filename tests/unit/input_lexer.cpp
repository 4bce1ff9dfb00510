// The lexer: token classes, qualified names, literals and their errors,
// comments, the token length limit, and writing characters back in
// source form.
#include <string>
#include <vector>

#include "input_fixture.h"

namespace {

using input_test::InputTest;
using Tokens = std::vector<std::string>;

// Each row gives a text and the tokens expected from it, in order. An underscore continues an
// identifier but cannot start one, so `x_1` is one token while `_x` splits into `_` and `x`. A
// qualified name allows no spaces, so `M . x` gives three tokens. One dot is absorbed at most:
// `A.B.c` becomes the qualified constructor `A.B`, an operator and `c`. The space in `[False ..]`
// matters, because `False..` reads as the operator `.` qualified by False.
TEST_F(InputTest, IdentifiersOperatorsAndQualifiedNames) {
    struct Case {
        const char* text;
        Tokens expected;
    } cases[] = {
        {"x' x_1 _x", {"varid x'", "varid x_1", "_", "varid x"}},
        {"f'a'", {"varid f'a'"}},
        {"M.x M.+ M.:+ M.T", {"qvarid M.x", "qvarsym M.+", "qconsym M.:+", "qconid M.T"}},
        {"M . x", {"conid M", "varsym .", "varid x"}},
        {"A.B.c", {"qconid A.B", "varsym .", "varid c"}},
        {"[False ..] False..", {"[", "conid False", "..", "]", "qvarsym False.."}},
        {": :+ -> => :: <- ~ !", {"consym :", "consym :+", "->", "=>", "::", "token 295", "~", "!"}},
        {"hiding as", {"hiding", "token 302"}},
    };
    for (const Case& c : cases) EXPECT_EQ(tokens(c.text), c.expected) << c.text;
}

// Plain integers end at 32767; from 32768 on the rendering carries an I, whether written in
// decimal or as 0x8000. A prefix without a valid digit is not a prefix, so `0xg` is 0 followed by
// `xg`. An exponent counts only after a fraction, so `1e5` is 1 followed by the name `e5`. In
// strings, `\&` and gaps vanish, and `\&` also keeps `\SO` from joining the H as `\SOH`. NUL and
// backslash stay in a two-character stored form.
TEST_F(InputTest, NumbersAndLiterals) {
    struct Case {
        const char* text;
        Tokens expected;
    } cases[] = {
        {"0x1F 0o17 0X 0xg", {"numlit 31", "numlit 15", "numlit 0", "conid X", "numlit 0", "varid xg"}},
        {"32767 32768 0x8000 123456789012", {"numlit 32767", "numlit 32768I", "numlit 32768I", "numlit 123456789012I"}},
        {"1.5e-3 1.5e+3 1.5e3 2.0", {"numlit 0.0015", "numlit 1500.0", "numlit 1500.0", "numlit 2.0"}},
        {"1e5 1.e5", {"numlit 1", "varid e5", "numlit 1", "varsym .", "varid e5"}},
        {"-1", {"-", "numlit 1"}},
        {"\"\\SO\\&H\" \"a\\   \\b\" \"\\&\"", {"string \"\x0eH\"", "string \"ab\"", "string \"\""}},
        {"\"a\\0b\\\\c\"", {"string \"a\\0b\\\\c\""}},
    };
    for (const Case& c : cases) EXPECT_EQ(tokens(c.text), c.expected) << c.text;

    // The longest escape name wins, so '\SOH' is 1 and not `\SO` followed by H. A control escape
    // is the character's code less 64: `@` is 64 and gives 0, `_` is 95 and gives 31. The raw byte
    // 0xe9 must come out as 233, not as a negative char.
    struct CharCase {
        const char* text;
        int code;
    } chars[] = {
        {"'\\SOH'", 1}, {"'\\SO'", 14}, {"'\\^@'", 0},  {"'\\^_'", 31},   {"'\\255'", 255}, {"'\\n'", 10},
        {"'\\x41'", 65}, {"'\\o101'", 65}, {"'\\''", 39}, {"'\\DEL'", 127}, {"'\xe9'", 233},
    };
    for (const CharCase& c : chars) {
        input::openStringInput(c.text);
        // nextToken is called directly here, so the evaluation stack is emptied by hand for each
        // row; -1 means no entries.
        storage::stackPointer() = -1;
        // The check must stop the test on failure, since tokenValue is read as a character on the
        // next line.
        ASSERT_EQ(input::detail::nextToken(), TOKEN_CHARLIT) << c.text;
        EXPECT_EQ(storage::charCode(input::detail::state().tokenValue), c.code) << c.text;
    }
}

// Several rows sit just past a boundary: '\256' is one above the largest code 255, and '\x100' is
// the same 256 in hexadecimal. In '\o9' the 9 is no octal digit, so the escape counts as empty.
// For the unrecognised character, x and the space take columns 1 and 2, hence column 3. In `{- {-
// -} ` the one closer ends the inner comment and leaves the outer open.
TEST_F(InputTest, LexicalErrors) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"1.5e", "Missing digits in exponent"},
        {"''", "Illegal character constant"},
        {"'ab'", "Improperly terminated character constant"},
        {"\"abc", "Improperly terminated string"},
        {"'\\256'", "Decimal character escape out of range"},
        {"'\\x'", "Empty hexadecimal character escape"},
        {"'\\o9'", "Empty octal character escape"},
        {"'\\x100'", "Hexadecimal character escape out of range"},
        {"'\\&'", "Illegal use of `\\&' in character constant"},
        {"'\\ \\'", "Illegal use of gap in character constant"},
        {"\"a\\  b\"", "Missing `\\' terminating string literal gap"},
        {"'\\^a'", "Unrecognised escape sequence `\\^a'"},
        {"\"\\DEx\"", "Illegal character escape sequence \"\\DEx\""},
        {"\"\\", "Illegal escape sequence"},
        {"x \x01", "Unrecognised character `\\1' in column 3"},
        {"{- {- -} ", "Unterminated nested comment {- ..."},
        {"}", "Misplaced `}'"},
    };
    for (const Case& c : cases) EXPECT_EQ(messageOf([&] { tokens(c.text); }), c.message) << c.text;
}

TEST_F(InputTest, CommentsAndLineNumbers) {
    // Two dashes start a comment even when a symbol follows directly, so `-->` and `--|` are not
    // operators here. The inner `-}` must not end the outer comment, or the second `-}` would show
    // up as tokens before `e`.
    EXPECT_EQ(tokens("a --> b\nc --| d\n{- {- -} -} e -- f"), (Tokens{"varid a", "varid c", "varid e"}));
    // The unterminated comment is reported where it began.
    EXPECT_EQ(scriptError("x = 1\n{- open\n\n\n"), "Unterminated nested comment {- ...");
    std::string out = storage_test::output();
    EXPECT_NE(out.find("(line 2)"), std::string::npos) << out;
}

// The limit is inclusive: an identifier of 500 characters passes and one of 501 fails.
TEST_F(InputTest, TokenLengthLimit) {
    std::string longest(input::TOKEN_LIMIT, 'a');
    EXPECT_EQ(tokens(longest.c_str()), Tokens{"varid " + longest});
    std::string tooLong = longest + "a";
    EXPECT_EQ(messageOf([&] { tokens(tooLong.c_str()); }), "Maximum token length (500) exceeded");
    // A string character stored as two counts twice.
    std::string backslashes = "\"" + std::string(2 * 250, '\\') + "\\\\\"";
    // The text holds 251 escaped backslashes. The first 250 fill the limit with 2 * 250 = 500
    // stored characters, and the last pair passes it, although the string denotes just 251
    // characters.
    EXPECT_EQ(messageOf([&] { tokens(backslashes.c_str()); }), "Maximum token length (500) exceeded");
}

TEST_F(InputTest, CharToSourceAndTextToSource) {
    // The second argument is the quote in use, and that quote alone needs a backslash: `"` is
    // escaped here while `'` is left as it is. Code 200 is written as a raw byte, but 150 becomes
    // a decimal escape.
    EXPECT_STREQ(input::charToSource('\n', '"'), "\\n");
    EXPECT_STREQ(input::charToSource(200, '"'), "\xc8");
    EXPECT_STREQ(input::charToSource('"', '"'), "\\\"");
    EXPECT_STREQ(input::charToSource('\'', '"'), "'");
    EXPECT_STREQ(input::charToSource(0, '"'), "\\NUL");
    EXPECT_STREQ(input::charToSource(127, '"'), "\\DEL");
    EXPECT_STREQ(input::charToSource(150, '"'), "\\150");
    // Output is cleared once, before both calls, so the expected text is the two results joined: a
    // plain word stays bare, and one with a space gets quotes.
    storage_test::clearOutput();
    input::textToSource(stdout, "abc");
    input::textToSource(stdout, "a b");
    EXPECT_EQ(storage_test::output(), "abc\"a b\"");
}

TEST_F(InputTest, CommandReaders) {
    // The readers consume one shared input in turn, so the order of the calls below matters.
    // Quoted arguments may hold spaces, and their escapes and gaps are decoded as in string
    // literals.
    input::openStringInput("  prog.hs \"my file\\n.hs\" \"a\\  \\b\"   rest of it");
    EXPECT_STREQ(input::readFileArgument(), "prog.hs");
    EXPECT_STREQ(input::readFileArgument(), "my file\n.hs");
    EXPECT_STREQ(input::readFileArgument(), "ab");
    EXPECT_STREQ(input::readRestOfLine(), "rest of it");
    // With the line used up, a null pointer, not an empty string, marks that there is no further
    // argument.
    EXPECT_EQ(input::readFileArgument(), nullptr);
    input::openStringInput("\"open");
    EXPECT_EQ(messageOf([] { input::readFileArgument(); }), "a closing quote, '\"', was expected");
}

}  // namespace
