// The fixture of the input tests: storage, input and the declaration lists
// installed on a small heap, helpers that lex or parse a text, and a
// printer that writes a syntax tree as a compact term so that a test can
// compare whole shapes.  Header only, because the same helpers serve the
// collect-at-every-allocation program, which builds only storage_* and
// stress_* files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "input/detail.h"
#include "input/grammar.hpp"
#include "input/input.h"
#include "static/analysis.h"
#include "static/declarations.h"
#include "storage_fixture.h"

namespace input_test {

using storage::Cell;

inline std::string show(Cell c);

inline std::string showList(Cell xs) {
    std::string s = "[";
    for (Cell p = xs; p != storage::NIL; p = storage::snd(p)) s += (p == xs ? "" : ", ") + show(storage::fst(p));
    return s + "]";
}

// A binding "lhs = e" (the right-hand side's line left out), a guarded
// right-hand side "lhs | g = e | ...", or a signature "vars :: type".
inline std::string showDecl(Cell d) {
    using namespace storage;
    if (fst(d) == SIG_DECL) return showList(fst(snd(snd(d)))) + " :: " + show(snd(snd(snd(d))));
    Cell rhs = snd(d);
    if (isTag(fst(rhs))) return show(fst(d)) + " = " + show(rhs);
    return show(fst(d)) + " = " + show(snd(rhs));
}

inline std::string showDecls(Cell ds) {
    std::string s = "[";
    for (Cell p = ds; p != storage::NIL; p = storage::snd(p)) s += (p == ds ? "" : ", ") + showDecl(storage::fst(p));
    return s + "]";
}

// The fields of a tagged node, by the node's shape.
inline std::string showFields(Cell tag, Cell x) {
    using namespace storage;
    auto two = [](const std::string& a, const std::string& b) { return a + "; " + b; };
    switch (tag) {
    case LET_EXPR: return two(showDecls(fst(x)), show(snd(x)));
    case LAMBDA: return two(showList(fst(x)), show(snd(snd(x))));
    case IF_EXPR: return two(show(fst(x)), two(show(fst(snd(x))), show(snd(snd(x)))));
    case CASE_EXPR:
    case DO_EXPR:
    case LIST_COMP:
    case LABELLED_CON: return two(show(fst(x)), showList(snd(x)));
    case LIST_EXPR:
    case HIDING_LIST: return showList(x);
    case GUARD_LIST: {
        std::string s;
        for (Cell p = x; p != NIL; p = snd(p))
            s += (p == x ? "" : "; ") + show(fst(snd(fst(p)))) + " = " + show(snd(snd(fst(p))));
        return s;
    }
    case SIG_EXPR:
    case AS_PAT:
    case GEN_QUAL:
    case RECORD_CON: return two(show(fst(x)), show(snd(x)));
    case CONTEXT_TYPE: return two(showList(fst(x)), show(snd(x)));
    default: return show(x);
    }
}

// The tree as a term: identifiers by name, literals as written (strings
// quoted, characters as 'c', Integers with a trailing I), applications as
// (f x y), tagged nodes as TAG(fields), tuple constructors as (,,), NIL as
// []. List cells look like applications; callers that know a value is a
// list print it with showList.
inline std::string show(Cell c) {
    using namespace storage;
    if (c == NIL) return "[]";
    if (isTuple(c)) return tupleArity(c) == 0 ? "()" : "(" + std::string(tupleArity(c) - 1, ',') + ")";
    if (isChar(c)) return std::string("'") + static_cast<char>(charCode(c)) + "'";
    if (isInt(c)) return std::to_string(intValue(c));
    if (!isPair(c)) {
        const char* name = tagName(c);
        return name ? name : "#" + std::to_string(c);
    }
    Cell tag = fst(c);
    if (isIdent(c)) return identToStr(c);
    if (tag == STRING_LIT) return std::string("\"") + textString(snd(c)) + "\"";
    if (tag == BOXED_FLOAT) return floatToText(floatValue(c));
    if (tag == BIG_POS || tag == BIG_NEG) {
        std::string digits;
        for (Cell d = snd(c); d != NIL; d = snd(d)) {
            int v = intValue(fst(d));
            digits = (snd(d) == NIL ? std::to_string(v) : std::string(v < 10 ? "0" : "") + std::to_string(v)) + digits;
        }
        return (tag == BIG_NEG ? "-" : "") + digits + "I";
    }
    if (isTag(tag)) return std::string(tagName(tag)) + "(" + showFields(tag, snd(c)) + ")";
    // Walked by hand: the printer must not allocate, since the stress
    // build collects at every allocation with the stack scan off.
    std::vector<Cell> args;
    Cell head = c;
    for (; isAp(head); head = fst(head)) args.push_back(snd(head));
    std::string s = "(" + show(head);
    for (auto a = args.rbegin(); a != args.rend(); ++a) s += " " + show(*a);
    return s + ")";
}

class InputTest : public storage_test::StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        driver::setToggle('e', true);
        driver::setToggle('l', false);
        driver::setToggle('i', false);
        driver::setToggle('.', false);
        input::control(driver::INSTALL);
        analysis::control(driver::INSTALL);
        storage::stackPointer() = -1;
    }
    void TearDown() override {
        input::control(driver::RESET);
        for (const std::string& f : files) unlink(f.c_str());
        StorageTest::TearDown();
    }

    // Parses text as a prompt expression and prints the tree.
    std::string expr(const char* text) {
        input::openStringInput(text);
        input::detail::parseInput(TOKEN_EXPR_START);
        return show(input::parsedExpression());
    }

    // The message of the error that parsing text reports, without the
    // header, or "<no error>".
    std::string exprError(const char* text) {
        return messageOf([&] { expr(text); });
    }

    // Writes a script file in the scratch directory and parses it.
    std::string writeScript(const char* text, const char* name = "script.hs") {
        // Test cases run as parallel processes: each writes its own files.
        std::string path = std::string(::testing::TempDir()) + std::to_string(getpid()) + "_" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs(text, f);
        std::fclose(f);
        files.push_back(path);
        return path;
    }
    void parseScript(const char* text, const char* name = "script.hs") {
        std::string path = writeScript(text, name);
        driver::setCurrentFile(path.c_str());
        input::parseScript(path.c_str(), static_cast<long>(std::string(text).size()));
        driver::setCurrentFile(nullptr);
    }
    std::string scriptError(const char* text, const char* name = "script.hs") {
        return messageOf([&] { parseScript(text, name); });
    }
    // The value declarations of the last script, in source order.
    std::string decls() {
        std::vector<Cell> ds;
        for (Cell p = analysis::valueDecls(); p != storage::NIL; p = storage::snd(p)) ds.push_back(storage::fst(p));
        std::string s = "[";
        for (auto d = ds.rbegin(); d != ds.rend(); ++d) s += (d == ds.rbegin() ? "" : ", ") + showDecl(*d);
        return s + "]";
    }

    // Everything after "ERROR ...: " of the one error reported by f.
    template <typename F>
    std::string messageOf(F&& f) {
        std::string out = storage_test::failureOf(f);
        size_t at = out.find("ERROR");
        if (at == std::string::npos) return out;
        size_t colon = out.find(": ", at);
        std::string message = out.substr(colon + 2);
        if (!message.empty() && message.back() == '\n') message.pop_back();
        return message;
    }

    // The tokens of text, each as its kind and value ("varid x", "numlit
    // 31") or as the token itself ("`('", "keyword \"let\"").
    std::vector<std::string> tokens(const char* text) {
        using namespace input::detail;
        input::openStringInput(text);
        std::vector<std::string> out;
        for (;;) {
            storage::stackPointer() = -1;
            int t = nextToken();
            if (t == 0) break;
            out.push_back(tokenText(t, state().tokenValue));
        }
        return out;
    }
    static std::string tokenText(int t, Cell value) {
        switch (t) {
        case TOKEN_VARID: return "varid " + show(value);
        case TOKEN_CONID: return "conid " + show(value);
        case TOKEN_VARSYM: return "varsym " + show(value);
        case TOKEN_CONSYM: return "consym " + show(value);
        case TOKEN_QVARID: return "qvarid " + show(value);
        case TOKEN_QCONID: return "qconid " + show(value);
        case TOKEN_QVARSYM: return "qvarsym " + show(value);
        case TOKEN_QCONSYM: return "qconsym " + show(value);
        case TOKEN_NUMLIT: return "numlit " + show(value);
        case TOKEN_CHARLIT: return "char " + show(value);
        case TOKEN_STRINGLIT: return "string " + show(value);
        case TOKEN_COCO: return "::";
        case TOKEN_UPTO: return "..";
        case TOKEN_ARROW: return "->";
        case TOKEN_IMPLIES: return "=>";
        case TOKEN_LET: return "let";
        case TOKEN_IN: return "in";
        case TOKEN_WHERE: return "where";
        case TOKEN_OF: return "of";
        case TOKEN_DO: return "do";
        case TOKEN_CASE: return "case";
        case TOKEN_HIDING: return "hiding";
        default: return t < 256 ? std::string(1, static_cast<char>(t)) : "token " + std::to_string(t);
        }
    }

    std::vector<std::string> files;
};

}  // namespace input_test
