// Internals of the input subsystem shared by its files: the one input state
// (sources, character position, literate filter, layout stack, token
// buffer), the character classes, and the services the lexer, the parser
// and the parse-time checks offer each other.  Nothing outside input/
// includes this header.
#pragma once

#include <cstdio>

#include "input/input.h"
#include "storage/storage.h"

namespace input::detail {

using storage::Cell;
using storage::Text;

constexpr int END_OF_INPUT = -1;
constexpr int LINE_BUFFER_SIZE = 1000;   // one line of a file: 999 bytes and a NUL
constexpr int LAYOUT_CAPACITY = 101;     // open blocks, implicit and explicit
constexpr int EXPLICIT_BLOCK = -1;       // layout entry of a block opened by '{'
constexpr int TAB_WIDTH = 8;
constexpr int MIN_PRECEDENCE = 0;
constexpr int MAX_PRECEDENCE = 9;
constexpr int DEFAULT_PRECEDENCE = 9;
constexpr int NEGATION_PRECEDENCE = 6;   // unary minus binds like infixl 6

enum Mode { NO_INPUT = 0, CONSOLE = 1, SCRIPT_FILE = 2, PROJECT_FILE = 3, STRING = 4 };

// Class of the last line seen by the literate filter.
enum LineClass { NO_LINE = 0, BLANK_LINE = 1, TEXT_LINE = 2, BIRD_LINE = 3, CODE_LINE = 4 };

// Character class bits, one byte per character code.
enum : unsigned char {
    DIGIT = 1,
    LOWER_CASE = 2,
    UPPER_CASE = 4,
    SYMBOL = 8,
    IDENT_PART = 16,
    SPACE = 32,
    PRINT = 64,
};
extern unsigned char charClass[256];
inline bool hasClass(int c, unsigned char bits) { return c >= 0 && (charClass[c & 0xff] & bits) != 0; }
void fillCharClasses();

// The input state.  There is exactly one; opening a source replaces the
// previous one.  Every field is reset by the open functions or RESET.
struct State {
    Mode mode = NO_INPUT;
    FILE* file = nullptr;            // the open file in the two file modes
    const char* stringNext = nullptr;  // next byte of a string source
    int curChar = END_OF_INPUT;      // current character 0..255, or END_OF_INPUT
    int peekChar = END_OF_INPUT;     // one character of lookahead
    int row = 0;                     // line of curChar, the first is 1
    int column = 0;                  // column of curChar from 1; 0 at end of input
    int tokenColumn = 0;             // column at which the current token starts
    long charCount = 0;              // characters consumed (progress display)

    // The line of a file being consumed.
    char line[LINE_BUFFER_SIZE] = {};
    int lineLength = 0;
    int linePos = 0;

    // Literate scripts: lines outside code are hidden from the lexer.
    bool literate = false;
    bool inCodeBlock = false;        // between \begin{code} and \end{code}
    int programLines = 0;
    LineClass previousLine = NO_LINE;

    // The current identifier, operator, number, string or argument.  The
    // length keeps counting past the limit so an over-long token is caught
    // when it ends.
    char tokenBuffer[TOKEN_LIMIT + 1] = {};
    int tokenLength = 0;

    // Layout: one entry per open block, innermost last; the column of an
    // implicit block, EXPLICIT_BLOCK for one opened by '{'.
    int layout[LAYOUT_CAPACITY] = {};
    int layoutDepth = -1;            // index of the innermost entry
    bool openPending = false;        // where/let/of/do seen without a '{' after it
    bool justInserted = false;       // an implicit '{' or ';' was just returned
    bool topBlockOpened = false;     // the block of a script without header is open

    // Set by the parser entry: the first token is the start token.
    bool firstToken = false;
    int startToken = 0;
    Text repeatText = 0;             // the repeat string, interned per console parse
    Cell tokenValue = storage::NIL;  // value of the last token read

