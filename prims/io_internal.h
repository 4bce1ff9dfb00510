// Shared by the files of the I/O primitives: the continuation-passing
// frame, the IOError values, and the conversions between Haskell strings
// and C text.
//
// An action of type IO a is a function of two continuations, a failure
// continuation f applied to an IOError and a success continuation s
// applied to the result.  An I/O primitive of arity n + 2 takes its own n
// arguments and then f and s, so that in its frame s is always slot 1 and
// f slot 2, and its own argument k (1 = first) is slot n + 3 - k.  It does
// its effect and then hands control on by making its redex s result or
// f error, which the evaluator goes on reducing.
#pragma once

#include <cstdio>

#include "prims/internal.h"
#include "types/types.h"

namespace prims::detail::io {

using storage::Cell;
using storage::Name;

constexpr int SUCCESS = 1;  // frame slot of s
constexpr int FAILURE = 2;  // frame slot of f

// The slot of the own argument k of an I/O primitive with n own arguments.
constexpr int ownArgument(int n, int k) { return n + 3 - k; }

// The redex becomes s x, or f e.  Neither allocates, so x and e may be
// fresh cells.
inline void succeed(int base, Cell x) {
    machine::overwriteRedexAp(base, storage::stackAt(base + SUCCESS), x);
}
inline void failWith(int base, Cell error) {
    machine::overwriteRedexAp(base, storage::stackAt(base + FAILURE), error);
}
inline void succeedWithUnit(int base) { succeed(base, types::builtins().nameUnit); }
inline Cell boolCell(bool b) { return b ? types::builtins().nameTrue : types::builtins().nameFalse; }

// ---------------------------------------------------------------- IOError values

// The constructors, made at start-up with names no script can write.
Name userErrorConstructor();         // IOErrorUser message
Name illegalFileNameConstructor();   // IOErrorIllegalFileName name
Name notFoundConstructor();          // IOErrorNotFound name
Name cannotWriteConstructor();       // IOErrorCannotWrite name
Name illegalOperationConstructor();  // IOErrorIllegalOperation
// A read at the end of its handle: an illegal operation, told apart by
// isEOFError, and the one error that carries its handle.
Name endOfFileConstructor();         // IOErrorEndOfFile handle

// The redex becomes f (constructor applied to the string in the slot).
void failWithString(int base, Name constructor, int slot);
inline void failIllegalOperation(int base) { failWith(base, illegalOperationConstructor()); }
// The redex becomes f (IOErrorEndOfFile h) for the handle cell h.
void failAtEndOfFile(int base, Cell h);
// The redex becomes f (IOErrorCannotWrite name) for a write, flush or
// close of the named file that failed.
void failCannotWrite(int base, const char* fileName);

// ---------------------------------------------------------------- strings

// At most this many characters convert to C text.
constexpr int C_TEXT_LIMIT = 255;

// The Haskell string in the slot, evaluated into a static buffer of 256
// bytes valid until the next call; nullptr when it has 256 characters or
// more or does not end in [].
const char* haskellStringToC(int slot);
// haskellStringToC of the name in the slot; when it cannot be converted
// the redex becomes f (IOErrorIllegalFileName name) and the answer is
// nullptr.
const char* fileNameText(int base, int slot);
// A Haskell string of the text, consed on from its last character.
Cell cStringToHaskell(const char* text);

// Writes the string in the slot to the stream, evaluating it cell by cell
// and dropping what is written (the slot advances along it), flushing
// after every character when asked.  First the redex becomes the black
// hole, so that demanding the same action while its string is produced
// fails instead of writing twice.  A program error in the string ends the
// command with what was written so far.  False when the file refused what
// was written (a full disk, a device error): the rest of the string is not
// produced, and the stream's error indicator is cleared for the next try.
bool writeString(int base, int slot, FILE* stream, bool flushEach);

// ---------------------------------------------------------------- the output file

// The file a whole-file write has open, closed by RESET if the command is
// abandoned before the write completes.
void setOutputFile(FILE* file);
// False when closing it failed (what was still buffered was refused).
bool closeOutputFile();

// ---------------------------------------------------------------- routines

// Handles and whole files (io_handles.cpp).
void standardInput(int base);
void standardOutput(int base);
void standardError(int base);
void openTextFile(int base);
void openBinaryFile(int base);
void handleGetChar(int base);
void handlePutChar(int base);
void handlePutStr(int base);
void handleGetContents(int base);
void handleReader(int base);
void standardInputContents(int base);
void handleIsEOF(int base);
void handleFlush(int base);
void handleClose(int base);
void handleGetPosition(int base);
void handleFileSize(int base);
void handleSetPosition(int base);
void handleIsOpen(int base);
void handleIsClosed(int base);
void handleIsReadable(int base);
void handleIsWritable(int base);
void equalHandles(int base);
void readTextFile(int base);
void readBinaryFile(int base);
void writeTextFile(int base);
void appendTextFile(int base);
void writeBinaryFile(int base);
void appendBinaryFile(int base);

// IOError values (io_errors.cpp).
void makeUserError(int base);
void isUserError(int base);
void isIllegalOperation(int base);
void isEndOfFileError(int base);
void neverThisError(int base);
void ioErrorHandle(int base);
void ioErrorFileName(int base);
void showIOError(int base);

}  // namespace prims::detail::io
