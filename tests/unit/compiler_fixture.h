// The fixture of the compiler tests: the whole interpreter installed and
// the real prelude loaded once per test program (parsed, checked, typed
// and compiled by the loader); each test loads its scripts on top of it
// through the loader too, and evaluates expressions as the prompt would
// compile them: the expression's code builds its graph, the machine
// evaluates it, and the value is rendered by walking it with eval.
// Header only, so that the collect-at-every-allocation program can build
// the same tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "compiler/compiler.h"
#include "driver/driver.h"
#include "driver/internal.h"
#include "input/input.h"
#include "interpreter_install.h"
#include "machine/machine.h"
#include "static/analysis.h"
#include "static/typehooks.h"
#include "storage/storage.h"
#include "test_console.h"
#include "types/types.h"

namespace compiler_test {

using storage::Cell;
using storage::Name;


class CompilerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing_interpreter::install();
        // Each script is compiled with the machine-stack scan off: the
        // compiler keeps what it holds in roots of its own.
        analysis::TypeHooks hooks = analysis::typeHooks();
        typeCheckScript() = hooks.typeCheckScript;
        hooks.typeCheckScript = [] {
            typeCheckScript()();
            storage::setStackScan(false);
        };
        analysis::setTypeHooks(hooks);
        try {
            driver::readScriptFiles(0);
        } catch (const driver::RecoveryJump&) {
            preludeError() = testing_console::capture().out;
        }
    }
    static void TearDownTestSuite() { driver::broadcastControl(driver::EXIT); }

    void SetUp() override {
        ASSERT_EQ(preludeError(), "") << "the prelude must load";
        reset();
    }
    void TearDown() override {
        driver::dropScriptNamesFrom(1);
        reset();
        for (const std::string& f : files) unlink(f.c_str());
    }

    static void (*&typeCheckScript())() {
        static void (*check)() = nullptr;
        return check;
    }
    static std::string& preludeError() {
        static std::string error;
        return error;
    }

    // What the command loop does before each prompt.
    static void reset() {
        driver::broadcastControl(driver::RESET);
        if (driver::scriptsRead() > 0) storage::rollBackScripts(driver::scriptsRead() - 1);
        storage::setStackScan(true);
        testing_console::capture().out.clear();
    }

    // Loads a script through the loader, on top of those loaded so far.
    void load(const char* text) {
        std::string path = std::string(::testing::TempDir()) + std::to_string(getpid()) + "_" +
                           std::to_string(files.size()) + ".hs";
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs(text, f);
        std::fclose(f);
        files.push_back(path);
        driver::addScriptFile(path.c_str(), false);
        driver::readScriptFiles(1);
        storage::setStackScan(true);
        reset();
    }
    // The message of the error that loading text reports, without the
    // header, or "<no error>".
    std::string loadError(const char* text) {
        return messageOf([&] { load(text); });
    }

    // The prompt expression text, checked, typed with defaulting and
    // compiled: the address of its code.
    int32_t compile(const char* text) {
        storage::setCurrentModule(driver::currentEvaluationModule());
        storage::addScriptMark(nullptr);
        input::openStringInput(text);
        input::parseExpression();
        analysis::checkExpression();
        types::typeCheckExp(true);
        storage::setStackScan(false);
        int32_t code = compiler::compileExpression(types::typedExpression());
        storage::setStackScan(true);
        return code;
    }

    // The value of the expression, rendered (see render), with the prompt's
    // temporary objects rolled back afterwards.
    std::string eval(const char* text) {
        int32_t code = compile(text);
        storage::stackPointer() = -1;
        storage::setStackScan(false);
        machine::runCode(code, -1);
        std::string s = render(limit);
        reset();
        return s;
    }
    // Loads the script, then checks each expression's rendered value.
    void expectValues(const char* script, std::initializer_list<std::pair<const char*, const char*>> cases) {
        ASSERT_EQ(loadError(script), "<no error>");
        for (const auto& [expression, expected] : cases) {
            std::string value;
            std::string error = messageOf([&] { value = eval(expression); });
            EXPECT_EQ(error, "<no error>") << expression;
            EXPECT_EQ(value, expected) << expression;
        }
    }
    // The text of the error that evaluating the expression reports.
    std::string evalError(const char* text) {
        std::string s = messageOf([&] { eval(text); });
        reset();
        return s;
    }

    // The value on top of the evaluation stack, evaluated as far as
    // printing needs and popped: Ints, characters, constructors applied to
    // their rendered arguments (in parentheses when they have any), lists
    // in brackets and strings in quotes; at most `budget` list elements.
    static std::string render(int budget) {
        using namespace storage;
        int entry = stackPointer() - 1;
        machine::eval(stackAt(stackPointer()));
        Cell head = machine::resultHead;
        int n = machine::resultArgCount;
        std::string s;
        if (isInt(head) && (!isPair(head) || isTagged(head, INT_VALUE))) {
            s = std::to_string(machine::resultInt);
        } else if (isChar(head)) {
            s = std::string("'") + static_cast<char>(charCode(head)) + "'";
        } else if (head == types::builtins().nameNil) {
            s = "[]";
        } else if (head == types::builtins().nameCons) {
            s = renderList(entry, budget);
        } else if (isTuple(head)) {
            s = "(";
            for (int i = 1; i <= n; ++i) s += (i > 1 ? "," : "") + renderArgument(entry, n, i, budget);
            s += ")";
        } else if (isName(head) && name(head).number >= 2) {
            s = textString(name(head).text);
            for (int i = 1; i <= n; ++i) s += " " + parenthesised(renderArgument(entry, n, i, budget));
            if (n > 0) s = "(" + s + ")";
        } else {
            s = "<function>";
        }
        stackPointer() = entry;
        return s;
    }

    // Argument i (1 = first) of the value whose arguments lie above entry
    // + 1 (the value's own slot), the first on top.
    static std::string renderArgument(int entry, int n, int i, int budget) {
        Cell c = storage::stackAt(entry + 1 + n - i + 1);
        machine::push(c);
        return render(budget);
    }
    static std::string parenthesised(const std::string& s) {
        return s.find(' ') != std::string::npos && s[0] != '(' && s[0] != '[' && s[0] != '"' ? "(" + s + ")" : s;
    }
    // A list whose first cell has been evaluated: its elements in
    // brackets, or a string in quotes when they are all characters.
    static std::string renderList(int entry, int budget) {
        std::vector<std::string> items;
        bool chars = true;
        // The spine: head on top, tail below it; walk the tail in its slot.
        for (;;) {
            if (budget-- <= 0) {
                items.push_back("...");
                chars = false;
                break;
            }
            std::string x = renderArgument(entry, 2, 1, budget);
            chars = chars && x.size() == 3 && x[0] == '\'';
            items.push_back(x);
            Cell tail = storage::stackAt(entry + 2);
            storage::stackPointer() = entry + 1;
            storage::stackAt(entry + 1) = tail;
            machine::eval(tail);
            if (machine::resultHead != types::builtins().nameCons) break;
        }
        std::string s;
        if (chars) {
            for (const std::string& x : items) s += x[1];
            return "\"" + s + "\"";
        }
        for (const std::string& x : items) s += (s.empty() ? "" : ",") + x;
        return "[" + s + "]";
    }

    // The listing of a Name's code, one instruction a line, without
    // addresses; jump targets relative to the instruction ("TEST_CON True
    // else +5", "JUMP +4") or FAIL for the shared fail instruction.
    static std::string listing(Name n) {
        char* buffer = nullptr;
        size_t size = 0;
        FILE* stream = open_memstream(&buffer, &size);
        machine::disassemble(stream, storage::name(n).code);
        std::fclose(stream);
        std::string raw(buffer, size);
        std::free(buffer);
        // Each line: address, two blanks, the instruction; the first line
        // is the block header.
        std::string out;
        size_t at = raw.find('\n') + 1;
        while (at < raw.size()) {
            size_t end = raw.find('\n', at);
            std::string line = raw.substr(at, end - at);
            size_t text = line.find_first_not_of(' ');
            long address = std::stol(line.substr(text));
            text = line.find("  ", text) + 2;
            std::string instruction = line.substr(text);
            while (!instruction.empty() && instruction.back() == ' ') instruction.pop_back();
            std::string squeezed;
            for (char c : instruction)
                if (!(c == ' ' && !squeezed.empty() && squeezed.back() == ' ')) squeezed += c;
            bool jump = squeezed.rfind("JUMP ", 0) == 0;
            size_t target = jump ? 5 : squeezed.find(" else ");
            if (target != std::string::npos) {
                size_t digits = jump ? target : target + 6;
                long to = std::stol(squeezed.substr(digits));
                squeezed = squeezed.substr(0, digits) + (to == 0 ? "FAIL" : "+" + std::to_string(to - address));
            }
            out += squeezed + "\n";
            at = end + 1;
        }
        return out;
    }
    static Name nameOf(const char* text) { return storage::findName(storage::internText(text)); }
    // The Names a Name's code pushes with PUSH_CELL, in order.
    static std::vector<Name> namesPushed(Name n) {
        std::vector<Name> pushed;
        const machine::Word* code = machine::codeStore();
        int32_t at = storage::name(n).code, end = at + code[at - 1];
        while (at < end) {
            int op = code[at];
            if (op == machine::PUSH_CELL && storage::isName(code[at + 1])) pushed.push_back(code[at + 1]);
            at += 1 + machine::opOperands(op);
        }
        return pushed;
    }
    static std::string listing(const char* text) { return listing(nameOf(text)); }

    // Everything after "ERROR ...: " of the one error reported by f, or
    // what it printed (a program error), or "<no error>".
    template <typename F>
    static std::string messageOf(F&& f) {
        testing_console::capture().out.clear();
        try {
            f();
        } catch (const driver::RecoveryJump&) {
            std::string out = testing_console::capture().out;
            size_t at = out.find("ERROR");
            if (at == std::string::npos) {
                while (!out.empty() && (out.front() == '\n')) out.erase(0, 1);
                return out;
            }
            size_t colon = out.find(": ", at);
            std::string message = out.substr(colon + 2);
            while (!message.empty() && message.back() == '\n') message.pop_back();
            return message;
        }
        return "<no error>";
    }

    int limit = 40;
    std::vector<std::string> files;
};

}  // namespace compiler_test
