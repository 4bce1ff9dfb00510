// The abstract machine: the code store with its instruction set and the
// emission operations the code generator calls, and the graph-reduction
// evaluator that runs compiled code and calls the primitives.
//
// THE CODE STORE is one array of CODE_STORE_SIZE words, as wide as a cell.  Word 0 holds
// the shared FAIL instruction (the target of label 0 in every block); after
// it come code blocks, each a header word (the number of words that follow)
// and then the instructions.  A Name's `code` field holds the address of its
// first instruction.  The top of the store is storage::codeStoreTop(), kept
// with the tables so that script marks save it and roll-back lowers it.
//
// THE EVALUATION STACK is storage's array of STACK_SIZE cells.  A frame for
// one call of a function of arity n is an index `base`: stack[base] (slot 0)
// is the redex, the application of the function to exactly n arguments;
// slot i (1 <= i <= n) holds argument n - i + 1, so the last argument is in
// slot 1 and the first in slot n.  Compiled code and primitives must leave
// the redex overwritten with their result (an indirection to a value, or a
// new application that the evaluator goes on reducing); whatever they
// pushed is dropped when they return.
//
// CELLS AND THE COLLECTOR.  While a program runs, the collector does not
// scan the machine stack, so a cell that C++ code needs after something
// that may allocate must be on the evaluation stack (or in another root).
// The collector may replace a stack slot holding an indirection by the
// indirection's target, so re-read slots after an allocation rather than
// keeping copies.
#pragma once

#include <cstdint>
#include <cstdio>

#include "console/console.h"
#include "storage/storage.h"

