// The I/O monad: the combinators that build and chain actions, terminal
// input and output, the program's environment, references, and the table
// of the whole family (handles and files are in io_handles.cpp, IOError
// values in io_errors.cpp).
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "driver/driver.h"
#include "prims/io_internal.h"

namespace prims::detail::io {

using namespace storage;

namespace {

// The program's own view of its arguments: its name, "Tarn" at the
// prompt, then whatever the runner was given after the script.
std::vector<std::string>& programArguments() {
    static std::vector<std::string> arguments{"Tarn"};
    return arguments;
}

// ---------------------------------------------------------------- combinators

// "runitIO" x f s = s x
void returnIO(int base) { succeed(base, stackAt(base + ownArgument(1, 1))); }

// "lunitIO" e f s = f e
void raiseIO(int base) { failWith(base, stackAt(base + ownArgument(1, 1))); }

// "_pass" k f s, the continuation that runs k on a result with the
// frame's two continuations.  Pushed, since the caller allocates again.
void pushPass(int base) {
    Cell pass = ap(names().pass, stackAt(base + ownArgument(2, 2)));
    pass = ap(pass, stackAt(base + FAILURE));
    pass = ap(pass, stackAt(base + SUCCESS));
    machine::push(pass);
}

// "rbindIO" m k f s = m f (_pass k f s): on success x, k x f s.
void bindIO(int base) {
    pushPass(base);
    Cell action = ap(stackAt(base + ownArgument(2, 1)), stackAt(base + FAILURE));
    machine::overwriteRedexAp(base, action, stackAt(stackPointer()));
}

// "lbindIO" m k f s = m (_pass k f s) s: on failure e, k e f s.
void handleIO(int base) {
    pushPass(base);
    Cell action = ap(stackAt(base + ownArgument(2, 1)), stackAt(stackPointer()));
    machine::overwriteRedexAp(base, action, stackAt(base + SUCCESS));
}

// "passIO" k f s x = k x f s.  Its frame is not an action's: k is slot 4,
// f slot 3, s slot 2 and x slot 1.
void passIO(int base) {
    Cell call = ap(stackAt(base + 4), stackAt(base + 1));
    call = ap(call, stackAt(base + 3));
    machine::overwriteRedexAp(base, call, stackAt(base + 2));
}

// ---------------------------------------------------------------- terminal

// The next character typed; a read at the end of input fails with the
// end of file of standard input.
bool terminalChar(int base, int& c) {
    c = console::readTerminalChar();
    if (c != EOF) return true;
    failAtEndOfFile(base, handle(0).cell);
    return false;
}

void getCh(int base) {
    int c;
    if (terminalChar(base, c)) succeed(base, makeChar(c));
}

// "getChar" echoes the character it reads.  In line mode the line editor
// has shown it already (and piped input is never echoed), so only a key
// read on its own is written.
void getChar(int base) {
    int c;
    if (!terminalChar(base, c)) return;
    if (console::keyMode()) {
        console::consolePutChar(c);
        console::streamFlush(stdout);
    }
    succeed(base, makeChar(c));
}

// Standard output refuses only what the terminal's own output refused (a
// full disk, a device error).
constexpr const char* STANDARD_OUTPUT = "<stdout>";

void putChar(int base) {
    machine::eval(stackAt(base + ownArgument(1, 1)));
    console::streamRefused(stdout);  // a failure is reported by the write that met it
    console::streamPutChar(charCode(machine::resultHead), stdout);
    console::streamFlush(stdout);
    if (console::streamRefused(stdout))
        failCannotWrite(base, STANDARD_OUTPUT);
    else
        succeedWithUnit(base);
}

void putStr(int base) {
    if (writeString(base, base + ownArgument(1, 1), stdout, true))
        succeedWithUnit(base);
    else
        failCannotWrite(base, STANDARD_OUTPUT);
}

// ---------------------------------------------------------------- environment and system

void getEnv(int base) {
    const int nameSlot = base + ownArgument(1, 1);
    const char* variable = fileNameText(base, nameSlot);
    if (variable == nullptr) return;
    const char* value = std::getenv(variable);
    if (value == nullptr)
        failWithString(base, notFoundConstructor(), nameSlot);
    else
        succeed(base, cStringToHaskell(value));
}

// "primSystem" runs its command as the shell escape does and gives its
// exit status.
void runCommand(int base) {
    const int commandSlot = base + ownArgument(1, 1);
    const char* command = fileNameText(base, commandSlot);
    if (command == nullptr) return;
    std::string text = command;
    succeed(base, makeInt(driver::runShell(text.c_str())));
}

void argumentCount(int base) { succeed(base, makeInt(static_cast<int>(programArguments().size()))); }

void argument(int base) {
    machine::eval(stackAt(base + ownArgument(1, 1)));
    int n = machine::resultInt;
    if (n < 0 || n >= static_cast<int>(programArguments().size()))
        failIllegalOperation(base);
    else
        succeed(base, cStringToHaskell(programArguments()[n].c_str()));
}

// "primExitWith" status: the program ends here, with that status for the
// process when a runner started it.
void exitWithStatus(int base) {
    machine::eval(stackAt(base + ownArgument(1, 1)));
    driver::exitProgram(machine::resultInt);
}

void collect(int base) {
    collectGarbage();
    succeedWithUnit(base);
}

// ---------------------------------------------------------------- references

// A reference is a MUT_VAR pair whose snd is its contents, never
// evaluated by these rows.
void newRef(int base) { succeed(base, makePair(MUT_VAR, stackAt(base + ownArgument(1, 1)))); }

void getRef(int base) {
    machine::eval(stackAt(base + ownArgument(1, 1)));
    succeed(base, snd(machine::resultHead));
}

void setRef(int base) {
    machine::eval(stackAt(base + ownArgument(2, 1)));
    snd(machine::resultHead) = stackAt(base + ownArgument(2, 2));
    succeedWithUnit(base);
}

// "eqRef" r1 r2 (not an action): the same reference.
void equalRefs(int base) {
    machine::eval(stackAt(base + 2));
    Cell first = machine::resultHead;
    machine::eval(stackAt(base + 1));
    machine::overwriteRedex(base, boolCell(first == machine::resultHead));
}

// ---------------------------------------------------------------- the family

const PrimEntry TABLE[] = {
    {"lunitIO", 3, raiseIO},
    {"runitIO", 3, returnIO},
    {"lbindIO", 4, handleIO},
    {"rbindIO", 4, bindIO},
    {"passIO", 4, passIO},
    {"primGC", 2, collect},
    {"getEnv", 3, getEnv},
    {"primSystem", 3, runCommand},
    {"primArgc", 2, argumentCount},
    {"primArgv", 3, argument},
    {"primExitWith", 3, exitWithStatus},
    {"getCh", 2, getCh},
    {"getChar", 2, getChar},
    {"putChar", 3, putChar},
    {"putStr", 3, putStr},
    {"primShowIOError", 1, showIOError},
    {"userError", 1, makeUserError},
    {"isUserError", 1, isUserError},
    {"hGetChar", 3, handleGetChar},
    {"hPutChar", 4, handlePutChar},
    {"hPutStr", 4, handlePutStr},
    {"hreader", 1, handleReader},
    {"hGetContents", 3, handleGetContents},
    {"getContents", 2, standardInputContents},
    {"openFile", 4, openTextFile},
    {"openBinaryFile", 4, openBinaryFile},
    {"stdin", 0, standardInput},
    {"stdout", 0, standardOutput},
    {"stderr", 0, standardError},
    {"hIsEOF", 3, handleIsEOF},
    {"hFlush", 3, handleFlush},
    {"hClose", 3, handleClose},
    {"hGetPosn", 3, handleGetPosition},
    {"hFileSize", 3, handleFileSize},
    {"hSetPosn", 4, handleSetPosition},
    {"hIsOpen", 3, handleIsOpen},
    {"hIsClosed", 3, handleIsClosed},
    {"hIsWritable", 3, handleIsWritable},
    {"hIsReadable", 3, handleIsReadable},
    {"primEqHandle", 2, equalHandles},
    {"readFile", 3, readTextFile},
    {"writeFile", 4, writeTextFile},
    {"appendFile", 4, appendTextFile},
    {"readBinaryFile", 3, readBinaryFile},
    {"writeBinaryFile", 4, writeBinaryFile},
    {"appendBinaryFile", 4, appendBinaryFile},
    {"isAlreadyExistsError", 1, neverThisError},
    {"isDoesNotExistError", 1, neverThisError},
    {"isAlreadyInUseError", 1, neverThisError},
    {"isFullError", 1, neverThisError},
    {"isEOFError", 1, isEndOfFileError},
    {"isIllegalOperation", 1, isIllegalOperation},
    {"isPermissionError", 1, neverThisError},
    {"ioeGetHandle", 1, ioErrorHandle},
    {"ioeGetFileName", 1, ioErrorFileName},
    {"newRef", 3, newRef},
    {"getRef", 3, getRef},
    {"setRef", 4, setRef},
    {"eqRef", 2, equalRefs},
    {nullptr, 0, nullptr},
};

// The internal names of the family ("_pass", "_hreader", tarnIORun and
// tarnPutStr) are made with the others; what is left here is the file a
// whole-file write had open when its command was abandoned.
void ioControl(int code) {
    switch (code) {
    case driver::RESET:
    case driver::EXIT: closeOutputFile(); break;
    default: break;
    }
}

PrimModule module_ = {ioControl, TABLE, nullptr};

}  // namespace

}  // namespace prims::detail::io

namespace prims::detail {

PrimModule& ioModule() { return io::module_; }

}  // namespace prims::detail

namespace prims {

void setProgramArguments(const char* name, int count, const char* const* words) {
    std::vector<std::string>& arguments = detail::io::programArguments();
    arguments.assign(1, name);
    for (int i = 0; i < count; ++i) arguments.emplace_back(words[i]);
}

}  // namespace prims
