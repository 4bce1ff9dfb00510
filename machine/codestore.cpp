// The code store and the emission operations of the code generator: words
// are appended at the store's top, small peephole merges keep the code
// short (APPLY chains, EVAL_SLOT, updates and returns after an APPLY,
// constant dictionary slots), and labels are resolved into relative jumps
// when a block is finished.
#include <algorithm>
#include <cstring>

#include "driver/driver.h"
#include "machine/internal.h"

namespace machine {

using namespace storage;
using detail::NO_INSTRUCTION;
using detail::state;

namespace detail {

Word* code = nullptr;

namespace {

struct OpInfo {
    const char* name;
    int operands;
};
constexpr OpInfo OPS[] = {
#define INSTR(name, code, operands, effect) {#name, operands},
#include "machine/instructions.def"
#undef INSTR
};

}  // namespace

}  // namespace detail

namespace {

detail::EmitState& emission() { return state().emit; }

// Reserves n words at the top of the store and returns their address.
int32_t reserve(int n) {
    int32_t& top = codeStoreTop();
    if (top + n > CODE_STORE_SIZE) driver::errorMessage(0, "Program code storage space exhausted");
    int32_t at = top;
    top += n;
    return at;
}

// A push reached a new depth: the block's need grows with it.
void notePush(int n) {
    detail::EmitState& e = emission();
    e.depth += n;
    if (e.depth > e.deepest) e.deepest = e.depth;
}

void emitOp(Op op) {
    int32_t at = reserve(1);
    detail::code[at] = op;
    emission().last = at;
}
void emitOp(Op op, int operand) {
    int32_t at = reserve(2);
    detail::code[at] = op;
    detail::code[at + 1] = static_cast<Word>(operand);
    emission().last = at;
}

// The last instruction, when a merge may look at it.
bool lastIs(Op op) {
    int32_t last = emission().last;
    return last != NO_INSTRUCTION && detail::code[last] == op;
}
Word& lastOperand() { return detail::code[emission().last + 1]; }

// Takes back a trailing APPLY m and returns m (0 when there is none).
int takeBackApply() {
    if (!lastIs(APPLY)) return 0;
    int m = lastOperand();
    codeStoreTop() = emission().last;
    emission().last = NO_INSTRUCTION;
    return m;
}

void checkLabel(int label) {
    if (label < 0) driver::internalError("bad Label");
}

}  // namespace

const char* opName(int op) { return op >= 0 && op <= LAST_OP ? detail::OPS[op].name : nullptr; }
int opOperands(int op) { return detail::OPS[op].operands; }
Word* codeStore() { return detail::code; }
int& depth() { return emission().depth; }

// ---------------------------------------------------------------- blocks

void beginBlock() {
    detail::EmitState& e = emission();
    e.header = reserve(1);
    e.first = codeStoreTop();
    e.last = NO_INSTRUCTION;
    e.nextLabel = 1;
    e.labels[FAIL_LABEL] = FAIL_ADDRESS;
    e.depth = 0;
    e.deepest = 0;
}

// A block that needs more than the shallow allowance of stack gets its
// need in a word of its own before the header: the unfinished block moves
// up a word, with the labels placed in it (nothing else refers to it yet).
// A need beyond the whole stack fails at entry all the same; capped, it
// fits a word.
void makeDeep(detail::EmitState& e) {
    int32_t length = codeStoreTop() - e.first;
    reserve(1);
    std::memmove(detail::code + e.first + 1, detail::code + e.first, sizeof(Word) * length);
    for (int label = 1; label < e.nextLabel; ++label)
        if (e.labels[label] >= e.first) ++e.labels[label];
    detail::code[e.header] = static_cast<Word>(std::min(e.deepest, STACK_SIZE));
    ++e.header;
    ++e.first;
    if (e.last != NO_INSTRUCTION) ++e.last;
}

// fixAddrs: the header gets the block's length, and every label operand of
// a jump or test becomes the distance from the instruction to its target.
int32_t fixAddresses() {
    detail::EmitState& e = emission();
    bool deep = e.deepest > detail::SHALLOW_NEED;
    if (deep) makeDeep(e);
    int32_t end = codeStoreTop();
    int32_t length = end - e.first;
    detail::code[e.header] = static_cast<Word>(deep ? ~length : length);
    for (int32_t at = e.first; at < end;) {
        int op = detail::code[at];
        if (op < 0 || op > LAST_OP || op == CON_TABLE) driver::internalError("fixAddrs");
        if (op == TEST_CON) {
            Word& operand = detail::code[at + 2];
            operand = static_cast<Word>(e.labels[operand] - at - 2);
        } else if (op == JUMP) {
            Word& operand = detail::code[at + 1];
            operand = static_cast<Word>(e.labels[operand] - at - 1);
        }
        at += 1 + opOperands(op);
    }
    if (state().disassembly) disassemble(stdout, e.first);
    return e.first;
}

// ---------------------------------------------------------------- emission

void emitPush(Op op, int operand) {
    emitOp(op, operand);
    notePush(1);
}

void emitPushFloat(double value) {
    int32_t at = reserve(3);
    detail::code[at] = PUSH_FLOAT;
    detail::storeFloatOperand(detail::code + at + 1, value);
    emission().last = at;
    notePush(1);
}

void emitApply(int n) {
    if (n <= 0) return;
    if (lastIs(APPLY))
        lastOperand() = static_cast<Word>(lastOperand() + n);
    else
        emitOp(APPLY, n);
    emission().depth -= n;
}

void emitDrop(int n) {
    if (n <= 0) return;
    if (lastIs(DROP_UNDER))
        lastOperand() = static_cast<Word>(lastOperand() + n);
    else
        emitOp(DROP_UNDER, n);
    emission().depth -= n;
}

// An update right after an APPLY takes the application's last step over:
// the node is overwritten with it instead of with an indirection to a new
// node.
void emitUpdate(int slot) {
    int m = takeBackApply();
    if (m > 0) {
        if (m > 1) emitOp(APPLY, m - 1);
        emitOp(UPDATE_APP, slot);
    } else {
        emitOp(UPDATE_IND, slot);
    }
    emission().depth -= 1;
}

void emitEnd() {
    int m = takeBackApply();
    if (m > 0) {
        if (m > 1) emitOp(APPLY, m - 1);
        emitOp(RETURN_APP);
    } else {
        emitOp(RETURN_IND);
    }
}

void emitEval() {
    if (lastIs(PUSH_SLOT))
        detail::code[emission().last] = EVAL_SLOT;
    else
        emitOp(EVAL_TOP);
    emission().depth -= 1;
}

// A slot of a dictionary known at compile time that holds a plain cell (a
// member implementation's Name) is pushed as that cell, and so is one that
// holds a superclass's dictionary, whose own slots may then be taken the
// same way.
void emitDictSlot(int slot) {
    if (slot == 0) return;
    if (lastIs(PUSH_CELL)) {
        Cell d = lastOperand();
        if (isTagged(d, DICT_BLOCK)) {
            Cell member = dictSlot(d, slot);
            if (member != NIL && (!isPair(member) || isTagged(member, DICT_BLOCK))) {
                lastOperand() = member;
                return;
            }
        }
    }
    emitOp(DICT_SLOT, slot);
}

void emitTest(Cell constructor, int label) {
    if (isTuple(constructor)) return;
    if (isName(constructor) && name(constructor).number == 2) return;
    checkLabel(label);
    int32_t at = reserve(3);
    detail::code[at] = TEST_CON;
    detail::code[at + 1] = constructor;
    detail::code[at + 2] = static_cast<Word>(label);
    emission().last = at;
}

void emitJump(int label) {
    checkLabel(label);
    emitOp(JUMP, label);
}

void emitContinuation(int cont) {
    switch (cont) {
    case CONT_RETURN: emitOp(RETURN); break;
    case CONT_UPDATE: emitEnd(); break;
    case CONT_FALL_THROUGH: break;
    default: emitJump(cont); break;
    }
}

void emitSetDepth(int n) {
    emitOp(SET_DEPTH, n);
    emission().depth = n;
}

void emitAllocHoles(int n) {
    if (n <= 0) return;
    emitOp(ALLOC_HOLES, n);
    notePush(n);
}

void emitEvalApply() {
    emitOp(EVAL_APPLY);
    emission().depth -= 1;
}

void emitReturn() { emitOp(RETURN); }

int newLabel(int cont) {
    if (cont != CONT_FALL_THROUGH) return cont;
    detail::EmitState& e = emission();
    if (e.nextLabel >= LABEL_CAPACITY) driver::errorMessage(0, "Compiled code too complex");
    return e.nextLabel++;
}

void placeLabel(int label) {
    checkLabel(label);
    emission().labels[label] = codeStoreTop();
    emission().last = NO_INSTRUCTION;
}

// ---------------------------------------------------------------- constructor tables

// [header, CON_TABLE, n, K1 .. Kn]; each constructor's code field holds the
// address of the CON_TABLE word.
void makeConTable(Cell constructors) {
    int n = listLength(constructors);
    int32_t at = reserve(n + 3);
    detail::code[at] = static_cast<Word>(n + 2);
    detail::code[at + 1] = CON_TABLE;
    detail::code[at + 2] = static_cast<Word>(n);
    int k = 0;
    for (Cell cs = constructors; isPair(cs); cs = snd(cs)) {
        detail::code[at + 3 + k++] = fst(cs);
        name(fst(cs)).code = at + 1;
    }
}

Name constructorWithIndex(Name k, int i) {
    if (i < 0) return NIL;
    if (name(k).number == 2) return i == 0 ? k : Cell{NIL};
    int32_t table = name(k).code;
    if (table == FAIL_ADDRESS || detail::code[table] != CON_TABLE) return NIL;
    return i < detail::code[table + 1] ? detail::code[table + 2 + i] : Cell{NIL};
}

int constructorIndex(Name k) { return name(k).number == 2 ? 0 : name(k).number - 3; }

// ---------------------------------------------------------------- installation

namespace detail {

void installCodeStore() {
    State& s = state();
    if (!s.store.allocate(CODE_STORE_SIZE)) driver::fatalError("Cannot allocate program memory");
    code = s.store.get();
    s.emit = EmitState{};
    codeStoreTop() = 0;
    emitOp(FAIL);  // address 0: the target of label 0 in every block
}

}  // namespace detail

}  // namespace machine