    // Results of the parser, garbage-collection roots until the next RESET.
    Cell parsedExpression = storage::NIL;  // the expression typed at the prompt
    Cell importNames = storage::NIL;       // modules imported by the script, last first
};
State& state();

// Characters.
void nextChar();
void skipNewline();        // consumes a newline, through the literate filter
void skipWhitespace();     // blanks, newlines and comments

// Token buffer.
void startToken();
void storeTokenChar(int c);
const char* endToken();    // reports an over-long token

// One character of a literal or quoted argument; NO_CHARACTER for the empty
// escape and for a string gap.
constexpr int NO_CHARACTER = -2;
enum LiteralMode { CHAR_MODE, STRING_MODE };
int readLiteralChar(LiteralMode mode);

// Tokens and layout, for the parser.
int nextToken();
void openImplicitBlockAtToken();  // the top-level block of a script without header
bool innermostBlockImplicit();
void closeInnermostBlock();

// Reserved texts and shared identifier cells made at INSTALL.
struct EscapeName {
    const char* name;
    int code;
};
constexpr int ESCAPE_NAME_COUNT = 44;
extern const EscapeName escapeNameTable[ESCAPE_NAME_COUNT];
inline const EscapeName (&escapeNames())[ESCAPE_NAME_COUNT] { return escapeNameTable; }

struct Reserved {
    Text prelude, num, plus, mainModule, mainName;
    Cell minusVar, bangVar, hidingVar, qualifiedVar, asVar;
    Cell mainCon, mainVar;
};
Reserved& reserved();
void installTokens();     // interns the reserved words and builds the cells
void markTokens();
void installBuiltins();   // the stand-ins for Prelude entities
// At EXIT: the heap goes with the interpreter, so no cell of it may stay
// to be marked in a later one (unit tests install several in one process).
void forgetTokens();
void forgetBuiltins();
void markBuiltins();
void imageBuiltins();  // SAVE_IMAGE and RESTORE_IMAGE

// The evaluation-stack shadow of the parser's values.
void pushSlot(Cell value);

// Runs the parser from a start token (TOKEN_EXPR_START or
// TOKEN_SCRIPT_START) on the source already open.
void parseInput(int startToken);

// Services of the parser's rule actions.
int lookaheadToken();        // -1 when no lookahead is held
Cell lookaheadValue();
void setParsedExpression(Cell e);
void firstImportName(Cell module);
void addImportName(Cell module);
bool stopForImports();       // true: the loader reads the imports first
Cell currentModuleIdent();   // the current module's name as a constructor identifier
Cell findImportedScript(Cell stringLiteral);
void loadExtraPrimitives(int line);
// Tuples.  A tuple of arity n is the cell n + 201 and the tuple cells end
// at 300, so a tuple has at most MAX_TUPLE_ARITY components; a bigger one
// is a syntax error in the given context ("expression" or "type
// expression").  buildTuple takes the components last first and rewrites
// the list in place; tupleConstructor takes the arity counted by the
// commas of (,,...), which oneMoreComponent counts up to one past the
// limit and no further.
Cell buildTuple(Cell components, const char* context);
Cell tupleConstructor(Cell arity, const char* context);
Cell oneMoreComponent(Cell arity);

// Parse-time checks and fixity resolution (called by rule actions).
Cell checkPrecedence(Cell number);
void declareFixity(int line, Cell ops, Cell precedence, int associativity);
Cell resolveFixity(Cell chain);
Cell checkPredicate(Cell type);
Cell checkPredicates(Cell types);  // every element, in place
Cell checkClassHeader(Cell type);
Cell checkInstanceHeader(Cell type);
Cell checkDoBlock(Cell statements);
Cell checkDataLhs(Cell type);
[[noreturn]] void recordsDisabled(const char* where);
[[noreturn]] void reportSyntaxError(const char* context);

// Node shapes of the parser's trees: one named accessor per field, so that
// code reads as the shape it walks.
namespace shape {
using storage::fst;
using storage::snd;
// INFIXHEAD(operand)
inline Cell& headOperand(Cell h) { return snd(h); }
// INFIXNEG(node)
inline Cell& negatedNode(Cell n) { return snd(n); }
// operator node: ((op chain) right): an application of an application
inline Cell& opNodeOperator(Cell e) { return fst(fst(e)); }
inline Cell& opNodeChain(Cell e) { return snd(fst(e)); }
inline Cell& opNodeRight(Cell e) { return snd(e); }
}  // namespace shape

}  // namespace input::detail
