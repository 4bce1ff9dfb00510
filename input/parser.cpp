// The parser's entry points and the services its rule actions share: the
// evaluation-stack shadow, syntax error messages with the description of
// the unexpected token, import chasing, the Prelude entities built into
// trees, and tuple building.
#include <climits>
#include <cstring>

#include "driver/driver.h"
#include "input/detail.h"
#include "input/grammar.hpp"
#include "input/input.h"
#include "static/declarations.h"

namespace input {

using namespace storage;
using namespace detail;

namespace {

// Prelude entities, with the identifiers that stand in for them until
// their owners register them.
struct BuiltinEntry {
    const char* name;
    Cell tag;
    Cell cell;
};
BuiltinEntry builtins[BUILTIN_COUNT] = {
    {"->", CON_NAME, NIL},       {"[]", CON_NAME, NIL},       {"()", CON_NAME, NIL},
    {"()", CON_NAME, NIL},       {"[]", CON_NAME, NIL},       {"flip", VAR_NAME, NIL},
    {"negate", VAR_NAME, NIL},   {"enumFrom", VAR_NAME, NIL}, {"enumFromThen", VAR_NAME, NIL},
    {"enumFromTo", VAR_NAME, NIL}, {"enumFromThenTo", VAR_NAME, NIL},
};

// What a syntax error message calls an unexpected token.
const char* describeToken(int token, Cell value) {
    static char text[TOKEN_LIMIT * 2 + 40];
    auto keyword = [](int t) -> const char* {
        static const char* const words[] = {"case", "of", "data", "type", "if", "then", "else", "where", "let",
                                            "in", "infix", "infixl", "infixr", "primitive", "newtype", "default",
                                            "deriving"};
        if (t >= TOKEN_CASE && t <= TOKEN_DERIVING) return words[t - TOKEN_CASE];
        switch (t) {
        case TOKEN_CLASS: return "class";
        case TOKEN_INSTANCE: return "instance";
        case TOKEN_RUNST: return "runST";
        case TOKEN_MODULE: return "module";
        case TOKEN_IMPORT: return "import";
        default: return nullptr;
        }
    };
    if (token < 0) return "token";
    if (token == 0) return "end of input";
    if (token < 256) {
        std::snprintf(text, sizeof text, "`%c'", token);
        return text;
    }
    if (const char* word = keyword(token)) {
        std::snprintf(text, sizeof text, "%s \"%s\"", "keyword", word);
        return text;
    }
    switch (token) {
    case TOKEN_VARSYM: case TOKEN_VARID: case TOKEN_CONSYM: case TOKEN_CONID:
    case TOKEN_QVARSYM: case TOKEN_QVARID: case TOKEN_QCONSYM: case TOKEN_QCONID:
        std::snprintf(text, sizeof text, "symbol \"%s\"", identToStr(value));
        return text;
    case TOKEN_NUMLIT: return "numeric literal";
    case TOKEN_CHARLIT: return "character literal";
    case TOKEN_STRINGLIT: return "string literal";
    case TOKEN_COCO: return "`::'";
    case TOKEN_UPTO: return "`..'";
    case TOKEN_FROM: return "`<-'";
    case TOKEN_ARROW: return "`->'";
    case TOKEN_IMPLIES: return "`=>'";
    case TOKEN_HIDING: return "symbol \"hiding\"";
    case TOKEN_QUALIFIED: return "symbol \"qualified\"";
    case TOKEN_AS: return "symbol \"as\"";
    default: return "token";
    }
}

}  // namespace

namespace detail {

// The evaluation stack starts empty; an accepted parse leaves exactly one
// slot (that of the end of input, or the import list when the parse
// stopped for imports).
void parseInput(int startToken) {
    State& s = state();
    s.firstToken = true;
    s.startToken = startToken;
    s.topBlockOpened = false;
    stackPointer() = -1;
    if (yyparse() != 0) driver::errorMessage(s.row, "Parser overflow");
    if (stackPointer() != 0) driver::internalError("parseInput");
    stackPointer() = -1;
}

void pushSlot(Cell value) {
    int& sp = stackPointer();
    if (sp >= STACK_LIMIT) driver::errorMessage(state().row, "Parser overflow");
    stackAt(++sp) = value;
}

void reportSyntaxError(const char* context) {
    driver::errorMessage(state().row, "Syntax error in %s (unexpected %s)", context,
                         describeToken(lookaheadToken(), lookaheadValue()));
}

void setParsedExpression(Cell e) { state().parsedExpression = e; }

void firstImportName(Cell module) { state().importNames = cons(module, NIL); }

void addImportName(Cell module) { state().importNames = cons(module, state().importNames); }

// The imports are all read: the loader may want to read some of them
// first, in which case this parse ends here, leaving only the import list
// on the evaluation stack, and the script is parsed again later.
bool stopForImports() {
    State& s = state();
    if (!driver::chaseImports(s.importNames)) return false;
    stackPointer() = 0;
    stackAt(0) = s.importNames;
    driver::goalDone();
    closeInput();
    return true;
}

Cell currentModuleIdent() { return mkCon(module(currentModule()).text); }

// import "file": the script is looked for like a module's file; the value
// names the file found, or is the literal itself when there is none.
Cell findImportedScript(Cell literal) {
    char found[PATH_MAX];
    if (!driver::resolveScriptPath(driver::currentFile(), textString(textOf(literal)), found)) return literal;
    return makePair(STRING_LIT, internText(found));
}

// needPrims_tarn asks for the script's extension library of primitives,
// which the driver attaches or reports that it cannot.
void loadExtraPrimitives(int) { driver::loadExtensionModule(); }

namespace {

void checkTupleArity(int arity, const char* context) {
    if (arity > MAX_TUPLE_ARITY)
        driver::errorMessage(state().row, "Syntax error in %s (tuple of more than %d components)", context,
                             MAX_TUPLE_ARITY);
}

}  // namespace

Cell oneMoreComponent(Cell arity) {
    int n = intValue(arity);
    return makeInt(n > MAX_TUPLE_ARITY ? n : n + 1);
}

Cell tupleConstructor(Cell arity, const char* context) {
    checkTupleArity(intValue(arity), context);
    return makeTuple(intValue(arity));
}

Cell buildTuple(Cell components, const char* context) {
    int arity = listLength(components);
    checkTupleArity(arity, context);
    for (Cell p = components; p != NIL;) {
        Cell rest = snd(p);
        snd(p) = fst(p);
        fst(p) = rest == NIL ? makeTuple(arity) : rest;
        p = rest;
    }
    return components;
}

void installBuiltins() {
    for (BuiltinEntry& b : builtins) b.cell = makePair(b.tag, internText(b.name));
}

void markBuiltins() {
    for (BuiltinEntry& b : builtins) b.cell = markLive(b.cell);
}

void imageBuiltins() {
    for (BuiltinEntry& b : builtins) storage::imageValue("input.builtin", b.cell);
}

void forgetBuiltins() {
    for (BuiltinEntry& b : builtins) b.cell = storage::NIL;
}

}  // namespace detail

void setBuiltin(Builtin which, Cell entity) { builtins[static_cast<int>(which)].cell = entity; }
Cell builtin(Builtin which) { return builtins[static_cast<int>(which)].cell; }

void parseScript(const char* name, long size) {
    input::control(driver::RESET);
    openScriptInput(name, size);
    parseInput(TOKEN_SCRIPT_START);
}

void parseExpression() {
    parseInput(TOKEN_EXPR_START);
    saveLastExpr(state().parsedExpression);
}

Cell parsedExpression() { return state().parsedExpression; }
Cell importNames() { return state().importNames; }

}  // namespace input
