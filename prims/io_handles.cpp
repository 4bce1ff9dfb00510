// Handles and whole files: opening, reading a character or the lazy
// contents, writing, positions and tests on the handle table's slots, and
// the conversions between Haskell strings and C text they rely on.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "prims/io_internal.h"

namespace prims::detail::io {

using namespace storage;

namespace {

// A slot whose contents are being read lazily: it may only be closed.
constexpr int16_t SEMI_CLOSED = 1;
constexpr int STANDARD_INPUT = 0;
constexpr int STANDARD_HANDLES = 3;  // stdin, stdout and stderr are never really closed

FILE* outputFile = nullptr;
// The name each slot's file was opened with, for the error of a write to
// it that fails.
std::string fileNames[HANDLE_CAPACITY] = {"<stdin>", "<stdout>", "<stderr>"};

Name consName() { return types::builtins().nameCons; }

bool readable(const HandleRecord& h) { return (h.mode & HMODE_READ) != 0; }
bool writable(const HandleRecord& h) { return (h.mode & (HMODE_WRITE | HMODE_APPEND)) != 0; }
bool isOpen(const HandleRecord& h) { return h.mode != 0; }

// Evaluates the handle in the frame slot; its handle-table slot.
int evaluatedHandle(int slot) {
    machine::eval(stackAt(slot));
    return snd(machine::resultHead);
}

// One character from a readable slot: standard input through the
// terminal, anything else from its stream.  EOF at the end.
int readChar(int slot) {
    if (slot == STANDARD_INPUT) return console::readTerminalChar();
    return console::streamGetChar(handle(slot).file);
}

// The three first constructors of the prelude's mode type, in declaration
// order, are reading, writing and appending; anything else is no mode.
int modeOf(Cell constructor) {
    if (!isName(constructor) || name(constructor).number < 2) return 0;
    switch (machine::constructorIndex(constructor)) {
    case 0: return HMODE_READ;
    case 1: return HMODE_WRITE;
    case 2: return HMODE_APPEND;
    default: return 0;
    }
}

bool fileExists(const char* path) {
    struct stat info;
    return ::stat(path, &info) == 0;
}

// The C library opens a directory for reading, and every read then fails
// as if the file were empty; a directory is no file to read.
bool isDirectory(const char* path) {
    struct stat info;
    return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// Handle primitives of one own argument (the handle) in slot 3.
constexpr int HANDLE_ONLY = 3;

// ---------------------------------------------------------------- opening

// "openFile" name mode, "openBinaryFile" name mode.
void openWith(int base, bool binary) {
    const int nameSlot = base + ownArgument(2, 1);
    const char* text = fileNameText(base, nameSlot);
    if (text == nullptr) return;
    std::string fileName = text;
    machine::eval(stackAt(base + ownArgument(2, 2)));
    int mode = modeOf(machine::resultHead);
    bool unreadable = mode == HMODE_READ && isDirectory(fileName.c_str());
    Cell h = mode == 0 || unreadable ? Cell{NIL} : openHandle(fileName.c_str(), mode, binary);
    if (h != NIL) {
        fileNames[snd(h)] = fileName;
        succeed(base, h);
    } else if (mode != 0 && !unreadable && errno == ENOENT) {
        // A file that is not there is the same error as for readFile.
        failWithString(base, notFoundConstructor(), nameSlot);
    } else {
        failIllegalOperation(base);
    }
}

// "readFile" name, "readBinaryFile" name: the lazy contents of the file.
void readWith(int base, bool binary) {
    const int nameSlot = base + ownArgument(1, 1);
    const char* text = fileNameText(base, nameSlot);
    if (text == nullptr) return;
    Cell h = isDirectory(text) ? Cell{NIL} : openHandle(text, HMODE_READ, binary);
    if (h == NIL) {
        failWithString(base, notFoundConstructor(), nameSlot);
        return;
    }
    handle(snd(h)).mode = SEMI_CLOSED;
    succeed(base, ap(names().hreader, h));
}

// "writeFile" and its variants: the file is opened directly (not through
// the handle table), written without a flush per character and closed;
// appending never creates a file.  A write or the close that the file
// refuses is the error of a file that cannot be written.
void writeWith(int base, const char* how, bool append) {
    const int nameSlot = base + ownArgument(2, 1);
    const char* text = fileNameText(base, nameSlot);
    if (text == nullptr) return;
    std::string fileName = text;
    if (append && !fileExists(fileName.c_str())) {
        failWithString(base, notFoundConstructor(), nameSlot);
        return;
    }
    FILE* file = console::openFileStream(fileName.c_str(), how, false);
    if (file == nullptr) {
        failWithString(base, cannotWriteConstructor(), nameSlot);
        return;
    }
    setOutputFile(file);
    bool written = writeString(base, base + ownArgument(2, 2), file, false);
    if (closeOutputFile() && written)
        succeedWithUnit(base);
    else
        failWithString(base, cannotWriteConstructor(), nameSlot);
}

// A test of the slot's mode that never fails.
void answerAboutHandle(int base, bool (*test)(const HandleRecord&)) {
    int slot = evaluatedHandle(base + HANDLE_ONLY);
    succeed(base, boolCell(test(handle(slot))));
}

}  // namespace

// ---------------------------------------------------------------- strings

const char* haskellStringToC(int slot) {
    static char buffer[C_TEXT_LIMIT + 1];
    const Name cons = consName();
    const int cursor = stackPointer() + 1;
    machine::push(stackAt(slot));
    int length = 0;
    for (;;) {
        machine::eval(stackAt(cursor));
        if (machine::resultHead != cons) break;
        if (length == C_TEXT_LIMIT) {
            stackPointer() = cursor - 1;
            return nullptr;
        }
        // The head is on top, the tail below it.
        machine::eval(stackAt(cursor + 2));
        buffer[length++] = static_cast<char>(charCode(machine::resultHead));
        stackAt(cursor) = stackAt(cursor + 1);
        stackPointer() = cursor;
    }
    stackPointer() = cursor - 1;
    if (machine::resultHead != types::builtins().nameNil) return nullptr;
    buffer[length] = '\0';
    return buffer;
}

const char* fileNameText(int base, int slot) {
    const char* text = haskellStringToC(slot);
    if (text == nullptr) failWithString(base, illegalFileNameConstructor(), slot);
    return text;
}

Cell cStringToHaskell(const char* text) {
    const char* end = text;
    while (*end) ++end;
    Cell s = types::builtins().nameNil;
    while (end != text) s = ap(consChar(static_cast<unsigned char>(*--end)), s);
    return s;
}

bool writeString(int base, int slot, FILE* stream, bool flushEach) {
    const Name hole = names().blackHole;
    machine::overwriteRedexAp(base, hole, hole);
    console::streamRefused(stream);  // a failure is reported by the write that met it
    const Name cons = consName();
    const int top = stackPointer();
    for (;;) {
        machine::eval(stackAt(slot));
        if (machine::resultHead != cons) break;
        // The head is at top + 2, the tail at top + 1.
        machine::eval(stackAt(top + 2));
        int c = charCode(machine::resultHead);
        stackAt(slot) = stackAt(top + 1);
        stackPointer() = top;
        console::streamPutChar(c, stream);
        if (flushEach) console::streamFlush(stream);
        if (console::streamRefused(stream)) {
            stackPointer() = top;
            return false;
        }
    }
    stackPointer() = top;
    return true;
}

// ---------------------------------------------------------------- the output file

void setOutputFile(FILE* file) { outputFile = file; }

bool closeOutputFile() {
    bool closed = outputFile == nullptr || std::fclose(outputFile) == 0;
    outputFile = nullptr;
    return closed;
}

// ---------------------------------------------------------------- handle rows

namespace {

constexpr int NO_SLOT = -1;

// Evaluates the handle in the frame slot; its table slot when the test
// holds, otherwise NO_SLOT, the redex having become f IllegalOperation.
int usableHandle(int base, int slot, bool (*test)(const HandleRecord&)) {
    int h = evaluatedHandle(base + slot);
    if (test(handle(h))) return h;
    failIllegalOperation(base);
    return NO_SLOT;
}

// The slot becomes semi-closed and its contents are read as they are
// demanded.
void lazyContents(int base, int slot) {
    handle(slot).mode = SEMI_CLOSED;
    succeed(base, ap(names().hreader, handle(slot).cell));
}

}  // namespace

void standardInput(int) { machine::push(handle(0).cell); }
void standardOutput(int) { machine::push(handle(1).cell); }
void standardError(int) { machine::push(handle(2).cell); }

void openTextFile(int base) { openWith(base, false); }
void openBinaryFile(int base) { openWith(base, true); }

// "hGetChar" h: a read at the end of the stream fails with the end of
// file.
void handleGetChar(int base) {
    int slot = usableHandle(base, HANDLE_ONLY, readable);
    if (slot == NO_SLOT) return;
    int c = readChar(slot);
    if (c == EOF)
        failAtEndOfFile(base, handle(slot).cell);
    else
        succeed(base, makeChar(c));
}

// "hPutChar" h c: the handle is evaluated before the character.
void handlePutChar(int base) {
    int slot = evaluatedHandle(base + ownArgument(2, 1));
    machine::eval(stackAt(base + ownArgument(2, 2)));
    int c = charCode(machine::resultHead);
    const HandleRecord& h = handle(slot);
    if (!writable(h)) {
        failIllegalOperation(base);
        return;
    }
    console::streamPutChar(c, h.file);
    if (console::streamRefused(h.file))
        failCannotWrite(base, fileNames[slot].c_str());
    else
        succeedWithUnit(base);
}

// "hPutStr" h s: flushed after every character, so that what a failing or
// endless string has produced is written.
void handlePutStr(int base) {
    int slot = usableHandle(base, ownArgument(2, 1), writable);
    if (slot == NO_SLOT) return;
    if (writeString(base, base + ownArgument(2, 2), handle(slot).file, true))
        succeedWithUnit(base);
    else
        failCannotWrite(base, fileNames[slot].c_str());
}

void handleGetContents(int base) {
    int slot = usableHandle(base, HANDLE_ONLY, readable);
    if (slot != NO_SLOT) lazyContents(base, slot);
}

void standardInputContents(int base) {
    if (readable(handle(STANDARD_INPUT)))
        lazyContents(base, STANDARD_INPUT);
    else
        failIllegalOperation(base);
}

// "hreader" h: one character consed onto the reading of the rest, or []
// at the end of the stream (whose indicators are cleared, so that a file
// that grows can be read again) and once the slot is no longer
// semi-closed.
void handleReader(int base) {
    constexpr int HANDLE_ARGUMENT = 1;
    int slot = evaluatedHandle(base + HANDLE_ARGUMENT);
    if (handle(slot).mode == SEMI_CLOSED) {
        int c = readChar(slot);
        if (c >= 0 && c <= 255) {
            Cell rest = ap(names().hreader, stackAt(base + HANDLE_ARGUMENT));
            machine::overwriteRedexAp(base, consChar(c), rest);
            return;
        }
        if (slot != STANDARD_INPUT) std::clearerr(handle(slot).file);
    }
    machine::overwriteRedex(base, types::builtins().nameNil);
}

// "hIsEOF" h: whether the next read would find the end.  That read is
// made now if need be, and what it found is kept for the next: on the
// terminal this waits for a line, or for the end of input.  A handle open
// for writing only has no end to read.
void handleIsEOF(int base) {
    int slot = usableHandle(base, HANDLE_ONLY, isOpen);
    if (slot == NO_SLOT) return;
    const HandleRecord& h = handle(slot);
    bool atEnd = h.mode != HMODE_WRITE && h.mode != HMODE_APPEND && console::streamAtEnd(h.file);
    succeed(base, boolCell(atEnd));
}

void handleFlush(int base) {
    int slot = usableHandle(base, HANDLE_ONLY, isOpen);
    if (slot == NO_SLOT) return;
    FILE* file = handle(slot).file;
    if (slot != STANDARD_INPUT) console::streamFlush(file);
    if (console::streamRefused(file))
        failCannotWrite(base, fileNames[slot].c_str());
    else
        succeedWithUnit(base);
}

// "hClose" h.  The standard slots keep their streams: they are the
// console, which the interpreter goes on using, and RESET opens them
// again.
void handleClose(int base) {
    int slot = usableHandle(base, HANDLE_ONLY, isOpen);
    if (slot == NO_SLOT) return;
    HandleRecord& h = handle(slot);
    bool closed = true;
    if (slot >= STANDARD_HANDLES) {
        closed = std::fclose(h.file) == 0;
        h.file = nullptr;
    }
    h.mode = 0;
    if (closed)
        succeedWithUnit(base);
    else
        failCannotWrite(base, fileNames[slot].c_str());
}

// "hGetPosn" h: the position as an Int, its low bits (16 or 32).
void handleGetPosition(int base) {
    int slot = usableHandle(base, HANDLE_ONLY, isOpen);
    if (slot == NO_SLOT) return;
    long position = std::ftell(handle(slot).file);
    if (position < 0)
        failIllegalOperation(base);
    else
        succeed(base, makeInt(static_cast<IntValue>(position)));
}

// "hFileSize" h: the size in bytes of the open file, written data
// included; the standard streams and anything but a regular file have none.
void handleFileSize(int base) {
    int slot = usableHandle(base, HANDLE_ONLY, isOpen);
    if (slot == NO_SLOT) return;
    const HandleRecord& h = handle(slot);
    if (slot >= STANDARD_HANDLES && writable(h)) std::fflush(h.file);
    struct stat info;
    if (slot < STANDARD_HANDLES || ::fstat(fileno(h.file), &info) != 0 || !S_ISREG(info.st_mode))
        failIllegalOperation(base);
    else
        succeed(base, bigFromDouble(static_cast<double>(info.st_size)));
}

// "hSetPosn" h p: the handle is evaluated before the position.
void handleSetPosition(int base) {
    int slot = evaluatedHandle(base + ownArgument(2, 1));
    machine::eval(stackAt(base + ownArgument(2, 2)));
    long position = machine::resultInt;
    const HandleRecord& h = handle(slot);
    if (!isOpen(h) || std::fseek(h.file, position, SEEK_SET) != 0)
        failIllegalOperation(base);
    else
        succeedWithUnit(base);
}

void handleIsOpen(int base) { answerAboutHandle(base, isOpen); }
void handleIsClosed(int base) {
    answerAboutHandle(base, [](const HandleRecord& h) { return h.mode == 0; });
}
void handleIsReadable(int base) { answerAboutHandle(base, readable); }
// An appending handle (standard output among them) is writable too.
void handleIsWritable(int base) { answerAboutHandle(base, writable); }

// "primEqHandle" h1 h2: the same slot.
void equalHandles(int base) {
    int first = evaluatedHandle(base + 2);
    int second = evaluatedHandle(base + 1);
    machine::overwriteRedex(base, boolCell(first == second));
}

// ---------------------------------------------------------------- whole files

void readTextFile(int base) { readWith(base, false); }
void readBinaryFile(int base) { readWith(base, true); }
void writeTextFile(int base) { writeWith(base, "w", false); }
void appendTextFile(int base) { writeWith(base, "a", true); }
void writeBinaryFile(int base) { writeWith(base, "wb", false); }
void appendBinaryFile(int base) { writeWith(base, "ab", true); }

}  // namespace prims::detail::io
