// The control entry of static analysis, its one State record, and the type
// checker's hooks.
#include <initializer_list>

#include "driver/driver.h"
#include "static/internal.h"
#include "static/typehooks.h"

namespace analysis {

namespace detail {

namespace {
State theState;
TypeHooks hooks;
}  // namespace

State& state() { return theState; }

// Everything that belongs to one script goes; what lasts between scripts
// stays: the defaults after the last script and the Prelude's Num class.
void resetScriptState() {
    State& s = state();
    Cell saved = s.savedDefaults;
    Class num = s.numClass;
    s = State{};
    s.savedDefaults = saved;
    s.numClass = num;
}

}  // namespace detail

void setTypeHooks(const TypeHooks& h) { detail::hooks = h; }
const TypeHooks& typeHooks() { return detail::hooks; }

// RESET: the per-script lists go (they only live for one load or prompt
// command).  INSTALL: nothing survives.  MARK: every cell of the State.
void control(int code) {
    using storage::markLive;
    detail::State& s = detail::state();
    switch (code) {
    case driver::INSTALL:
    case driver::EXIT:
        s = detail::State{};
        clearDeclarations();
        break;
    case driver::RESET:
        detail::resetScriptState();
        clearDeclarations();
        break;
    case driver::MARK:
        markDeclarations();
        for (Cell* c : {&s.typeDecls, &s.classDecls, &s.instanceDecls, &s.primDecls, &s.unqualImports,
                        &s.restrictedSyns, &s.valueDecls, &s.selectorNames, &s.generatedNames,
                        &s.checkedExpression, &s.mentioned, &s.labelledCons, &s.dataContexts,
                        &s.currentDefaults, &s.defaultTypes, &s.savedDefaults, &s.derivedInsts,
                        &s.freshVars, &s.patternVars, &s.frames})
            *c = markLive(*c);
        break;
    case driver::SAVE_IMAGE:
    case driver::RESTORE_IMAGE:
        storage::imageValue("analysis.state", s);
        imageDeclarations();
        break;
    default:
        break;
    }
}

}  // namespace analysis
