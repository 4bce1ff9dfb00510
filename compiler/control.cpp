// The compiler's control step, its one State record, and the small helpers
// its files share.
#include "driver/driver.h"
#include "compiler/internal.h"
#include "prims/prims.h"
#include "types/types.h"

namespace compiler {

using namespace storage;

namespace detail {

namespace {
State theState;
}  // namespace

State& state() { return theState; }

Cell valueBinding(Cell var, Cell e) {
    Cell alt = mkAlt(NIL, e);
    return makePair(var, cons(alt, NIL));
}

bool isNewtypeConstructor(Cell c) {
    return isName(c) && name(c).number >= 2 && name(c).defn == prims::names().id && name(c).defn != NIL;
}

Cell constructorHead(Cell p) {
    Cell head = p;
    while (isAp(head)) head = fst(head);
    if (isTuple(head)) return head;
    if (isName(head) && name(head).number >= 2) return head;
    return NIL;
}

Name consName() { return types::builtins().nameCons; }
Name nilName() { return types::builtins().nameNil; }

void addOnce(Cell& list, Cell x) {
    if (memberOf(x, list) == NIL) list = cons(x, list);
}

}  // namespace detail

// Every control code puts the state back to its start (RESET also after a
// load or command abandoned half-way); MARK traces the lists of the
// function being compiled.
void control(int code) {
    detail::State& s = detail::state();
    switch (code) {
    case driver::INSTALL:
    case driver::RESET:
    case driver::BREAK:
    case driver::EXIT: s = detail::State{}; break;
    case driver::MARK:
        s.freeOffsets = markLive(s.freeOffsets);
        s.usedFunctions = markLive(s.usedFunctions);
        s.finishFree = markLive(s.finishFree);
        s.compiling = markLive(s.compiling);
        break;
    case driver::SAVE_IMAGE:
    case driver::RESTORE_IMAGE: imageValue("compiler.state", s); break;
    default: break;
    }
}

}  // namespace compiler
