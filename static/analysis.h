// Static analysis: modules, imports and exports, type, class, instance,
// default and primitive declarations, derived instances, patterns and
// bindings, and the dependency analysis that orders a script's bindings into
// groups for the type checker.
//
// The parser hands declarations over through static/declarations.h while it
// reads a script.  After the parse the loader calls checkDefinitions, which
// runs every check in a fixed order and leaves the script's bindings as
// ordered binding groups; a prompt expression goes through checkExpression.
// Every problem is reported through the driver's error convention and
// abandons the script (or the command).
#pragma once

#include "storage/storage.h"

namespace analysis {

using storage::Cell;
using storage::Class;
using storage::Inst;
using storage::Name;
using storage::Text;
using storage::Tycon;

// RESET, MARK, INSTALL, EXIT and BREAK for this subsystem.
void control(int code);

// ---------------------------------------------------------------- whole scripts

// The static analysis of the script just parsed, module and declarations
// as the parser handed them over.
void checkDefinitions();

// The expression typed at the prompt (input::parsedExpression()), its
// variables resolved in the current module's scope.  The result is
// checkedExpression().
void checkExpression();
Cell checkedExpression();

// What checkDefinitions leaves for the type checker and the compiler; each
// stays until the next script is parsed.
Cell bindingGroups();    // top-level groups, dependencies first; each a list of bindings
Cell scriptSelectors();  // the selector Names the script defined
Cell scriptInstances();  // its instances (declared, then derived), source order
Cell scriptClasses();    // its classes, source order
Cell restrictedSyns();   // pair(Tycon, variables) for each restricted synonym
Cell generatedNames();   // names whose code the compiler must produce
Cell currentDefaults();  // the default types in force for the script
Cell savedDefaults();    // the defaults in force after the last loaded script

// ---------------------------------------------------------------- services

// Resolves the names of a type written in a declaration or signature: type
// variables become the offset of their position in tyvars (a list of
// variable identifier cells), constructor names their Tycon.
Cell depTypeExp(int line, Cell tyvars, Cell type);
// Expands every synonym applied to at least its arity of arguments.
Cell expandSynonyms(Cell type);
// Checks an explicit signature type and returns it as a type scheme (or the
// plain type when it has no variables), kind-checked.
Cell checkSignatureType(int line, const char* where, Cell name, Cell type);

// The Eval instance of a built-in type constructor (or tuple) with an empty
// context, for the prelude linkage of the type checker.
Inst addEvalInstance(Cell head, int arity, int line);
// Derives the instances of Eq, Ord and Show for the tuples of two to five
// components, and of Read and Ix for those of two and three (prelude
// linkage).
// Their members are generated with the script's derived instances.
void deriveTupleInstances();

// The bindings of a declaration list (where, let, class and instance bodies,
// the top level), in source order.
Cell checkBindings(Cell decls);
// The bindings of a list analysed for their dependencies: a list of groups.
Cell analyseBindings(Cell bindings);
// The component algorithm over Tycons and Classes whose kind field holds
// the list of the script's own Tycons and Classes they mention.  Returns
// the groups, dependencies first.
Cell strongComponents(Cell nodes);

}  // namespace analysis
