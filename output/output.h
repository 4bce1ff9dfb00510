// Output: printers of expressions, types, predicates and kinds, writing to
// a console stream or to the null stream.
//
// Every entry point takes the stream to write to (stdout or stderr for the
// console, nullptr for the null stream SharedTextBuffer) and makes it the
// current stream; the put* steps write to the current stream, so that one
// printer can call the other in the middle of a line.
#pragma once

#include <cstdio>

#include "storage/storage.h"

namespace output {

using storage::Cell;
using storage::Text;

// Precedence contexts passed down with every subexpression.  A construct
// is parenthesised when the context it is printed in is above (or at, for
// the prefix forms) its own threshold.
constexpr int PREC_TOP = -4;       // never parenthesised
constexpr int PREC_LAMBDA = -3;    // a lambda needs parentheses from here
constexpr int PREC_LET = -2;       // a let
constexpr int PREC_IF = -1;        // an if, and the expression of a signature
constexpr int PREC_SIG = 0;        // a type signature expression
constexpr int PREC_APPLY = 10;     // an application needs parentheses above this
constexpr int PREC_ARGUMENT = 11;  // a function argument
constexpr int MAX_PRINT_DEPTH = 16;  // nesting levels printed before "..."

// Expressions in Haskell syntax: operators infix with the fewest
// parentheses, dictionary arguments hidden, big subterms abbreviated.
void printExpression(FILE* stream, Cell e);
void putExp(Cell e, int context);
void putName(Text t);      // prefix position: (+) for an operator
void putOperator(Text t);  // infix position: `div` for an identifier

// Types: quantified variables (offsets) as a, b, ..., z, a1, ...; variables
// of an unfinished inference as _n.  printType strips a scheme and prints
// a context before " => ".
void printType(FILE* stream, Cell t);
void printContext(FILE* stream, Cell predicates);
void printPredicate(FILE* stream, Cell p);
void printKind(FILE* stream, Cell k);
void putType(Cell t, int context);
void putTypeVar(int n);

}  // namespace output
