// The commands that work on the loaded program: evaluation, ":type",
// ":names" and ":module".  Each command that reads an expression or names
// takes a temporary script mark first, so everything it creates is rolled
// back before the next prompt.
#include <cstring>
#include <string>

#include "console/console.h"
#include "driver/driver.h"
#include "driver/internal.h"
#include "input/input.h"
#include "output/output.h"
#include "static/analysis.h"
#include "storage/storage.h"
#include "types/types.h"

namespace driver {

using namespace storage;

namespace {

constexpr int NAMES_WIDTH = 79;  // a listing line ends before this column

struct State {
    std::string evaluationModule;  // empty: the last module loaded
};
State state;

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

// The expression is read, checked and typed, so that its errors are
// reported; running it needs the compiler and the machine, which Tarn does
// not have yet.
void evaluateCommand() {
    commonStart();
    types::typeCheckExp(true);
    errorMessage(0, "Evaluation of expressions is not available in this version of Tarn");
}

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
