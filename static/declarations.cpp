// The parser's hand-over points into static analysis.  Starting a module
// is module-table work and happens at once; everything else is kept for
// static analysis, which checks the script's declarations after its parse.
#include "static/declarations.h"

#include <initializer_list>

#include "driver/driver.h"

namespace analysis {

using namespace storage;

namespace {

// The declaration lists of the script being read.  Cleared before each
// parse and at RESET, marked at MARK.
Declarations kept = {};

// Conses pair(line, parts) onto a list.  parts is put on the list first,
// so it is reachable while the line's Int (which may be boxed) is made.
void keep(Cell& list, int line, Cell parts) {
    list = cons(parts, list);
    fst(list) = makePair(makeLine(line), fst(list));
}

}  // namespace

void startModule(Cell name) {
    if (!isTagged(name, CON_NAME)) driver::internalError("startModule");
    Text text = textOf(name);
    Module m = findModule(text);
    if (m == NIL) {
        m = addModule(text);
    } else if (scriptCount() > 0) {
        driver::errorMessage(0, "Module \"%s\" already loaded", textString(text));
    }
    setCurrentModule(m);
}

void setExportList(Cell exports) { module(currentModule()).exports = exports; }

void addQualImport(Cell moduleName, Cell alias) {
    ModuleRecord& m = module(currentModule());
    m.qualImports = cons(makePair(alias, moduleName), m.qualImports);
}

void addUnqualImport(Cell moduleName, Cell importList) {
    kept.unqualImports = cons(makePair(moduleName, importList), kept.unqualImports);
}

void defineTycon(int line, Cell lhs, Cell rhs, Cell what) {
    keep(kept.typeDecls, line, makePair(lhs, makePair(rhs, what)));
}

void defineClass(int line, Cell head, Cell decls) { keep(kept.classDecls, line, makePair(head, decls)); }

void defineInstance(int line, Cell head, Cell decls) { keep(kept.instanceDecls, line, makePair(head, decls)); }

void defineDefault(int line, Cell types) { keep(kept.defaultDecls, line, types); }

void definePrimitives(int line, Cell prims, Cell type) { keep(kept.primDecls, line, makePair(prims, type)); }

void addFixityOperator(Cell op) { kept.fixityOps = cons(op, kept.fixityOps); }

void setValueDecls(Cell decls) { kept.valueDecls = decls; }
Cell valueDecls() { return kept.valueDecls; }

const Declarations& declarations() { return kept; }

void clearDeclarations() { kept = {}; }

void imageDeclarations() { imageValue("analysis.declarations", kept); }

void markDeclarations() {
    for (Cell* list : {&kept.typeDecls, &kept.classDecls, &kept.instanceDecls, &kept.primDecls,
                       &kept.defaultDecls, &kept.unqualImports, &kept.fixityOps, &kept.valueDecls})
        *list = markLive(*list);
}

}  // namespace analysis