namespace machine {

using storage::Cell;
using storage::Name;

// RESET, MARK, INSTALL, EXIT and BREAK for this subsystem.
void control(int code);

// ---------------------------------------------------------------- instructions

enum Op : int16_t {
#define INSTR(name, code, operands, effect) name = code,
#include "machine/instructions.def"
#undef INSTR
};
constexpr int LAST_OP = RETURN_IND;

const char* opName(int op);   // nullptr for a code above LAST_OP
int opOperands(int op);       // operand words of an executable op

using Word = storage::Cell;  // an operand may be a cell
Word* codeStore();            // CODE_STORE_SIZE words
constexpr int32_t FAIL_ADDRESS = 0;

// ---------------------------------------------------------------- emission

// Continuations of the code generator's `make`: fall through to the next
// instruction, overwrite the redex with the result and return (a function
// of arity >= 1), or return leaving the result on the stack (arity 0, and
// the prompt expression).  A continuation >= 0 is a label to jump to.
constexpr int CONT_FALL_THROUGH = -2;
constexpr int CONT_UPDATE = -3;
constexpr int CONT_RETURN = -4;
constexpr int FAIL_LABEL = 0;      // label 0: the shared FAIL instruction
constexpr int LABEL_CAPACITY = 100;

// Starts a code block: reserves its header word, resets the labels (label 0
// is the shared FAIL) and the depth.
void beginBlock();
// Writes the block's length into its header and turns every label operand
// into a displacement.  Returns the address of the block's first
// instruction.
int32_t fixAddresses();

// The slots in use above the frame base while code is generated; every
// emission below keeps it (a push adds 1, APPLY n and DROP_UNDER n subtract
// n, an update subtracts 1).
int& depth();

// PUSH_SLOT, PUSH_CELL, PUSH_CHAR, PUSH_INT, PUSH_STRING or PUSH_ROOT with
// its one operand.
void emitPush(Op op, int operand);
// PUSH_FLOAT of a floating-point literal, a Double of the profile's
// precision: its bits in the two operand words, the low half first.
void emitPushFloat(double value);
void emitApply(int n);           // merges with a preceding APPLY
void emitDrop(int n);            // DROP_UNDER, merging with a preceding one
void emitUpdate(int slot);       // UPDATE_APP after an APPLY, else UPDATE_IND
void emitEnd();                  // RETURN_APP after an APPLY, else RETURN_IND
void emitEval();                 // EVAL_SLOT after a PUSH_SLOT, else EVAL_TOP
void emitDictSlot(int slot);     // folds a constant dictionary's slot
void emitTest(Cell constructor, int label);  // nothing for a sole constructor
void emitJump(int label);
void emitContinuation(int cont);
void emitSetDepth(int n);
void emitAllocHoles(int n);
void emitEvalApply();
void emitReturn();               // a plain RETURN
// A fresh label for CONT_FALL_THROUGH ("Compiled code too complex" when the
// block has used all its labels); any other continuation is returned as it
// is.
int newLabel(int cont);
void placeLabel(int label);

// The constructor table of an enumeration type (constructors, a list of
// Names in declaration order, at least two): stored as a block of its own,
// and every constructor's `code` field is set to its address.
void makeConTable(Cell constructors);
// The constructor with 0-based index i of the type of constructor k, or NIL
// when there is none; the 0-based index of a constructor.
Name constructorWithIndex(Name k, int i);
int constructorIndex(Name k);

// Prints the instructions of the code block whose first instruction is at
// the address (the disassembler behind the debug switch).
void disassemble(FILE* stream, int32_t address);
void setDisassembly(bool on);  // print every block as it is fixed
bool disassembly();

// ---------------------------------------------------------------- evaluator

// The registers `eval` sets.  resultHead is the head of the last value:
// a constructor Name, a tuple constructor, a character, a dictionary, a
// partially applied function Name, or the Int, Integer or float cell itself.
// Its resultArgCount arguments lie on the stack, the first on top.
extern Cell resultHead;
extern int resultArgCount;
extern int resultInt;
extern float resultFloat;
// The value of a Double in the large profile (in the standard profile a
// Double is a single, whose value is in resultFloat).
extern double resultDouble;
// Calls of compiled code and primitives since the counter was cleared.
extern int32_t reductionCount;

// Reduces the cell to weak head normal form (see above for the registers).
// On return the stack pointer is its entry value plus resultArgCount.
// A cell that is a value already and has nothing to unwind (a small Int,
// a character, a tuple constructor, an atom), or an indirection to one, is
// taken here without entering the evaluator: primitives and compiled code
// ask for arguments that were evaluated before all the time.
void evalGraph(Cell c);
inline void eval(Cell c) {
    while (c < 0 && storage::fst(c) == storage::INDIRECT) {
        c = storage::snd(c);
        console::consolePumpMessages();
    }
    if (c < 0 || storage::isName(c)) {
        evalGraph(c);
        return;
    }
    if (c >= storage::SMALL_INT_BASE) resultInt = c - storage::SMALL_INT_ZERO;
    resultHead = c;
    resultArgCount = 0;
}
// Executes code from the address with slots relative to base, until a
// RETURN, RETURN_APP or RETURN_IND (or a program error).
void runCode(int32_t address, int base);
// Raises a program error for the redex in slot 0 of the frame at base.
[[noreturn]] void failEvaluation(int base);
// eval with a catching context: 0 on success, otherwise the expression
// whose evaluation failed.
Cell evalCatching(Cell c);
// evalCatching for the fall-through of a FATBAR: the pattern-match failure
// _FAIL reaches this context even while the f toggle reports program errors
// at once, because falling through to the next alternative is not an
// error.  Every other failure is treated as by evalCatching.
Cell evalCatchingFail(Cell c);
// The head of a value that is already evaluated, without reducing
// anything: indirections followed and string literals expanded as eval
// does, the registers set, the arguments pushed.
void unwindValue(Cell c);
// The expression of the last program error.
Cell failingExpression();
// The graph a constant applicative form's code builds, made afresh and not
// kept in the Name (which stays unevaluated); any other cell, or a constant
// whose value is known already, is returned as it is.
Cell freshConstant(Cell c);

// The frame's redex becomes an indirection to the value.
inline void overwriteRedex(int base, Cell value) {
    Cell redex = storage::stackAt(base);
    storage::fst(redex) = storage::INDIRECT;
    storage::snd(redex) = value;
}
// The frame's redex becomes the application (f x), which the evaluator goes
// on reducing.
inline void overwriteRedexAp(int base, Cell f, Cell x) {
    Cell redex = storage::stackAt(base);
    storage::fst(redex) = f;
    storage::snd(redex) = x;
}
// Argument k (1 = first) of a call of arity n whose frame is at base; the
// slot is the routine's own, which may keep an evaluated argument's value
// there instead of pushing it again.
inline Cell& argument(int base, int n, int k) { return storage::stackAt(base + n + 1 - k); }

// Pushes with the stack check ("Control stack overflow").
[[noreturn]] void stackOverflow();
// The large profile's limit for the machine stack: a nested evaluation
// whose frame would lie below the address ends with "Control stack
// overflow" (the driver sets it from the stack's size at start-up).
void setMachineStackLimit(uintptr_t lowest);
#ifdef __EMSCRIPTEN__
// The web page's limit instead: evaluations nested more than `levels`
// deep end with "Control stack overflow" (machine/internal.h says why).
void setEvalNestingLimit(int levels);
#endif
inline void push(Cell c) {
    int& sp = storage::stackPointer();
    if (sp > storage::STACK_LIMIT) stackOverflow();
    storage::stackAt(++sp) = c;
}
inline Cell pop() { return storage::stackAt(storage::stackPointer()--); }
inline Cell& top() { return storage::stackAt(storage::stackPointer()); }

}  // namespace machine
