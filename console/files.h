// Internal to the console: reading the files that programs open, which the
// stream operations of console.cpp route here.  Nothing outside console/
// includes this.
#pragma once

#include <cstdio>

namespace console::files {

// One character of a file that is not the console, EOF at its end or on an
// error.  A read that would wait (a FIFO or a device opened without
// blocking) waits here, with the message pump running.
int getChar(FILE* stream);
// Whether the next read of the file would find its end; the character
// looked at is put back.
bool atEnd(FILE* stream);

}  // namespace console::files
