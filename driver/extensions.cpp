// Extension modules: primitives that a script says come from a library of
// its own.  Modules linked into Tarn are initialised at INSTALL; any other
// would have to be loaded from a ".dll" library named after the script,
// which this platform cannot load, so such a script always fails with
// "Unable to load extra primitives".  The interface table is what an
// extension module is handed and its only way back into the interpreter.
#include <cstring>
#include <string>

#include "driver/driver.h"
#include "driver/internal.h"
#include "machine/machine.h"
#include "storage/storage.h"
#include "types/types.h"

namespace driver {

namespace {

struct BuiltinExtension {
    const char* module;  // nullptr ends the list
    void (*initModule)(const ExtensionInterface*);
};

// No extension module is linked into Tarn.
const BuiltinExtension builtinExtensions[] = {{nullptr, nullptr}};

// The interface's entries that take or give the address of a cell's field
// or are inline in their own headers get a routine of their own here.
storage::Cell* fstAddress(storage::Cell c) { return &storage::fst(c); }
storage::Cell* sndAddress(storage::Cell c) { return &storage::snd(c); }
storage::Cell makeInt(int n) { return storage::makeInt(n); }
storage::Cell makeChar(int c) { return storage::makeChar(c); }
int charCode(storage::Cell c) { return storage::charCode(c); }
storage::Cell makeTuple(int n) { return storage::makeTuple(n); }

ExtensionInterface table = {
    storage::NIL, storage::NIL, storage::NIL, storage::NIL, storage::NIL, storage::NIL, storage::NIL,
    storage::NIL, storage::NIL,
    makeInt, makeChar, charCode, storage::makeFloat, makeTuple, storage::makePair,
    storage::makeMallocPtr, storage::mallocPtrAddress, storage::makeStablePtr, storage::derefStablePtr,
    storage::freeStablePtr,
    machine::eval, machine::evalCatching, machine::failEvaluation,
    &machine::resultArgCount, &machine::resultHead, &machine::resultInt, &machine::resultFloat,
    storage::collectGarbage, machine::stackOverflow, internalError, storage::registerPrimModule,
    storage::addConstructorName, storage::newVarText, fstAddress, sndAddress,
    nullptr, &storage::stackPointer(),
};

}  // namespace

const ExtensionInterface* extensionInterface() {
    const types::Builtins& b = types::builtins();
    table.nameUnit = b.nameUnit;
    table.nameNil = b.nameNil;
    table.nameCons = b.nameCons;
    table.nameFalse = b.nameFalse;
    table.nameTrue = b.nameTrue;
    table.nameNothing = b.nameNothing;
    table.nameJust = b.nameJust;
    table.nameLeft = b.nameLeft;
    table.nameRight = b.nameRight;
    // The large profile's evaluation stack exists from INSTALL on.
    table.stack = &storage::stackAt(0);
    return &table;
}

void installBuiltinExtensions() {
    for (const BuiltinExtension* e = builtinExtensions; e->module; ++e) e->initModule(extensionInterface());
}

// The script being read declared `needPrims_tarn`.
void loadExtensionModule() {
    const char* module = storage::textString(storage::module(storage::currentModule()).text);
    for (const BuiltinExtension* e = builtinExtensions; e->module; ++e)
        if (std::strcmp(e->module, module) == 0) return;
    // The name is copied: the error header forgets the current file.
    const char* file = currentFile();
    std::string script = file ? file : "";
    errorMessage(0, "Unable to load extra primitives for \"%s\"\n", script.c_str());
}

}  // namespace driver
