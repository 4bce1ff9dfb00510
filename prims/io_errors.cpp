// IOError values: the constructors the system makes, their tests and
// their texts.
#include <cstring>

#include "prims/io_internal.h"

namespace prims::detail::io {

using namespace storage;

namespace {

const types::Builtins& builtins() { return types::builtins(); }

// The text of each constructor, followed by its String field if it has
// one.  The end of a file is an illegal operation, and says so; its field
// is the handle.
struct ErrorText {
    Name (*constructor)();
    const char* text;
    bool withField;
};
constexpr ErrorText ERROR_TEXTS[] = {
    {userErrorConstructor, "User error: ", true},
    {illegalFileNameConstructor, "Illegal file name: ", true},
    {notFoundConstructor, "File or variable not found: ", true},
    {cannotWriteConstructor, "Cannot write to file: ", true},
    {illegalOperationConstructor, "Illegal operation", false},
    {endOfFileConstructor, "Illegal operation", false},
};
constexpr const char* UNRECOGNISED = "Unrecognised I/O exception!";

// The errors that name a file (or an environment variable).
bool namesFile(Cell constructor) {
    return constructor == illegalFileNameConstructor() || constructor == notFoundConstructor() ||
           constructor == cannotWriteConstructor();
}

// The one argument of the non-I/O error rows.
constexpr int ERROR_ARGUMENT = 1;

Cell evaluatedError(int base) {
    machine::eval(stackAt(base + ERROR_ARGUMENT));
    return machine::resultHead;
}

void answer(int base, bool b) { machine::overwriteRedex(base, boolCell(b)); }

}  // namespace

Name userErrorConstructor() { return builtins().ioErrorUnary[0]; }
Name illegalFileNameConstructor() { return builtins().ioErrorTable[0]; }
Name notFoundConstructor() { return builtins().ioErrorTable[1]; }
Name cannotWriteConstructor() { return builtins().ioErrorTable[2]; }
Name illegalOperationConstructor() { return builtins().ioErrorNullary; }
Name endOfFileConstructor() { return builtins().ioErrorUnary[1]; }

void failWithString(int base, Name constructor, int slot) { failWith(base, ap(constructor, stackAt(slot))); }

void failAtEndOfFile(int base, Cell h) { failWith(base, ap(endOfFileConstructor(), h)); }

void failCannotWrite(int base, const char* fileName) {
    Rooted text = cStringToHaskell(fileName);
    failWith(base, ap(cannotWriteConstructor(), text));
}

// "userError" message: IOErrorUser message, the message not evaluated.
void makeUserError(int base) {
    machine::overwriteRedexAp(base, userErrorConstructor(), stackAt(base + ERROR_ARGUMENT));
}

void isUserError(int base) { answer(base, evaluatedError(base) == userErrorConstructor()); }

void isIllegalOperation(int base) {
    Cell e = evaluatedError(base);
    answer(base, e == illegalOperationConstructor() || e == endOfFileConstructor());
}

void isEndOfFileError(int base) { answer(base, evaluatedError(base) == endOfFileConstructor()); }

// "isAlreadyExistsError" and its kin: no error of theirs is ever made, so
// the answer is False without looking at the value.
void neverThisError(int base) { machine::overwriteRedex(base, builtins().nameFalse); }

// Only the end of a file carries its handle.
void ioErrorHandle(int base) {
    if (evaluatedError(base) == endOfFileConstructor())
        machine::overwriteRedexAp(base, builtins().nameJust, stackAt(stackPointer()));
    else
        machine::overwriteRedex(base, builtins().nameNothing);
}

void ioErrorFileName(int base) {
    if (namesFile(evaluatedError(base)))
        machine::overwriteRedexAp(base, builtins().nameJust, stackAt(stackPointer()));
    else
        machine::overwriteRedex(base, builtins().nameNothing);
}

// "primShowIOError" e: the constructor's text followed by its String field.
void showIOError(int base) {
    Cell constructor = evaluatedError(base);
    for (const ErrorText& entry : ERROR_TEXTS) {
        if (constructor != entry.constructor()) continue;
        if (!entry.withField) {
            machine::overwriteRedex(base, cStringToHaskell(entry.text));
            return;
        }
        // The field is on top of the stack; the text is consed onto it
        // from its last character.
        Cell text = stackAt(stackPointer());
        for (const char* end = entry.text + std::strlen(entry.text); end != entry.text;)
            text = ap(consChar(static_cast<unsigned char>(*--end)), text);
        machine::overwriteRedex(base, text);
        return;
    }
    machine::overwriteRedex(base, cStringToHaskell(UNRECOGNISED));
}

}  // namespace prims::detail::io
