// Primitives: the built-in routines bound to the prelude's primitive
// declarations, in six families registered in this order (which is also the
// order in which bindPrimitive searches them): control and numbers,
// printing, arrays, Integer, I/O, state threads.
//
// CALLING CONVENTION (the evaluator's side is in machine/machine.h).  A
// routine of arity n >= 1 is called with the index `base` of its frame:
// stack[base] is the redex, argument k (1 = first) is machine::argument(base,
// n, k).  It evaluates what it needs with machine::eval and leaves its
// result in the redex (machine::overwriteRedex, or overwriteRedexAp to hand
// control to a continuation), or calls machine::failEvaluation(base).  A
// routine of arity 0 is called once, with the stack index of its Name on
// top, and pushes exactly one cell, its value.  Cells needed after an
// allocation stay on the evaluation stack: the collector does not scan the
// machine stack while a program runs.
#pragma once

#include <cstdio>
#include <string>

#include "storage/storage.h"

namespace prims {

using storage::Cell;
using storage::Name;

// RESET, MARK, INSTALL, EXIT and BREAK for this subsystem: the consChar
// table, the registration of the families, the internal names, then every
// registered family's own control routine.
void control(int code);

// ---------------------------------------------------------------- consChar

// Entry c is the partial application ((:) c), shared by every string that
// contains c, so one string element costs one pair.
namespace detail {
extern Cell consCharTable[256];
}
inline Cell consChar(int c) { return detail::consCharTable[c & 0xff]; }

// ---------------------------------------------------------------- the program's arguments

// What "primArgc" and "primArgv" give: the program's name, then the words.
// Until this is called the name is "Tarn" and there are no words.
void setProgramArguments(const char* name, int count, const char* const* words);

// ---------------------------------------------------------------- internal names

// The names the system creates at INSTALL, bound to primitive rows, and the
// predefined names the prelude's own definitions complete.  NIL until then.
struct InternalNames {
    Name fatbar = storage::NIL, fail = storage::NIL, condition = storage::NIL,  // _FATBAR _FAIL _IF
        select = storage::NIL, strict = storage::NIL, seq = storage::NIL,       // _SEL _strict _seq
        blackHole = storage::NIL, runST = storage::NIL,                         // _Gc Black Hole, runST
        undefinedArrayElement = storage::NIL, outOfBounds = storage::NIL,
        print = storage::NIL, nprint = storage::NIL, lprint = storage::NIL,
        nlprint = storage::NIL, sprint = storage::NIL, nsprint = storage::NIL,
        pass = storage::NIL, hreader = storage::NIL,
        fromTo = storage::NIL, fromThen = storage::NIL, from = storage::NIL;
    // Predefined (PENDING_DEF until the prelude defines them).
    Name negate = storage::NIL, flip = storage::NIL, enumFrom = storage::NIL,
        enumFromThen = storage::NIL, enumFromTo = storage::NIL, enumFromThenTo = storage::NIL,
        fst = storage::NIL, snd = storage::NIL, conjunction = storage::NIL,  // &&
        disjunction = storage::NIL,                                          // ||
        id = storage::NIL, otherwise = storage::NIL, error = storage::NIL,
        undefined = storage::NIL, compose = storage::NIL, append = storage::NIL,
        showField = storage::NIL, showParen = storage::NIL, readField = storage::NIL,
        readParen = storage::NIL, lex = storage::NIL, rangeSize = storage::NIL,
        primCompAux = storage::NIL, indexError = storage::NIL,  // primIndexError
        primPmInt = storage::NIL, primPmInteger = storage::NIL, primPmFlt = storage::NIL,
        primPmNpk = storage::NIL, primPmSub = storage::NIL,
        tarnIORun = storage::NIL, tarnPutStr = storage::NIL;
};
const InternalNames& names();

// ---------------------------------------------------------------- Integer

// Integers: BIG_ZERO, or a header pair tagged BIG_POS or BIG_NEG whose snd is
// the list of base-100 digits (cells makeInt(d)), least significant first,
// the most significant never 0.  Digit lists are never changed once an
// operation has returned, so results share tails with their operands.
Cell bigFromInt(int n);
Cell bigFromDouble(double x);
// The Int value, or false when the Integer lies outside the range of Int
// (in the standard profile a magnitude beyond 32767, so -32768 too; in the
// large profile anything outside -2^31..2^31 - 1).
bool bigToInt(Cell big, int& result);
float bigToFloat(Cell big);
// The large profile's roundings to the nearest double (ties to even):
// of big * 2^scale, and of the quotient n / d (NaN or an infinity when d is
// zero).
double bigScaledToDouble(Cell big, long scale);
double bigQuotientToDouble(Cell n, Cell d);
Cell bigFromDecimalText(const char* text);
// big * multiplier + add for a non-negative Integer, in place.
Cell bigMulAddSmall(Cell big, int add, int multiplier);
// The decimal text, "-" in front of a negative number.  Nothing is
// allocated on the heap, so the expression printer may use it in the
// middle of a graph.
std::string bigDecimalText(Cell big);
// Conses the decimal text onto tail (in parentheses when negative and
// parenthesise is set).
Cell bigToText(Cell big, Cell tail, bool parenthesise);
int bigCompare(Cell a, Cell b);  // -1, 0 or 1
Cell bigAdd(Cell a, Cell b);
Cell bigSub(Cell a, Cell b);
Cell bigMul(Cell a, Cell b);
// The pair (quotient, remainder) truncating, or NIL when b is zero.
Cell bigQuotRem(Cell a, Cell b);
Cell bigNegate(Cell big);

// ---------------------------------------------------------------- Double

// The large profile's text of a Double: the fewest digits that read back
// as x, laid out as Haskell's showFloat does (0.1, 1664079.0, 1.0e-2,
// 1.0e7, -2.5, Infinity, NaN).  (The standard profile's Double is a single,
// shown by floatToText.)  The result lives in a static buffer overwritten
// by the next call.
const char* doubleToText(double x);

// ---------------------------------------------------------------- printing

// "\n" + label + " error: " + the message of an application of `error`, or
// the failing expression printed in braces; written to standard error, then
// the command ends (driver::endErrorOutput).
[[noreturn]] void reportProgramError(const char* label, Cell e);
// Writes the Haskell string on top of the evaluation stack to the stream,
// evaluating it as it goes, and pops it; a part that fails is written as
// "{...}" (with the f toggle off).
void writeLazyString(FILE* stream);

}  // namespace prims
