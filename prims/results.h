// What the control, numeric and Integer primitives share: the prelude's
// Bool and Ordering values, results built with the allocation discipline of
// a running program, and the routines that rows of several families share.
//
// While a program runs the collector does not scan the machine stack, so a
// result made of several pairs is put together with its parts on the
// evaluation stack (whatever a routine pushes is dropped when it returns).
#pragma once

#include "machine/machine.h"
#include "prims/internal.h"
#include "types/types.h"

namespace prims::detail {

inline storage::Cell boolValue(bool b) { return b ? types::builtins().nameTrue : types::builtins().nameFalse; }
// LT, EQ or GT for a comparison result below, at or above 0.
template <typename Difference>
storage::Cell orderingValue(Difference c) {
    const types::Builtins& b = types::builtins();
    return c < 0 ? b.nameLT : c > 0 ? b.nameGT : b.nameEQ;
}

// The relations that the Eq and Ord instances of the primitive types give
// one primitive each (so that each costs one reduction, not a call of a
// class default), on the sign of the comparison of the two arguments as
// compare would give it: below, at or above 0.  max and min give their
// first argument where the default methods would (x >= y for max, x <= y
// for min).
using Relation = bool (*)(int);
constexpr bool unequal(int c) { return c != 0; }
constexpr bool below(int c) { return c < 0; }
constexpr bool atOrBelow(int c) { return c <= 0; }
constexpr bool above(int c) { return c > 0; }
constexpr bool atOrAbove(int c) { return c >= 0; }

// The rows of one type's relations: relation<R> answers a Bool, choice<R>
// gives the first argument where R holds and the second elsewhere.
#define RELATION_ROWS(T, relation, choice) \
    {"primNe" T, 2, relation<unequal>},    \
    {"primLt" T, 2, relation<below>},      \
    {"primLe" T, 2, relation<atOrBelow>},  \
    {"primGt" T, 2, relation<above>},      \
    {"primGe" T, 2, relation<atOrAbove>},  \
    {"primMaxOf" T, 2, choice<atOrAbove>}, \
    {"primMinOf" T, 2, choice<atOrBelow>}

// What a list walk knows of the relation it applies to elements: Int's or
// Char's (==) or compare, which it may apply in place without a reduction,
// or any other function, which it calls.  f is an evaluated function value.
enum class ElementRelation { other, intEquality, intComparison, charEquality, charComparison };
ElementRelation elementRelation(storage::Cell f);

// The redex becomes the pair of the two cells on top of the stack (the
// first component below the second).
inline void redexPairOfTop(int base) {
    using storage::stackAt;
    using storage::stackPointer;
    storage::Cell partial = storage::ap(storage::makeTuple(2), stackAt(stackPointer() - 1));
    machine::overwriteRedexAp(base, partial, stackAt(stackPointer()));
}

// The redex becomes x : rest, for an x that needs no protection (an
// immediate, or a cell held elsewhere) and any rest.
inline void redexCons(int base, storage::Cell x, storage::Cell rest) {
    machine::push(rest);
    storage::Cell partial = storage::ap(types::builtins().nameCons, x);
    machine::overwriteRedexAp(base, partial, machine::top());
}

// "fail" and the rows that share it: a program error for the redex.
void failPrimitive(int base);
// "primUnsafeCoerce" (and "primDoubleToFloat" in the standard profile):
// the argument, unevaluated.
void identityPrimitive(int base);
// "primIntegerToFloat": the Integer as a single (and in the standard
// profile the Double rows that convert an Integer).
void integerToFloat(int base);

// The Integer family's control routine: the two work cells of the Integer
// arithmetic, cleared at INSTALL and RESET and traced at MARK.
void integerControl(int code);

}  // namespace prims::detail
