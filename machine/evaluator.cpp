// The evaluator: lazy graph reduction of heap graphs to weak head normal
// form.  `eval` unwinds an application spine onto the evaluation stack;
// when the head is a function with enough arguments the spine nodes become
// its frame in place, its code or primitive overwrites the redex, and
// unwinding goes on from the overwritten node.  `runCode` executes compiled
// instructions.  Program errors travel to the innermost catching evaluation
// as a C++ exception of their own.
#include <cstring>
#include <iterator>
#include <type_traits>

#include "console/console.h"
#include "driver/driver.h"
#include "machine/internal.h"
#include "prims/prims.h"
#include "types/types.h"

namespace machine {

using namespace storage;
using detail::state;

Cell resultHead = NIL;
int resultArgCount = 0;
int resultInt = 0;
float resultFloat = 0;
double resultDouble = 0;
int32_t reductionCount = 0;

namespace {

// Thrown by failEvaluation to the innermost evalCatching; nothing else
// catches it.
struct ProgramError {};

// The machine's own view of the stack: the array and its pointer.  The
// standard stack is a fixed array; the large one is mapped at INSTALL.
#ifdef TARN_LARGE
Cell* const& stack = storage::detail::stack;
#else
Cell* const stack = storage::detail::stack;
#endif
int& sp = storage::detail::sp;

inline void checkedPush(Cell c) {
    if (sp > STACK_LIMIT) stackOverflow();
    stack[++sp] = c;
}

// The interruption check at indirections, reductions and root steps.
inline void pump() { console::consolePumpMessages(); }

// A string literal becomes (c :) applied to the literal of the rest of its
// text, or an indirection to [] at its end.  In the text a backslash pair
// stands for one backslash and a backslash before any other character for
// the character of code 0.
void expandString(Cell x) {
    Text t = snd(x);
    const char* s = textString(t);
    int c = static_cast<unsigned char>(s[0]);
    if (c == 0) {
        fst(x) = INDIRECT;
        snd(x) = types::builtins().nameNil;
        return;
    }
    int consumed = 1;
    if (c == '\\') {
        c = s[1] == '\\' ? '\\' : 0;
        consumed = 2;
    }
    checkedPush(x);
    Cell rest = makePair(STRING_LIT, static_cast<Text>(t + consumed));
    x = stack[sp--];
    fst(x) = prims::consChar(c);
    snd(x) = rest;
}

// Follows indirections from c, with the interruption check at each.
inline Cell followIndirections(Cell c) {
    while (isTagged(c, INDIRECT)) {
        c = snd(c);
        pump();
    }
    return c;
}

[[noreturn]] void badDictionary() { driver::internalError("DICT_SLOT"); }

}  // namespace

[[noreturn]] void stackOverflow() { driver::errorMessage(0, "Control stack overflow"); }

namespace detail {
uintptr_t machineStackLimit = 0;
}

void setMachineStackLimit(uintptr_t lowest) { detail::machineStackLimit = lowest; }

#ifdef __EMSCRIPTEN__
namespace detail {
int evalNesting = 0;
int evalNestingLimit = INT_MAX;
}  // namespace detail
void setEvalNestingLimit(int levels) { detail::evalNestingLimit = levels; }
#endif

// ---------------------------------------------------------------- eval

// eval and runCode keep the stack pointer in a local and the stack's and
// the heap's bases in locals, which the compiler can hold in registers; the
// global stack pointer is brought up to date before anything that reads it
// (an allocation, which may collect, a nested evaluation, a primitive, the
// pump, an error) and read back after anything that may move it, and the
// heap's bases are read again after anything that may allocate, in case
// growing the heap moves its arrays.

void evalGraph(Cell a) {
    // Evaluation recurses on the machine stack (eval, a primitive or
    // compiled code, eval again), which in the large profile is deep
    // enough for recursion a million levels deep; one comparison here ends
    // deeper recursion with the evaluation stack's message before the
    // machine stack runs out.
    if constexpr (LARGE_PROFILE)
        if (reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < detail::machineStackLimit) stackOverflow();
    [[maybe_unused]] const detail::EvalNesting nesting;
    Cell* const st = stack;
    Cell* fstOf = storage::detail::fstBase;
    Cell* sndOf = storage::detail::sndBase;
    const auto allocated = [&] {
        fstOf = storage::detail::fstBase;
        sndOf = storage::detail::sndBase;
    };
    int s = sp;
    const int entry = s;
    for (;;) {
        if (a < 0) {
            Cell f = fstOf[a];
            if (f < 1 || f > LAST_TAG) {  // an application: unwind it
                if (s > STACK_LIMIT) {
                    sp = s;
                    stackOverflow();
                }
                st[++s] = a;
                a = f;
                continue;
            }
            if (f == INDIRECT) {
                a = sndOf[a];
                sp = s;
                pump();
                continue;
            }
            if (f == STRING_LIT) {
                sp = s;
                expandString(a);
                allocated();
                continue;
            }
            if (f == INT_VALUE)
                resultInt = sndOf[a];
            else if (f == BOXED_FLOAT)
                resultFloat = floatValue(a);
            else if (LARGE_PROFILE && f == BOXED_DOUBLE)
                resultDouble = doubleValue(a);
            break;  // an Integer, a float, a handle, a dictionary, ...
        }
        if (a >= SMALL_INT_BASE) {
            resultInt = a - SMALL_INT_ZERO;
            break;
        }
        if (!isName(a)) break;  // tuple constructor, character, atom
        sp = s;
        pump();
        NameRecord& r = name(a);
        if (r.number >= 2) break;  // a constructor
        const int n = r.arity;
        if (n > 0) {
            if (s - entry < n) break;  // a partial application
            // The n innermost spine nodes give up their arguments to the
            // slots above them; the node that carries all n is the redex.
            if (s > STACK_LIMIT) {
                sp = s;
                stackOverflow();
            }
            ++s;
            for (int i = s; i > s - n; --i) st[i] = sndOf[st[i - 1]];
            const int base = s - n;
            sp = s;
            if (r.primDef)
                r.primDef(base);
            else
                runCode(r.code, base);
            allocated();
            ++reductionCount;
            s = base;
            a = st[s--];
            continue;
        }
        // A constant applicative form: computed once, kept in the Name.
        if (r.defn == NIL) {
            if (s > STACK_LIMIT) {
                sp = s;
                stackOverflow();
            }
            st[++s] = a;
            sp = s;
            if (r.primDef)
                r.primDef(s);
            else
                runCode(r.code, s);
            allocated();
            ++reductionCount;
            r.defn = st[sp];
            --s;
        }
        a = r.defn;
        if (s > entry) fstOf[st[s]] = a;
    }
    sp = s;
    resultHead = a;
    resultArgCount = s - entry;
    // Tidy the spine: each node's function part becomes the head found so
    // far (no indirections left for the next unwind) and its slot receives
    // its argument.  A node whose function part is that head already is
    // left as it is.
    Cell head = a;
    for (int i = s; i > entry; --i) {
        Cell node = st[i];
        if (fstOf[node] != head) fstOf[node] = head;
        head = node;
        st[i] = sndOf[node];
    }
}

void unwindValue(Cell a) {
    const int entry = sp;
    for (;;) {
        if (a >= 0) break;
        Cell f = fst(a);
        if (f == INDIRECT) {
            a = snd(a);
            pump();
            continue;
        }
        if (f == STRING_LIT) {
            expandString(a);
            continue;
        }
        if (f >= 1 && f <= LAST_TAG) break;
        checkedPush(snd(a));
        a = f;
    }
    // The arguments were pushed from the last to the first, so the first
    // is on top, as eval leaves them.
    if (a >= SMALL_INT_BASE)
        resultInt = a - SMALL_INT_ZERO;
    else if (isTagged(a, INT_VALUE))
        resultInt = snd(a);
    else if (isTagged(a, BOXED_FLOAT))
        resultFloat = floatValue(a);
    else if (LARGE_PROFILE && isTagged(a, BOXED_DOUBLE))
        resultDouble = doubleValue(a);
    resultHead = a;
    resultArgCount = sp - entry;
}

// ---------------------------------------------------------------- runCode

// Dispatch jumps straight from each instruction to the code of the next
// through a table of label addresses where the compiler has that
// extension (GCC and Clang), and goes round a switch elsewhere; both run
// the same instruction bodies below.
#ifndef TARN_THREADED_DISPATCH
#if defined(__GNUC__) || defined(__clang__)
#define TARN_THREADED_DISPATCH 1
#else
#define TARN_THREADED_DISPATCH 0
#endif
#endif

namespace {

// The label table is in code order, so each row's code must be its place.
constexpr int OP_CODES[] = {
#define INSTR(name, code, operands, effect) code,
#include "machine/instructions.def"
#undef INSTR
};
constexpr bool opCodesInOrder() {
    for (int i = 0; i < static_cast<int>(std::size(OP_CODES)); ++i)
        if (OP_CODES[i] != i) return false;
    return true;
}
static_assert(opCodesInOrder() && std::size(OP_CODES) == LAST_OP + 1);

// The block's instructions from the address.  Checked, every push tests
// the stack first; unchecked, the caller has made sure that the block's
// need fits.
template <bool Checked>
void runBlock(int32_t address, int base) {
    const Word* pc = detail::code + address;
    Cell* const st = stack;
    Cell* fstOf = storage::detail::fstBase;
    Cell* sndOf = storage::detail::sndBase;
    int s = sp;
#define ROOM(n)                                                  \
    do {                                                         \
        if (Checked && s > STACK_SIZE - 1 - (n)) {               \
            sp = s;                                              \
            stackOverflow();                                     \
        }                                                        \
    } while (0)
#define ALLOCATED()                           \
    do {                                      \
        fstOf = storage::detail::fstBase;     \
        sndOf = storage::detail::sndBase;     \
    } while (0)

#if TARN_THREADED_DISPATCH
    static const void* const targets[] = {
#define INSTR(name, code, operands, effect) &&op_##name,
#include "machine/instructions.def"
#undef INSTR
    };
#define INSTRUCTION(name) op_##name:
#define NEXT()                                                        \
    do {                                                              \
        auto op_ = static_cast<std::make_unsigned_t<Word>>(*pc);      \
        if (op_ > LAST_OP) goto illegal;                              \
        goto *targets[op_];                                           \
    } while (0)
    NEXT();
#else
#define INSTRUCTION(name) case name:
#define NEXT() continue
    for (;;) {
        switch (*pc) {
#endif

    INSTRUCTION(PUSH_SLOT) {
        ROOM(1);
        Cell c = st[base + pc[1]];
        st[++s] = c;
        pc += 2;
        NEXT();
    }
    INSTRUCTION(PUSH_CELL) {
        ROOM(1);
        st[++s] = pc[1];
        pc += 2;
        NEXT();
    }
    INSTRUCTION(PUSH_CHAR) {
        ROOM(1);
        st[++s] = makeChar(pc[1]);
        pc += 2;
        NEXT();
    }
    INSTRUCTION(PUSH_INT) {
        ROOM(1);
        sp = s;
        Cell c = makeInt(pc[1]);
        ALLOCATED();
        st[++s] = c;
        pc += 2;
        NEXT();
    }
    INSTRUCTION(PUSH_FLOAT) {
        ROOM(1);
        sp = s;
        Cell box = makeDouble(detail::floatOperand(pc + 1));
        ALLOCATED();
        st[++s] = box;
        pc += 3;
        NEXT();
    }
    INSTRUCTION(PUSH_STRING) {
        ROOM(1);
        sp = s;
        Cell literal = makePair(STRING_LIT, pc[1]);
        ALLOCATED();
        st[++s] = literal;
        pc += 2;
        NEXT();
    }
    INSTRUCTION(APPLY) {
        for (int n = pc[1]; n > 0; --n) {
            sp = s;
            Cell node = makePair(st[s], st[s - 1]);
            st[--s] = node;
        }
        ALLOCATED();
        pc += 2;
        NEXT();
    }
    INSTRUCTION(UPDATE_IND) {
        // To the end of the value's own indirections, so that chains do not
        // grow a link per update (a fold of max over a list would otherwise
        // be quadratic).
        sp = s;
        Cell value = followIndirections(st[s--]);
        Cell node = st[base + pc[1]];
        fstOf[node] = INDIRECT;
        sndOf[node] = value;
        pc += 2;
        NEXT();
    }
    INSTRUCTION(UPDATE_APP) {
        Cell node = st[base + pc[1]];
        fstOf[node] = st[s];
        sndOf[node] = st[s - 1];
        s -= 2;
        pc += 2;
        NEXT();
    }
    INSTRUCTION(EVAL_TOP) {
        Cell c = st[s--];
        sp = s;
        eval(c);
        ALLOCATED();
        s = sp;
        ++pc;
        NEXT();
    }
    INSTRUCTION(RETURN) {
        sp = s;
        return;
    }
    INSTRUCTION(TEST_CON) {
        pc += resultHead == pc[1] ? 3 : 2 + pc[2];
        NEXT();
    }
    INSTRUCTION(JUMP) {
        pc += 1 + pc[1];
        NEXT();
    }
    INSTRUCTION(SET_DEPTH) {
        s = base + pc[1];
        pc += 2;
        NEXT();
    }
    INSTRUCTION(PUSH_ROOT) {
        ROOM(1);
        sp = s;
        Cell c = followIndirections(st[base]);
        for (int n = pc[1]; n > 0; --n) c = followIndirections(fstOf[c]);
        st[++s] = c;
        pc += 2;
        NEXT();
    }
    INSTRUCTION(DICT_SLOT) {
        sp = s;
        Cell d = followIndirections(st[s]);
        if (!isTagged(d, DICT_BLOCK)) badDictionary();
        st[s] = dictSlot(d, pc[1]);
        pc += 2;
        NEXT();
    }
    INSTRUCTION(FAIL) {
        sp = s;
        failEvaluation(base);
    }
    INSTRUCTION(ALLOC_HOLES) {
        // An unfilled hole is the black hole, so demanding a value before
        // it is defined is a program error, not garbage.
        ROOM(pc[1]);
        Name hole = prims::names().blackHole;
        for (int n = pc[1]; n > 0; --n) {
            sp = s;
            Cell h = makePair(hole, hole);
            st[++s] = h;
        }
        ALLOCATED();
        pc += 2;
        NEXT();
    }
    INSTRUCTION(DROP_UNDER) {
        int n = pc[1];
        st[s - n] = st[s];
        s -= n;
        pc += 2;
        NEXT();
    }
    INSTRUCTION(EVAL_APPLY) {
        sp = s;
        eval(st[s - 1]);
        sp = s;
        Cell node = makePair(st[s], st[s - 1]);
        ALLOCATED();
        st[--s] = node;
        ++pc;
        NEXT();
    }
    INSTRUCTION(CON_TABLE) {
        sp = s;
        failEvaluation(base);
    }
    INSTRUCTION(EVAL_SLOT) {
        sp = s;
        eval(st[base + pc[1]]);
        ALLOCATED();
        s = sp;
        pc += 2;
        NEXT();
    }
    INSTRUCTION(RETURN_APP) {
        Cell redex = st[base];
        fstOf[redex] = st[s];
        sndOf[redex] = st[s - 1];
        sp = s;
        return;
    }
    INSTRUCTION(RETURN_IND) {
        // As for UPDATE_IND.
        sp = s;
        Cell value = followIndirections(st[s]);
        Cell redex = st[base];
        fstOf[redex] = INDIRECT;
        sndOf[redex] = value;
        return;
    }

#if TARN_THREADED_DISPATCH
illegal:
#else
        default:
            break;
        }
#endif
    sp = s;
    driver::internalError("illegal instruction");
#if !TARN_THREADED_DISPATCH
    }
#endif
#undef INSTRUCTION
#undef NEXT
#undef ROOM
#undef ALLOCATED
}

}  // namespace

void runCode(int32_t address, int base) {
    // The block's own pushes reach at most base + its need: where that
    // fits, nothing in the block needs checking; near the top of the stack
    // the block runs with a check at every push, so that the overflow comes
    // where a push would pass the last cell, as it would at any depth.
    if (base + detail::blockNeed(address) <= STACK_SIZE - 1)
        runBlock<false>(address, base);
    else
        runBlock<true>(address, base);
}

// ---------------------------------------------------------------- program errors

void failEvaluation(int base) {
    detail::State& s = state();
    Cell e = followIndirections(stack[base]);
    s.failing = e;
    if (s.catchesFail && e == prims::names().fail) throw ProgramError{};
    if (driver::toggle('f')) prims::reportProgramError("Program", e);
    if (s.catchDepth > 0) throw ProgramError{};
    driver::internalError("uncaught eval error");
}

namespace {

// Installs a catching context around eval; catchesFail says whether it is
// a FATBAR's, which takes _FAIL whatever the f toggle says.
Cell catching(Cell c, bool catchesFail) {
    detail::State& s = state();
    const int saved = sp;
    const bool outer = s.catchesFail;
    s.catchesFail = catchesFail;
    ++s.catchDepth;
    try {
        eval(c);
    } catch (const ProgramError&) {
        --s.catchDepth;
        s.catchesFail = outer;
        sp = saved;
        return s.failing;
    }
    --s.catchDepth;
    s.catchesFail = outer;
    return NIL;
}

}  // namespace

Cell evalCatching(Cell c) { return catching(c, false); }
Cell evalCatchingFail(Cell c) { return catching(c, true); }

Cell failingExpression() { return state().failing; }

Cell freshConstant(Cell c) {
    if (!isName(c)) return c;
    const NameRecord& r = name(c);
    if (r.arity != 0 || r.number >= 2 || r.primDef != nullptr || r.defn != NIL || r.code == FAIL_ADDRESS) return c;
    const int saved = sp;
    checkedPush(c);
    runCode(r.code, sp);
    Cell value = stack[sp];
    sp = saved;
    return value;
}

namespace detail {

// Every cached value of a constant applicative form goes back to "not yet
// computed".  Safe at any time: the next demand computes the same value
// again, and a value still in use is reached from the evaluation stack.
bool forgetConstantValues() {
    bool any = false;
    for (Name n = NAME_BASE; n < nameHwm(); ++n) {
        NameRecord& r = name(n);
        if (r.arity == 0 && r.number == 0 && r.primDef == nullptr && r.code != FAIL_ADDRESS && r.defn != NIL) {
            r.defn = NIL;
            any = true;
        }
    }
    return any;
}

void markEvaluatorRoots() {
    State& s = state();
    s.failing = markLive(s.failing);
    resultHead = markLive(resultHead);
}

void resetEvaluator() {
    State& s = state();
    s.catchDepth = 0;
    s.catchesFail = false;
    s.failing = NIL;
    resultHead = NIL;
    resultArgCount = 0;
}

}  // namespace detail

}  // namespace machine
