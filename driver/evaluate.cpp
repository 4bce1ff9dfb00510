// The commands that work on the loaded program: evaluation, ":type",
// ":names" and ":module".  Each command that reads an expression or names
// takes a temporary script mark first, so everything it creates is rolled
// back before the next prompt.
#include <cstring>
#include <string>

#include "compiler/compiler.h"
#include "console/console.h"
#include "driver/driver.h"
#include "driver/internal.h"
#include "input/input.h"
#include "machine/machine.h"
#include "output/output.h"
#include "prims/prims.h"
#include "static/analysis.h"
#include "storage/storage.h"
#include "types/types.h"

namespace driver {

using namespace storage;

namespace {

constexpr int NAMES_WIDTH = 79;  // a listing line ends before this column

struct State {
    std::string evaluationModule;  // empty: the last module loaded
    bool statisticsPending = false;  // an evaluation has not printed its statistics yet
    // The expression being wrapped and its type, held for the collector
    // from type checking until the statistics are printed.
    Cell expression = NIL;
    Cell type = NIL;
    Cell printer = NIL;  // the printing application while it is built
    // tarn-run: nothing of the interpreter's own follows the program's output.
    bool programOutputOnly = false;
};
State state;
// A measuring tool's, or none.
EvaluationHook evaluationHook = nullptr;

// "s" unless the count is exactly one.
const char* plural(long count) { return count == 1 ? "" : "s"; }

bool isIOType(Cell type) {
    Cell t = types::isScheme(type) ? types::schemeBody(type) : type;
    return isAp(t) && fst(t) == types::builtins().typeIO;
}

// An evaluation error: the whole report in the error colour, with detail
// lines for the expression and its type in the given order.
[[noreturn]] void evaluationError(const char* message, const char* firstLabel, Cell first, bool firstIsType,
                                  const char* secondLabel, Cell second) {
    console::consoleSetForeground(console::ERROR_COLOUR);
    errorHeader(0);
    console::streamPrintf(stderr, "%s", message);
    console::streamPrintf(stderr, "\n*** %s: ", firstLabel);
    if (firstIsType)
        output::printType(stderr, first);
    else
        output::printExpression(stderr, first);
    console::streamPrintf(stderr, "\n*** %s: ", secondLabel);
    if (firstIsType)
        output::printExpression(stderr, second);
    else
        output::printType(stderr, second);
    console::streamPrintf(stderr, "\n");
    console::consoleSetForeground(console::NORMAL_COLOUR);
    errorEnd();
}

// Make the evaluation module current, forget the current file, take a
// temporary mark and read the expression on the rest of the line.
void commonStart() {
    setCurrentModule(currentEvaluationModule());
    setCurrentFile(nullptr);
    addScriptMark(nullptr);
    input::parseExpression();
    analysis::checkExpression();
}

const char* nameOf(Cell object) {
    if (isName(object)) return textString(name(object).text);
    if (isTycon(object)) return textString(tycon(object).text);
    if (isClass(object)) return textString(cclass(object).text);
    internalError("objToStr");
}

Module moduleOf(Cell object) {
    if (isName(object)) return name(object).mod;
    if (isTycon(object)) return tycon(object).mod;
    return cclass(object).mod;
}

}  // namespace

Module currentEvaluationModule() {
    if (!state.evaluationModule.empty()) {
        Module m = findModule(internText(state.evaluationModule.c_str()));
        if (m != NIL) return m;
    }
    return lastModule();
}

const char* evaluationModuleName() {
    if (scriptsRead() == 0 || moduleHwm() == MODULE_BASE) return "Prelude";
    return textString(module(currentEvaluationModule()).text);
}

void setEvaluationModule(const char* name) { state.evaluationModule = name ? name : ""; }

// The name of an object as written in module m's scope: plain when m
// defines it, otherwise qualified with its defining module's name.
std::string objToStr(Module m, Cell object) {
    const char* text = nameOf(object);
    Module owner = moduleOf(object);
    if (owner == m || owner == NIL) return text;
    return std::string(textString(module(owner).text)) + "." + text;
}

// An expression at the prompt: a value is shown (through its Show
// instance, or the built-in printer when "u" is off) by the action that
// writes its text, an action is run as it is; either runs under tarnIORun.
void evaluateCommand() {
    commonStart();
    Cell& type = state.type;
    Cell& e = state.expression;
    type = types::typeCheckExp(true);
    e = types::typedExpression();
    Cell body = types::isScheme(type) ? types::schemeBody(type) : type;
    if (types::isQualified(body))
        evaluationError("Unresolved overloading", "type       ", type, true, "expression ", e);

    const types::Builtins& b = types::builtins();
    const prims::InternalNames& n = prims::names();
    if (!isIOType(type)) {
        // Every partial result is stored in a root before the next
        // allocation.  The dictionary is held by its instance.
        Cell& printer = state.printer;
        printer = n.print;
        if (toggle('u')) {
            Cell dict = types::dictionaryForShow(b.classShow, type);
            if (dict == NIL)
                evaluationError("Cannot find \"show\" function for:", "expression ", e, false, "of type    ", type);
            printer = ap(b.nameShowsPrec, dict);
        }
        printer = ap(printer, makeInt(0));
        printer = ap(printer, e);
        printer = ap(printer, b.nameNil);
        e = ap(n.tarnPutStr, printer);
        printer = NIL;
    }
    e = ap(n.tarnIORun, e);

    int32_t code = compiler::compileExpression(e);
    e = NIL;
    stackPointer() = -1;
    machine::runCode(code, -1);
    // An action named by a constant (main, typically) runs from a fresh
    // copy of its graph: kept in the Name, its value would hold on to
    // everything the program computes, the whole output of a long run.
    if (isIOType(type)) {
        Cell run = stackAt(0);
        if (isAp(run) && isName(snd(run))) {
            Cell action = machine::freshConstant(snd(run));
            snd(stackAt(0)) = action;
        }
    }

    machine::reductionCount = 0;
    clearAllocationCount();
    clearCollectionCount();
    state.statisticsPending = true;
    setStackScan(false);
    if (evaluationHook) evaluationHook(true);
    Cell failed = machine::evalCatching(stackAt(0));
    if (evaluationHook) evaluationHook(false);
    if (failed != NIL) prims::reportProgramError("Program execution", failed);
    stackPointer() = -1;

    if (toggle('t') && !state.programOutputOnly) {
        console::streamPrintf(stdout, " :: ");
        output::printType(stdout, type);
    }
    type = NIL;
    printStatistics();
}

void setEvaluationHook(EvaluationHook hook) { evaluationHook = hook; }

void setProgramOutputOnly(bool on) { state.programOutputOnly = on; }

void markEvaluationRoots() {
    state.expression = markLive(state.expression);
    state.type = markLive(state.type);
    state.printer = markLive(state.printer);
}

void resetEvaluation() {
    state.expression = NIL;
    state.type = NIL;
    state.printer = NIL;
    state.statisticsPending = false;
}

// The end of an evaluation's output, printed once whether it ended
// normally, by an error or by an interruption: a newline, the counts with
// "s" on, and a collection that gives back what the evaluation used.  For
// tarn-run nothing follows a program that ran to its end, and an error
// report only starts on a line of its own (on standard error, with it).
void finishEvaluation(bool normalEnd) {
    if (!state.statisticsPending) return;
    state.statisticsPending = false;
    if (state.programOutputOnly) {
        if (!normalEnd) console::streamPrintf(stderr, "\n");
    } else {
        console::streamPrintf(stdout, "\n");
        if (toggle('s')) {
            long reductions = machine::reductionCount;
            long cells = allocationCount();
            int collections = collectionCount();
            console::streamPrintf(stdout, "(%lu reduction%s, ", static_cast<unsigned long>(reductions),
                                  plural(reductions));
            console::streamPrintf(stdout, "%lu cell%s", static_cast<unsigned long>(cells), plural(cells));
            if (collections > 0)
                console::streamPrintf(stdout, ", %u garbage collection%s", static_cast<unsigned>(collections),
                                      plural(collections));
            console::streamPrintf(stdout, ")\n");
        }
    }
    console::streamFlush(stdout);
    collectGarbage();
}

void printStatistics() { finishEvaluation(true); }

bool evaluationRunning() { return state.statisticsPending; }

// Only the low byte reaches the process, and a failure must not read as
// success there: a status whose low byte is 0 becomes 1.
void exitProgram(int status) {
    finishEvaluation(true);
    if (status != 0 && !state.programOutputOnly) {
        console::streamPrintf(stdout, "Program exited with status %d\n", status);
        console::streamFlush(stdout);
    }
    int processStatus = status & 0xff;
    if (status != 0 && processStatus == 0) processStatus = 1;
    throw ProgramExit{{}, processStatus};
}

void printPendingStatistics() { finishEvaluation(false); }

// ":type e": the expression and its type, without defaulting.
void typeCommand() {
    commonStart();
    Cell e = analysis::checkedExpression();
    Cell type = types::typeCheckExp(false);
    output::printExpression(stdout, e);
    console::streamPrintf(stdout, " :: ");
    output::printType(stdout, type);
    console::streamPrintf(stdout, "\n");
}

// ":names [pat ...]": every listable name of every loaded module that
// matches a pattern, sorted, wrapped before column 79.
void namesCommand() {
    Module current = currentEvaluationModule();
    setCurrentModule(current);
    addScriptMark(nullptr);
    Cell names = NIL;
    bool anyPattern = false;
    while (const char* pattern = input::readFileArgument()) {
        anyPattern = true;
        std::string copy = pattern;
        names = addNamesMatching(copy.c_str(), names);
    }
    if (!anyPattern) names = addNamesMatching(nullptr, names);
    if (names == NIL) errorMessage(0, "No names selected");
    int column = 0, count = 0;
    for (Cell ns = names; ns != NIL; ns = snd(ns), ++count) {
        std::string text = objToStr(current, fst(ns));
        int width = static_cast<int>(text.size());
        if (column > 0 && column + 1 + width > NAMES_WIDTH) {
            console::streamPutChar('\n', stdout);
            column = 0;
        } else if (column > 0) {
            console::streamPutChar(' ', stdout);
            ++column;
        }
        console::streamPrintf(stdout, "%s", text.c_str());
        column += width;
    }
    console::streamPrintf(stdout, "\n(%d names listed)\n", count);
}

// ":module [name]": the evaluation module becomes the named one (or the
// last loaded, without a name); the editor then opens its file.
void moduleCommand() {
    const char* name = input::readFileArgument();
    setEvaluationModule(name ? name : "");
    if (scriptsRead() == 0 || moduleHwm() == MODULE_BASE) return;
    Module m = currentEvaluationModule();
    setLastEdit(m == moduleOfScript(0) ? scriptFileName(0) : scriptFileOfModule(m), 0);
}

}  // namespace driver
