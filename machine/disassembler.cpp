// The disassembler: one line per instruction of a code block, with cells
// shown by kind (Names by their text), for looking at what the code
// generator produced.
#include <cstring>

#include "machine/internal.h"

namespace machine {

using namespace storage;

namespace {

// Tests the kinds in turn and falls back to the raw number. A pair shows only its cell number, so
// a cyclic graph cannot make the listing run on.
void printCell(FILE* stream, Cell c) {
    if (isName(c))
        std::fprintf(stream, "%s", textString(name(c).text));
    else if (isTuple(c))
        std::fprintf(stream, "tuple/%d", tupleArity(c));
    else if (isChar(c))
        std::fprintf(stream, "char %d", charCode(c));
    else if (c >= SMALL_INT_BASE)
        std::fprintf(stream, "int %d", intValue(c));
    else if (isPair(c))
        std::fprintf(stream, "pair %d%s", c, isTagged(c, DICT_BLOCK) ? " (dictionary)" : "");
    else if (const char* tag = tagName(c))
        std::fprintf(stream, "%s", tag);
    else
        std::fprintf(stream, "cell %d", c);
}

}  // namespace

// The address is the block's first instruction, just past its header. fixAddresses calls this
// last, since the length comes from the header and jump operands must already be distances.
void disassemble(FILE* stream, int32_t address) {
    const Word* store = codeStore();
    int32_t length = detail::blockLength(address);
    int32_t end = address + length;
    std::fprintf(stream, "block at %d, %d words\n", address, length);
    for (int32_t at = address; at < end;) {
        int op = store[at];
        const char* opText = opName(op);
        // No operand count can be relied on here, so the walk moves on by a single word; the null
        // test also keeps opOperands from indexing outside its table.
        if (opText == nullptr || op == CON_TABLE) {
            std::fprintf(stream, "%6d  ?? %d\n", at, op);
            ++at;
            continue;
        }
        std::fprintf(stream, "%6d  %-12s", at, opText);
        switch (op) {
        case PUSH_CELL:
            printCell(stream, store[at + 1]);
            break;
        case PUSH_STRING:
            std::fprintf(stream, "\"%s\"", textString(store[at + 1]));
            break;
        case PUSH_FLOAT:
            std::fprintf(stream, LARGE_PROFILE ? "%.17g" : "%g", detail::floatOperand(store + at + 1));
            break;
        case TEST_CON:
            printCell(stream, store[at + 1]);
            // Undoes fixAddresses: a test at 100 whose label is at 110 holds 8, and 100 + 2 + 8
            // prints 110.
            std::fprintf(stream, " else %d", at + 2 + store[at + 2]);
            break;
        // The distance counts from the operand word, so the same jump holds 9.
        case JUMP: std::fprintf(stream, "%d", at + 1 + store[at + 1]); break;
        default:
            if (opOperands(op) == 1) std::fprintf(stream, "%d", store[at + 1]);
            break;
        }
        std::fputc('\n', stream);
        at += 1 + opOperands(op);
    }
}

}  // namespace machine
