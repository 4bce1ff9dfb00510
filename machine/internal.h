// Declarations shared by the files of the abstract machine: its one State
// record (code store, emission state, evaluator state) and the per-file
// steps of its control entry.
#pragma once

#include <cstdint>
#include <cstring>

#include "machine/machine.h"

namespace machine::detail {

// Where a block being emitted stands.  `last` is the address of the last
// instruction emitted in the block, or NO_INSTRUCTION when a peephole merge
// must not look back (at the start of a block and right after a label,
// which a jump may target).
constexpr int32_t NO_INSTRUCTION = -1;

struct EmitState {
    int32_t header = 0;          // address of the block's header word
    int32_t first = 0;           // address of its first instruction
    int32_t last = NO_INSTRUCTION;
    int nextLabel = 1;
    int32_t labels[LABEL_CAPACITY] = {};
    int depth = 0;
    int deepest = 0;             // the greatest depth a push reached
};

struct State {
    storage::Area<Word> store;      // CODE_STORE_SIZE words, zero-filled
    EmitState emit;
    bool disassembly = false;       // print each block as it is fixed
    // Active catching evaluations; a program error with the f toggle off
    // returns to the innermost.
    int catchDepth = 0;
    // The innermost catching evaluation is a FATBAR's (evalCatchingFail).
    bool catchesFail = false;
    Cell failing = storage::NIL;    // expression of the last program error
};
State& state();

// Fast access to the store for the evaluator.
extern Word* code;

// The evaluator checks the stack once where a block is entered, against
// the most slots above its frame base that the block's own pushes reach
// (its need; the slots that an evaluation inside the block leaves, a
// constructor's fields, count too, since the pushes that follow start
// above them).  Nearly every block needs at most SHALLOW_NEED slots: its
// header is its length, and the check assumes SHALLOW_NEED.  A deeper
// block's header is the complement of its length (negative) and the word
// before the header holds its need.
constexpr int SHALLOW_NEED = 16;
inline bool isDeepHeader(Word header) { return header < 0; }
inline int32_t blockLength(int32_t first) {
    Word header = code[first - 1];
    return isDeepHeader(header) ? ~header : header;
}
inline int blockNeed(int32_t first) {
    if (first == FAIL_ADDRESS) return 0;
    Word header = code[first - 1];
    return isDeepHeader(header) ? code[first - 2] : SHALLOW_NEED;
}
// The lowest frame address at which eval may start a nested evaluation in
// the large profile (0: no limit known).
extern uintptr_t machineStackLimit;

// THE MACHINE STACK IN THE WEB PAGE.  There the engine keeps
// WebAssembly's frames on its worker thread's own stack, about a megabyte
// that the module can neither see nor size (emscripten's stack holds only
// what has its address taken, which the evaluator's recursion hardly
// touches), so comparing frame addresses says nothing.  Instead each eval
// counts itself while it runs, and one nested deeper than
// evalNestingLimit (set by the driver) ends with "Control stack overflow".
// Natively the count is nothing.
#ifdef __EMSCRIPTEN__
extern int evalNesting;
extern int evalNestingLimit;
struct EvalNesting {
    EvalNesting() {
        if (evalNesting >= evalNestingLimit) stackOverflow();
        ++evalNesting;
    }
    ~EvalNesting() { --evalNesting; }
    EvalNesting(const EvalNesting&) = delete;
    EvalNesting& operator=(const EvalNesting&) = delete;
};
#else
struct EvalNesting {};
#endif

// The two operand words of PUSH_FLOAT hold the bits of a Double of the
// profile (a single of 16-bit words, or a double of 32-bit words), the
// low half first.
using FloatBits = std::conditional_t<storage::LARGE_PROFILE, uint64_t, uint32_t>;
using FloatLiteral = std::conditional_t<storage::LARGE_PROFILE, double, float>;
using WordBits = std::make_unsigned_t<Word>;
constexpr int WORD_BITS = 8 * sizeof(Word);
inline void storeFloatOperand(Word* operands, double value) {
    FloatLiteral literal = static_cast<FloatLiteral>(value);
    FloatBits bits;
    std::memcpy(&bits, &literal, sizeof bits);
    operands[0] = static_cast<Word>(static_cast<WordBits>(bits));
    operands[1] = static_cast<Word>(static_cast<WordBits>(bits >> WORD_BITS));
}
inline double floatOperand(const Word* operands) {
    FloatBits bits = static_cast<WordBits>(operands[0]) |
                     static_cast<FloatBits>(static_cast<WordBits>(operands[1])) << WORD_BITS;
    FloatLiteral literal;
    std::memcpy(&literal, &bits, sizeof literal);
    return literal;
}

void installCodeStore();
void imageMachine();  // SAVE_IMAGE and RESTORE_IMAGE
void markEvaluatorRoots();
void resetEvaluator();
bool forgetConstantValues();

}  // namespace machine::detail
