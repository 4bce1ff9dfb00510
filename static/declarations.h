// The declarations of a script, as the parser hands them to static
// analysis: the module being defined, its export list and imports, and the
// type, class, instance, default, primitive, fixity and value declarations.
// Static analysis checks them once the whole script has been parsed; until
// then they are kept here, as the parser built them.
#pragma once

#include "storage/storage.h"

namespace analysis {

using storage::Cell;

// Starts the module of a script: name is a constructor identifier cell.
// A new name creates the module; a name already in the module table is
// reused while the prelude is read and an error afterwards.
void startModule(Cell name);

// The parsed export list of the current module.
void setExportList(Cell exports);

// import M as A: the qualifier A (M itself without "as") for module M.
void addQualImport(Cell module, Cell alias);
// An import of M's entities: ALL_ITEMS, HIDING_LIST(items) or a list.
void addUnqualImport(Cell module, Cell importList);

// type, data and newtype: what is TYPE_SYNONYM, RESTRICTED_SYN, DATA_TYPE
// or NEW_TYPE; lhs and rhs as parsed.
void defineTycon(int line, Cell lhs, Cell rhs, Cell what);
void defineClass(int line, Cell head, Cell decls);
void defineInstance(int line, Cell head, Cell decls);
void defineDefault(int line, Cell types);
void definePrimitives(int line, Cell prims, Cell type);
// An operator given a fixity by this script.
void addFixityOperator(Cell op);

// The script's value declarations (bindings and SIG_DECL nodes).
void setValueDecls(Cell decls);
Cell valueDecls();

// What the parser handed over, kept for static analysis.  Each list holds
// its declarations last first; every element is one list cell
// pair(line as an Int, the declaration's parts) as described below.
//   typeDecls      pair(line, pair(lhs, pair(rhs, what)))
//   classDecls     pair(line, pair(head, decls))
//   instanceDecls  pair(line, pair(head, decls))
//   primDecls      pair(line, pair(prims, type))
//   defaultDecls   pair(line, types)
//   unqualImports  pair(module, importList)
//   fixityOps      the operator identifier cells
struct Declarations {
    Cell typeDecls;
    Cell classDecls;
    Cell instanceDecls;
    Cell primDecls;
    Cell defaultDecls;
    Cell unqualImports;
    Cell fixityOps;
    Cell valueDecls;
};
const Declarations& declarations();

// Forgets every declaration handed over (before each script is parsed and
// at RESET).
void clearDeclarations();
// Marks the declaration lists for the garbage collector (MARK).
void markDeclarations();
// Saves or restores them (SAVE_IMAGE, RESTORE_IMAGE).
void imageDeclarations();

}  // namespace analysis
