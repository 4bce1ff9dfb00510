// The lexer proper: token dispatch, identifiers and reserved words,
// qualified names, operators, numbers, character and string literals, and
// the layout rule that turns indentation into braces and semicolons.
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "driver/driver.h"
#include "input/detail.h"
#include "prims/prims.h"
#include "input/grammar.hpp"
#include "input/input.h"

namespace input::detail {

using namespace storage;

namespace {

// Reserved words and operators, recognised by their Texts: each is interned
// once at INSTALL, before any script mark, so its Text never moves and a
// table indexed by Text answers "which token?" with one load.
struct ReservedText {
    const char* text;
    int token;
};
// Adding a word here is enough for the lexer to recognise it, since installTokens walks the whole
// table. A word that opens a layout block must also be named in lowerIdentifier's test for
// afterBlockKeyword.
const ReservedText reservedWords[] = {
    {"case", TOKEN_CASE},         {"of", TOKEN_OF},           {"data", TOKEN_DATA},
    {"type", TOKEN_TYPE},         {"if", TOKEN_IF},           {"then", TOKEN_THEN},
    {"else", TOKEN_ELSE},         {"where", TOKEN_WHERE},     {"let", TOKEN_LET},
    {"in", TOKEN_IN},             {"infix", TOKEN_INFIXN},    {"infixl", TOKEN_INFIXL},
    {"infixr", TOKEN_INFIXR},     {"primitive", TOKEN_PRIMITIVE}, {"newtype", TOKEN_NEWTYPE},
    {"default", TOKEN_DEFAULT},   {"deriving", TOKEN_DERIVING}, {"do", TOKEN_DO},
    {"class", TOKEN_CLASS},       {"instance", TOKEN_INSTANCE}, {"module", TOKEN_MODULE},
    {"import", TOKEN_IMPORT},     {"hiding", TOKEN_HIDING},   {"qualified", TOKEN_QUALIFIED},
    {"as", TOKEN_AS},             {"needPrims_tarn", TOKEN_NEEDPRIMS}, {"runST", TOKEN_RUNST},
};
// An operator of one character uses its own character code as its token, so the grammar can write
// it as a character literal. A text matches only as a whole: "==" is not in the table and stays an
// ordinary operator.
const ReservedText reservedOperators[] = {
    {"::", TOKEN_COCO}, {"=", '='},  {"..", TOKEN_UPTO},   {"@", '@'},
    {"\\", '\\'},       {"|", '|'},  {"<-", TOKEN_FROM},   {"-", '-'},
    {"!", '!'},         {"->", TOKEN_ARROW}, {"~", '~'},   {"=>", TOKEN_IMPLIES},
};

// The token of every Text below RESERVED_TEXTS (0 for an identifier).  The
// reserved words are interned at INSTALL, among the first strings of the
// text store, so the table need not be as large as the large profile's store.
constexpr int RESERVED_TEXTS = TEXT_STORE_SIZE < (1 << 16) ? TEXT_STORE_SIZE : 1 << 16;
int16_t reservedToken[RESERVED_TEXTS];
Reserved reservedCells;

// A Text beyond the table was interned after the reserved words, so it is an identifier and gets 0
// as well.
inline int reservedTokenOf(Text t) { return t >= 0 && t < RESERVED_TEXTS ? reservedToken[t] : 0; }

void reserveToken(const char* text, int token) {
    Text t = internText(text);
    // A reserved word outside the table would silently be read as an identifier, so this stops the
    // start instead.
    if (t >= RESERVED_TEXTS) driver::internalError("installTokens");
    reservedToken[t] = static_cast<int16_t>(token);
}

// ------------------------------------------------------------ layout

void pushLayout(int column) {
    State& s = state();
    // layoutDepth is the index of the innermost entry and -1 when no block is open, so the last
    // entry that fits has index LAYOUT_CAPACITY - 1.
    if (s.layoutDepth + 1 >= LAYOUT_CAPACITY) driver::errorMessage(s.row, "Too many levels of program nesting");
    s.layout[++s.layoutDepth] = column;
}

// Skips white space after "of", "where", "let" and "do" and, unless an
// explicit '{' follows, makes the next call open an implicit block there.
void afterBlockKeyword() {
    State& s = state();
    // After this the current column is that of the next token, which nextToken then takes as the
    // column of the new block.
    skipWhitespace();
    if (s.curChar != '{') s.openPending = true;
}

// ------------------------------------------------------------ tokens

// The token's value replaces the line number in its slot.
int valued(int token, Cell value) {
    State& s = state();
    // Relies on nextToken having pushed a slot for this token. The slot is overwritten, not pushed
    // again, so each token keeps exactly one, and the value is a root from here on.
    stackAt(stackPointer()) = value;
    s.tokenValue = value;
    return token;
}

Text readIdentifierText() {
    State& s = state();
    startToken();
    while (hasClass(s.curChar, IDENT_PART)) {
        storeTokenChar(s.curChar);
        nextChar();
    }
    return internText(endToken());
}

Text readOperatorText() {
    State& s = state();
    startToken();
    // Takes the longest run of symbol characters, so the reserved operators are looked up only
    // once the whole operator has been read.
    while (hasClass(s.curChar, SYMBOL)) {
        storeTokenChar(s.curChar);
        nextChar();
    }
    return internText(endToken());
}

bool isRepeat(Text t) {
    const State& s = state();
    // Only console input has a repeat string; in a script the same text is an ordinary name or
    // operator. repeatText is set by the first nextToken call of a console parse.
    return s.mode == CONSOLE && t == s.repeatText;
}

int repeatToken() {
    Cell e = restoreLastExpr();
    if (e == NIL)
        driver::errorMessage(state().row, "Cannot use %s without any previous input", driver::repeatString());
    return valued(TOKEN_REPEAT, e);
}

int lowerIdentifier() {
    Text t = readIdentifierText();
    int token = reservedTokenOf(t);
    // The order of the tests decides: a reserved word wins over a repeat string of the same text,
    // but runST is held back until after the repeat test, so a repeat string "runST" would win
    // over it.
    if (token != 0 && token != TOKEN_RUNST) {
        if (token == TOKEN_OF || token == TOKEN_WHERE || token == TOKEN_LET || token == TOKEN_DO) afterBlockKeyword();
        return token;
    }
    if (isRepeat(t)) return repeatToken();
    if (token == TOKEN_RUNST) return token;
    valued(TOKEN_VARID, NIL);  // the slot is a root while the name cell is made
    return valued(TOKEN_VARID, mkVar(t));
}

int operatorToken() {
    Text t = readOperatorText();
    if (int token = reservedTokenOf(t); token != 0 && token != TOKEN_RUNST) return token;
    if (isRepeat(t)) return repeatToken();
    // The reserved "::" has already been returned above, so a leading ':' here marks a constructor
    // operator such as ":+".
    bool constructor = textString(t)[0] == ':';
    return valued(constructor ? TOKEN_CONSYM : TOKEN_VARSYM, makePair(constructor ? CON_SYMBOL : VAR_SYMBOL, t));
}

// A constructor identifier, or a name qualified by it: "M.x", "M.+",
// "M.:+", "M.T".  Only one qualifier is read.
int upperIdentifier() {
    State& s = state();
    Text t = readIdentifierText();
    int slot = stackPointer();
    // The token's slot keeps the qualifier's cell reachable while the name after the dot is read
    // and its cell is made.
    stackAt(slot) = makePair(CON_NAME, t);
    // One character of lookahead decides, and no blank may stand around the dot. "M . x" is three
    // tokens, while "A..B" starts with the operator "." qualified by A, so a range after a
    // constructor needs a blank before the "..".
    bool qualifies = s.curChar == '.' && hasClass(s.peekChar, LOWER_CASE | UPPER_CASE | SYMBOL);
    if (!qualifies) return valued(TOKEN_CONID, stackAt(slot));
    nextChar();
    int token;
    Cell ident;
    if (hasClass(s.curChar, SYMBOL)) {
        Text op = readOperatorText();
        bool constructor = textString(op)[0] == ':';
        token = constructor ? TOKEN_QCONSYM : TOKEN_QVARSYM;
        ident = makePair(constructor ? CON_SYMBOL : VAR_SYMBOL, op);
    } else {
        bool constructor = hasClass(s.curChar, UPPER_CASE);
        Text name = readIdentifierText();
        token = constructor ? TOKEN_QCONID : TOKEN_QVARID;
        ident = makePair(constructor ? CON_NAME : VAR_NAME, name);
    }
    // Built in two steps, each result stored in or passed from the slot, giving pair(QUAL_NAME,
    // pair(qualifier, name)).
    stackAt(slot) = makePair(stackAt(slot), ident);
    return valued(token, makePair(QUAL_NAME, stackAt(slot)));
}

// ------------------------------------------------------------ numbers

int digitValue(int c, int radix) {
    int d = c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : radix;
    // A character that is no digit at all was given the value radix above, so this one test
    // rejects it together with digits too large for the radix, such as '8' in octal. The loops of
    // the callers end on the -1.
    return d < radix ? d : -1;
}

// The greatest Int literal; a greater one is an Integer.
constexpr int INT_LIMIT = std::numeric_limits<IntValue>::max();

// 0x1F, 0o17: stays an Int while it fits, then goes on as an Integer.
int radixNumber(int radix) {
    State& s = state();
    int slot = stackPointer();
    int value = 0;
    bool big = false;
    startToken();
    for (int d; (d = digitValue(s.curChar, radix)) >= 0; nextChar()) {
        storeTokenChar(s.curChar);
        // Tests before multiplying, so value * radix + d cannot overflow. With a 32-bit IntValue,
        // 0x7FFFFFFF still passes; for 0x80000000 the last step has value 134217728 against a
        // limit of 134217727 and goes on as an Integer.
        if (!big && value <= (INT_LIMIT - d) / radix) {
            value = value * radix + d;
            continue;
        }
        // Converts the digits read so far; the digit that did not fit is added by the
        // multiplication below. The slot holds the Integer between steps because each step may
        // allocate.
        if (!big) stackAt(slot) = prims::bigFromInt(value);
        big = true;
        stackAt(slot) = prims::bigMulAddSmall(stackAt(slot), d, radix);
    }
    // Called for its check of the token's length; the value has already been built from the
    // digits.
    endToken();
    return valued(TOKEN_NUMLIT, big ? stackAt(slot) : makeInt(value));
}

int number() {
    State& s = state();
    if (s.curChar == '0' && (s.peekChar == 'x' || s.peekChar == 'X' || s.peekChar == 'o' || s.peekChar == 'O')) {
        int radix = s.peekChar == 'x' || s.peekChar == 'X' ? 16 : 8;
        nextChar();
        // The current character is now the 'x' or 'o'. Without a digit after it the literal is
        // just 0 and the letter is left for the next token: "0xg" reads as 0 and the identifier
        // xg.
        if (digitValue(s.peekChar, radix) < 0) return valued(TOKEN_NUMLIT, makeInt(0));
        nextChar();
        return radixNumber(radix);
    }
    startToken();
    int value = 0;
    bool overflow = false;
    while (hasClass(s.curChar, DIGIT)) {
        int d = s.curChar - '0';
        // Once set, the flag stays set and value is no longer used. The digits go on into the
        // token buffer, from which the Integer is made. With a 32-bit IntValue, 2147483647 fits,
        // but for 2147483648 the last step compares 214748364 with 214748363 and overflows.
        if (value > (INT_LIMIT - d) / 10) overflow = true;
        if (!overflow) value = value * 10 + d;
        storeTokenChar(s.curChar);
        nextChar();
    }
    // The digit after the dot is required so that "[1..5]" reads as 1, "..", 5. An exponent is
    // looked for only after a fraction, so "1e5" is the number 1 followed by the identifier e5.
    if (s.curChar == '.' && hasClass(s.peekChar, DIGIT)) {
        storeTokenChar('.');
        nextChar();
        while (hasClass(s.curChar, DIGIT)) {
            storeTokenChar(s.curChar);
            nextChar();
        }
        if (s.curChar == 'e' || s.curChar == 'E') {
            storeTokenChar('e');
            nextChar();
            if (s.curChar == '-') {
                storeTokenChar('-');
                nextChar();
            } else if (s.curChar == '+') {
                nextChar();
            }
            if (!hasClass(s.curChar, DIGIT)) driver::errorMessage(s.row, "Missing digits in exponent");
            while (hasClass(s.curChar, DIGIT)) {
                storeTokenChar(s.curChar);
                nextChar();
            }
        }
        // Converts the stored text, not value, so a whole part too large for an Int does no harm
        // here.
        return valued(TOKEN_NUMLIT, makeDouble(std::strtod(endToken(), nullptr)));
    }
    const char* digits = endToken();
    return valued(TOKEN_NUMLIT, overflow ? prims::bigFromDecimalText(digits) : makeInt(value));
}

// ------------------------------------------------------------ literals

int charLiteral() {
    State& s = state();
    nextChar();
    if (s.curChar == '\'' || s.curChar == '\n' || s.curChar == END_OF_INPUT)
        driver::errorMessage(s.row, "Illegal character constant");
    // In CHAR_MODE the empty escape and the gap are errors, so NO_CHARACTER never comes back and c
    // is a real character code.
    int c = readLiteralChar(CHAR_MODE);
    if (s.curChar != '\'') driver::errorMessage(s.row, "Improperly terminated character constant");
    nextChar();
    return valued(TOKEN_CHARLIT, makeChar(c));
}

// The text store keeps NUL-terminated bytes, so a NUL is stored as a
// backslash and '0' and a backslash as two backslashes.
int stringLiteral() {
    State& s = state();
    nextChar();
    startToken();
    // A bare newline ends the loop and is reported below; a string goes on to another line only
    // through a gap, which readLiteralChar consumes itself.
    while (s.curChar != '"' && s.curChar != '\n' && s.curChar != END_OF_INPUT) {
        int c = readLiteralChar(STRING_MODE);
        if (c == NO_CHARACTER) continue;
        if (c == 0 || c == '\\') {
            // Such a character takes two places in the token buffer and counts twice towards
            // TOKEN_LIMIT.
            storeTokenChar('\\');
            storeTokenChar(c == 0 ? '0' : '\\');
        } else {
            storeTokenChar(c);
        }
    }
    if (s.curChar != '"') driver::errorMessage(s.row, "Improperly terminated string");
    nextChar();
    Text t = internText(endToken());
    return valued(TOKEN_STRINGLIT, makePair(STRING_LIT, t));
}

// ------------------------------------------------------------ braces

int openBrace() {
    // While this entry is innermost, nextToken makes no layout test, so indentation inside
    // explicit braces has no effect.
    pushLayout(EXPLICIT_BLOCK);
    nextChar();
    return '{';
}

// An explicit '}' closes the innermost block; when that block is implicit
// the '}' stays unread and closes the explicit block on the next call.
int closeBrace() {
    State& s = state();
    if (s.layoutDepth < 0) driver::errorMessage(s.row, "Misplaced `}'");
    // In "{ do x }" the first call ends the implicit block of the do without moving on; the second
    // finds the same '}' and consumes it for the explicit block.
    if (s.layout[s.layoutDepth] == EXPLICIT_BLOCK) nextChar();
    --s.layoutDepth;
    return '}';
}

}  // namespace

Reserved& reserved() { return reservedCells; }

void installTokens() {
    // Starts from an empty table, since forgetTokens clears only the cells and an earlier install
    // may have left its Texts here.
    std::memset(reservedToken, 0, sizeof reservedToken);
    for (const ReservedText& r : reservedWords) reserveToken(r.text, r.token);
    for (const ReservedText& r : reservedOperators) reserveToken(r.text, r.token);
    Reserved& r = reservedCells;
    r.prelude = internText("Prelude");
    r.num = internText("Num");
    r.plus = internText("+");
    r.mainModule = internText("Main");
    r.mainName = internText("main");
    // The lexer returns "-", "!", "hiding", "qualified" and "as" as bare tokens without a name
    // cell; these cells hold the same names as identifiers.
    r.minusVar = makePair(VAR_SYMBOL, internText("-"));
    r.bangVar = makePair(VAR_SYMBOL, internText("!"));
    r.hidingVar = makePair(VAR_NAME, internText("hiding"));
    r.qualifiedVar = makePair(VAR_NAME, internText("qualified"));
    r.asVar = makePair(VAR_NAME, internText("as"));
    r.mainCon = makePair(CON_NAME, r.mainModule);
    r.mainVar = makePair(VAR_NAME, r.mainName);
}

void markTokens() {
    Reserved& r = reservedCells;
    // Every Cell field of Reserved must be listed here, or its cell is lost at a collection; the
    // Text fields need no marking.
    for (Cell* c : {&r.minusVar, &r.bangVar, &r.hidingVar, &r.qualifiedVar, &r.asVar, &r.mainCon, &r.mainVar})
        *c = markLive(*c);
}

void forgetTokens() { reservedCells = Reserved{}; }

// One character of a literal: the character itself, or an escape.
int readLiteralChar(LiteralMode mode) {
    // The position in this string is the character's code: "\^@" is 0, "\^A" is 1 and "\^_" is 31.
    static const char controlChars[] = "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";
    State& s = state();
    if (s.curChar != '\\') {
        int c = s.curChar;
        nextChar();
        return c;
    }
    nextChar();
    int c = s.curChar;
    if (c == '&') {
        if (mode == CHAR_MODE) driver::errorMessage(s.row, "Illegal use of `\\&' in character constant");
        nextChar();
        return NO_CHARACTER;
    }
    if (c == '^') {
        nextChar();
        // The guard is needed because strchr finds the terminating NUL when asked for 0, which
        // would give the code 32; it also keeps out END_OF_INPUT.
        const char* hit = s.curChar > 0 ? std::strchr(controlChars, s.curChar) : nullptr;
        if (s.curChar == END_OF_INPUT) driver::errorMessage(s.row, "Illegal escape sequence");
        if (!hit) driver::errorMessage(s.row, "Unrecognised escape sequence `\\^%c'", s.curChar);
        nextChar();
        return static_cast<int>(hit - controlChars);
    }
    if (c == 'o' || c == 'x' || hasClass(c, DIGIT)) {
        int radix = c == 'o' ? 8 : c == 'x' ? 16 : 10;
        const char* empty = c == 'o' ? "Empty octal character escape" : "Empty hexadecimal character escape";
        const char* range = radix == 8    ? "Octal character escape out of range"
                            : radix == 16 ? "Hexadecimal character escape out of range"
                                          : "Decimal character escape out of range";
        // In a decimal escape c is already the first digit, so nothing is skipped and the escape
        // cannot be empty.
        if (radix != 10) {
            nextChar();
            if (digitValue(s.curChar, radix) < 0) driver::errorMessage(s.row, "%s", empty);
        }
        int value = 0;
        for (int d; (d = digitValue(s.curChar, radix)) >= 0; nextChar()) {
            // Tested at each digit, so value never passes 255. The escape takes all digits that
            // follow: "\1234" is out of range, while "\12\&3" is code 12 and then '3'.
            if (value * radix + d > 255) driver::errorMessage(s.row, "%s", range);
            value = value * radix + d;
        }
        return value;
    }
    if (hasClass(c, SPACE)) {
        if (mode == CHAR_MODE) driver::errorMessage(s.row, "Illegal use of gap in character constant");
        while (hasClass(s.curChar, SPACE)) {
            // Newlines go through skipNewline so that the literate filter sees each line a gap
            // crosses.
            if (s.curChar == '\n')
                skipNewline();
            else
                nextChar();
        }
        if (s.curChar != '\\') driver::errorMessage(s.row, "Missing `\\' terminating string literal gap");
        nextChar();
        return NO_CHARACTER;
    }
    if (c == END_OF_INPUT) driver::errorMessage(s.row, "Illegal escape sequence");
    // Escape names, matched in table order without giving characters back:
    // "\SOH" is 1 although "SO" is a prefix of it.
    char seen[8] = {};
    int length = 0;
    // seen holds the characters consumed so far, and an entry is tried only if it begins with
    // them. For "\SOX" the entry SOH consumes "SO" and fails at 'X', then the later entry SO
    // matches with nothing left to read. A name must therefore stand before its own prefixes in
    // the table, or the prefix would win.
    for (const EscapeName& e : escapeNames()) {
        if (std::strncmp(e.name, seen, length) != 0 || static_cast<int>(std::strlen(e.name)) < length) continue;
        while (e.name[length] != '\0' && s.curChar == static_cast<unsigned char>(e.name[length])) {
            seen[length++] = static_cast<char>(s.curChar);
            nextChar();
        }
        if (e.name[length] == '\0') return e.code;
    }
    // Adds the character that failed to match, so the message shows it; the last byte of seen
    // stays free for the NUL.
    if (s.curChar != END_OF_INPUT && length < static_cast<int>(sizeof seen) - 1) seen[length++] = static_cast<char>(s.curChar);
    seen[length] = '\0';
    driver::errorMessage(s.row, "Illegal character escape sequence \"\\%s\"", seen);
}

// ------------------------------------------------------------ layout for the parser

void openImplicitBlockAtToken() { pushLayout(state().tokenColumn); }

bool innermostBlockImplicit() {
    const State& s = state();
    return s.layoutDepth >= 0 && s.layout[s.layoutDepth] != EXPLICIT_BLOCK;
}

// Returns no token and makes no test for an empty stack, so the caller must know that a block is
// open.
void closeInnermostBlock() { --state().layoutDepth; }

// ------------------------------------------------------------ dispatch

int nextToken() {
    State& s = state();
    // The first call only resets the layout and hands the parser its start token; it reads no
    // character and pushes no slot.
    if (s.firstToken) {
        s.firstToken = false;
        s.layoutDepth = -1;
        s.openPending = s.justInserted = false;
        if (s.mode == CONSOLE) s.repeatText = internText(driver::repeatString());
        return s.startToken;
    }
    if (s.openPending) {
        s.openPending = false;
        // The block's first token stands exactly at the block's column, so without this flag the
        // next call would put a ';' before it. No character is consumed here.
        s.justInserted = true;
        pushLayout(s.column);
        pushSlot(makeLine(s.row));
        s.tokenValue = stackAt(stackPointer());
        return '{';
    }
    skipWhitespace();
    s.tokenColumn = s.column;
    // The slot starts as the token's line number and stays so for tokens without a value; valued
    // replaces it for the others.
    pushSlot(makeLine(s.row));
    s.tokenValue = stackAt(stackPointer());

    // The layout test: a token left of an implicit block closes it; one at
    // its column starts a new item.
    if (s.layoutDepth >= 0) {
        if (s.justInserted) {
            s.justInserted = false;
        } else if (int m = s.layout[s.layoutDepth]; m != EXPLICIT_BLOCK) {
            // Closes one block per call and consumes nothing, so the next call tests the same
            // token again. With blocks at columns 5 and 9, a token at column 5 gives '}', then
            // ';', then itself; one at column 3 gives '}' twice. The end of input has column 0 and
            // so closes the implicit blocks in the same way.
            if (s.column < m) {
                --s.layoutDepth;
                return '}';
            }
            // A block opened at the end of input has column 0 as well; the second condition keeps
            // it from getting a ';' there.
            if (s.column == m && s.curChar != END_OF_INPUT) {
                s.justInserted = true;
                return ';';
            }
        }
    }

    int c = s.curChar;
    switch (c) {
    case END_OF_INPUT: return 0;
    case '"': return stringLiteral();
    case '\'': return charLiteral();
    case '(': case ')': case ',': case ';': case '[': case ']': case '_': case '`':
        nextChar();
        return c;
    case '{': return openBrace();
    case '}': return closeBrace();
    default: break;
    }
    if (hasClass(c, UPPER_CASE)) return upperIdentifier();
    if (hasClass(c, LOWER_CASE)) return lowerIdentifier();
    if (hasClass(c, SYMBOL)) return operatorToken();
    if (hasClass(c, DIGIT)) return number();
    driver::errorMessage(s.row, "Unrecognised character `\\%d' in column %d", c, s.column);
}

}  // namespace input::detail
