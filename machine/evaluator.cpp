// The evaluator: lazy graph reduction of heap graphs to weak head normal
// form.  `eval` unwinds an application spine onto the evaluation stack;
// when the head is a function with enough arguments the spine nodes become
// its frame in place, its code or primitive overwrites the redex, and
// unwinding goes on from the overwritten node.  `runCode` executes compiled
// instructions.  Program errors travel to the innermost catching evaluation
// as a C++ exception of their own.
#include <cstring>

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

void eval(Cell a) {
    // Evaluation recurses on the machine stack (eval, a primitive or
    // compiled code, eval again), which in the large profile is deep
    // enough for recursion a million levels deep; one comparison here ends
    // deeper recursion with the evaluation stack's message before the
    // machine stack runs out.
    if constexpr (LARGE_PROFILE)
        if (reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < detail::machineStackLimit) stackOverflow();
    [[maybe_unused]] const detail::EvalNesting nesting;
    const int entry = sp;
    for (;;) {
        if (a < 0) {
            Cell f = fst(a);
            if (f < 1 || f > LAST_TAG) {  // an application: unwind it
                checkedPush(a);
                a = f;
                continue;
            }
            if (f == INDIRECT) {
                a = snd(a);
                pump();
                continue;
            }
            if (f == STRING_LIT) {
                expandString(a);
                continue;
            }
            if (f == INT_VALUE)
                resultInt = snd(a);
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
        pump();
        NameRecord& r = name(a);
        if (r.number >= 2) break;  // a constructor
        const int n = r.arity;
        if (n > 0) {
            if (sp - entry < n) break;  // a partial application
            // The n innermost spine nodes give up their arguments to the
            // slots above them; the node that carries all n is the redex.
            if (sp > STACK_LIMIT) stackOverflow();
            ++sp;
            for (int i = sp; i > sp - n; --i) stack[i] = snd(stack[i - 1]);
            const int base = sp - n;
            if (r.primDef)
                r.primDef(base);
            else
                runCode(r.code, base);
            ++reductionCount;
            sp = base;
            a = stack[sp--];
            continue;
        }
        // A constant applicative form: computed once, kept in the Name.
        if (r.defn == NIL) {
            const int saved = sp;
            checkedPush(a);
            if (r.primDef)
                r.primDef(sp);
            else
                runCode(r.code, sp);
            ++reductionCount;
            r.defn = stack[sp];
            sp = saved;
        }
        a = r.defn;
        if (sp > entry) fst(stack[sp]) = a;
    }
    resultHead = a;
    resultArgCount = sp - entry;
    // Tidy the spine: each node's function part becomes the head found so
    // far (no indirections left for the next unwind) and its slot receives
    // its argument.
    Cell head = a;
    for (int i = sp; i > entry; --i) {
        Cell node = stack[i];
        fst(node) = head;
        head = node;
        stack[i] = snd(node);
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

void runCode(int32_t address, int base) {
    const Word* pc = detail::code + address;
    for (;;) {
        switch (*pc) {
        case PUSH_SLOT:
            checkedPush(stack[base + pc[1]]);
            pc += 2;
            break;
        case PUSH_CELL:
            checkedPush(pc[1]);
            pc += 2;
            break;
        case PUSH_CHAR:
            checkedPush(makeChar(pc[1]));
            pc += 2;
            break;
        case PUSH_INT:
            if (sp > STACK_LIMIT) stackOverflow();
            stack[sp + 1] = makeInt(pc[1]);
            ++sp;
            pc += 2;
            break;
        case PUSH_FLOAT: {
            if (sp > STACK_LIMIT) stackOverflow();
            Cell box = makeDouble(detail::floatOperand(pc + 1));
            stack[++sp] = box;
            pc += 3;
            break;
        }
        case PUSH_STRING: {
            if (sp > STACK_LIMIT) stackOverflow();
            Cell literal = makePair(STRING_LIT, pc[1]);
            stack[++sp] = literal;
            pc += 2;
            break;
        }
        case APPLY:
            for (int n = pc[1]; n > 0; --n) {
                Cell node = makePair(stack[sp], stack[sp - 1]);
                stack[--sp] = node;
            }
            pc += 2;
            break;
        case UPDATE_IND: {
            Cell node = stack[base + pc[1]];
            fst(node) = INDIRECT;
            snd(node) = stack[sp--];
            pc += 2;
            break;
        }
        case UPDATE_APP: {
            Cell node = stack[base + pc[1]];
            fst(node) = stack[sp];
            snd(node) = stack[sp - 1];
            sp -= 2;
            pc += 2;
            break;
        }
        case EVAL_TOP: {
            Cell c = stack[sp--];
            eval(c);
            ++pc;
            break;
        }
        case RETURN: return;
        case TEST_CON:
            pc += resultHead == pc[1] ? 3 : 2 + pc[2];
            break;
        case JUMP: pc += 1 + pc[1]; break;
        case SET_DEPTH:
            sp = base + pc[1];
            pc += 2;
            break;
        case PUSH_ROOT: {
            Cell c = followIndirections(stack[base]);
            for (int n = pc[1]; n > 0; --n) c = followIndirections(fst(c));
            checkedPush(c);
            pc += 2;
            break;
        }
        case DICT_SLOT: {
            Cell d = followIndirections(stack[sp]);
            if (!isTagged(d, DICT_BLOCK)) badDictionary();
            stack[sp] = dictSlot(d, pc[1]);
            pc += 2;
            break;
        }
        case FAIL:
        case CON_TABLE: failEvaluation(base);
        case ALLOC_HOLES: {
            int n = pc[1];
            if (sp >= STACK_SIZE - n) stackOverflow();
            // An unfilled hole is the black hole, so demanding a value
            // before it is defined is a program error, not garbage.
            Name hole = prims::names().blackHole;
            for (; n > 0; --n) {
                Cell h = makePair(hole, hole);
                stack[++sp] = h;
            }
            pc += 2;
            break;
        }
        case DROP_UNDER: {
            int n = pc[1];
            stack[sp - n] = stack[sp];
            sp -= n;
            pc += 2;
            break;
        }
        case EVAL_APPLY: {
            const int saved = sp;
            eval(stack[sp - 1]);
            sp = saved;
            Cell node = makePair(stack[sp], stack[sp - 1]);
            stack[--sp] = node;
            ++pc;
            break;
        }
        case EVAL_SLOT:
            eval(stack[base + pc[1]]);
            pc += 2;
            break;
        case RETURN_APP: {
            Cell redex = stack[base];
            fst(redex) = stack[sp];
            snd(redex) = stack[sp - 1];
            return;
        }
        case RETURN_IND: {
            Cell redex = stack[base];
            fst(redex) = INDIRECT;
            snd(redex) = stack[sp];
            return;
        }
        default: driver::internalError("illegal instruction");
        }
    }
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
