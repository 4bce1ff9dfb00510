// The fixture of the inference tests: on top of the type checker fixture, a
// small standard environment made directly in the tables (Bool with True
// and False, String, the classes Eq, Ord, Show, Num, Monad and MonadZero,
// their members, a few instances and functions), and builders for the
// syntax trees static analysis would hand over.
#pragma once

#include <initializer_list>
#include <string>

#include "types/types.h"
#include "types_fixture.h"

namespace types_test {

class InferTest : public TypesTest {
protected:
    void SetUp() override;

    storage::Tycon stringT = 0;
    storage::Class eq = 0, ord = 0, show = 0, num = 0, monad = 0, monadZero = 0;
    storage::Name trueN = 0, falseN = 0, justN = 0, nothingN = 0, consN = 0, nilN = 0;

    // A prelude-like global name with the given type (a scheme or a plain
    // type): what an earlier script would have left in the name table.
    storage::Name global(const char* text, Cell type);
    // A class member: number -k, type forall a. (C a, context) => type.
    storage::Name member(storage::Class c, int k, const char* text, Cell type, Cell kinds = storage::NIL);
    storage::Name constructor(const char* text, storage::Tycon t, int number, int arity, Cell type);
    static Cell scheme(int vars, Cell body);
    static Cell simpleKindChain(int vars);  // * -> ... -> * for a scheme of `vars` variables
    static Cell qualified(std::initializer_list<Cell> context, Cell type);

    // Syntax: identifiers, applications, lambdas, right-hand sides.
    static Cell v(const char* text) { return storage::mkVar(storage::internText(text)); }
    static Cell app(Cell f, std::initializer_list<Cell> args);
    static Cell cells(std::initializer_list<Cell> xs);
    static Cell rhs(Cell e, int line = 1) { return storage::makePair(storage::makeInt(line), e); }
    static Cell lambda(std::initializer_list<Cell> patterns, Cell body);
    static Cell ifThenElse(Cell c, Cell t, Cell e);
    // Bindings as dependency analysis leaves them.
    static Cell equation(std::initializer_list<Cell> patterns, Cell body, int line = 1);
    static Cell funBinding(Cell var, Cell sig, std::initializer_list<Cell> equations);
    static Cell patBinding(std::initializer_list<Cell> vars, Cell pattern, Cell body, int line = 1);
    static Cell group(std::initializer_list<Cell> bindings);

    // The type typeCheckExpression gives, printed.
    std::string typeOf(Cell e, bool defaults = false);
    // Types one top-level group (with names made for its variables) in a
    // script check of its own; the type each variable's Name received.
    void checkGroups(std::initializer_list<Cell> groups, Cell instances = storage::NIL, Cell classes = storage::NIL);
    std::string typeOfName(const char* text);
};

}  // namespace types_test
