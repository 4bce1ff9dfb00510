// Declarations shared by the two printers and by nothing else.
#pragma once

#include <cstdio>

#include "output/output.h"

namespace output::detail {

// The printers' one piece of state: where they write, and how deep the
// expression being printed is nested.
struct State {
    FILE* stream = stdout;  // current stream, set by every entry point
    int depth = 0;          // expression levels open in putExp
};

extern State theState;
inline State& state() { return theState; }

void putChar(int ch);
void putStr(const char* s);
void putNumber(int n);

// The body of a type after its scheme wrapper: context " => " type.
void putQualifiedType(Cell t);
void putPredicate(Cell p);

}  // namespace output::detail
