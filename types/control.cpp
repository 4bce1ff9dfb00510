// The type checker's control entry and its one State record.
#include "driver/driver.h"
#include "types/internal.h"

namespace types {

namespace detail {

State theState;

namespace {

void resetAll() {
    emptySubstitution();
    state().unifyReason = nullptr;
    state().testOnly = false;
    resetKinds();
    resetPredicates();
    resetInference();
}

}  // namespace

// Everything but the substitution's slots (RESET empties them, after a load
// as after a restore) and the reason of the last failed unification, a
// static message of this process.
void imageState() {
    using storage::imageValue;
    State& s = state();
    imageValue("types.currentType", s.currentType);
    imageValue("types.currentBase", s.currentBase);
    imageValue("types.pendingContext", s.pendingContext);
    imageValue("types.genericCount", s.genericCount);
    imageValue("types.genericList", s.genericList);
    imageValue("types.testOnly", s.testOnly);
    imageValue("types.kindBase", s.kindBase);
    imageValue("types.pendingSchemes", s.pendingSchemes);
    imageValue("types.simpleKinds", s.simpleKinds);
    imageValue("types.kindPatterns", s.kindPatterns);
    imageValue("types.pendingPreds", s.pendingPreds);
    imageValue("types.evidenceList", s.evidenceList);
    imageValue("types.deferredPreds", s.deferredPreds);
    imageValue("types.fixedVarCount", s.fixedVarCount);
    imageValue("types.resolutionLine", s.resolutionLine);
    imageValue("types.pendingDictionaries", s.pendingDictionaries);
    imageValue("types.evalDictionary", s.evalDictionary);
    imageValue("types.typingMode", s.typingMode);
    imageValue("types.declaredLevels", s.declaredLevels);
    imageValue("types.patternLevels", s.patternLevels);
    imageValue("types.occurrenceLevels", s.occurrenceLevels);
    imageValue("types.tupleTypes", s.tupleTypes);
    imageValue("types.typedExpression", s.typedExpression);
    imageValue("types.typedMembers", s.typedMembers);
    imageValue("types.builtins", s.builtins);
}

}  // namespace detail

Builtins& builtins() { return detail::state().builtins; }

// RESET: everything a command may have left behind goes: the substitution
// (given back if it grew), the failure reason and test-only mode, the
// pending quantifier kinds, the predicate lists, and the dictionaries whose
// member fills an abandoned script check left pending.
// RESET also leaves the typing mode at expressions and empties the scope
// stacks.
// MARK: every cell the subsystem holds (substitution.cpp, kinds.cpp,
// predicates.cpp, infer_expr.cpp and linkage.cpp list their own).
// INSTALL: the built-in handles are cleared, the caches emptied and the
// shared Eval dictionary made, storage being installed already; then the
// prelude module with the built-in types and constructors is made and the
// hooks static analysis calls are installed.
void control(int code) {
    switch (code) {
    case driver::RESET:
        detail::resetAll();
        break;
    case driver::MARK:
        detail::markSubstitution();
        detail::markKinds();
        detail::markPredicates();
        detail::markInference();
        detail::markBuiltins();
        break;
    case driver::EXIT:
        // The heap goes with the interpreter: no cell of it may be marked
        // in a later one (unit tests install several in one process).
        detail::state() = detail::State{};
        break;
    case driver::INSTALL:
        detail::state().builtins = Builtins{};
        detail::installKinds();
        detail::resetAll();
        detail::installDictionaries();
        detail::installBuiltinObjects();
        break;
    case driver::SAVE_IMAGE:
    case driver::RESTORE_IMAGE:
        detail::imageState();
        break;
    default:
        break;
    }
}

}  // namespace types
