// Hooks through which static analysis reaches the parts of the type checker
// that are not written yet: the linkage of the prelude's standard types and
// names, and the type checking of a whole script.  The type checker installs
// them (setTypeHooks) when it provides them; until then a hook is null and
// the step that would call it is skipped, visibly, where it stands.
//
// Kind inference is called directly through types/types.h.
#pragma once

namespace analysis {

struct TypeHooks {
    // Looks up the prelude's standard types and classes once, adds the
    // Eval instances of the built-in constructors and the derived tuple
    // instances (through addEvalInstance and deriveTupleInstances).
    // Called before the type declarations of a script are checked.
    void (*linkStandardTypes)() = nullptr;
    // Looks up the prelude's standard constructors and members once.
    // Called after the script's instance declarations are checked.
    void (*linkStandardNames)() = nullptr;
    // Type-checks the script that checkDefinitions has just analysed.  The
    // loader calls it after checkDefinitions; static analysis never does.
    void (*typeCheckScript)() = nullptr;
};

void setTypeHooks(const TypeHooks& hooks);
const TypeHooks& typeHooks();

}  // namespace analysis
