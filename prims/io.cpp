// The I/O monad, handles, files and references.
// Not built yet: every row reports that its primitive is not available.
#include "prims/internal.h"

namespace prims::detail {

namespace {

const PrimEntry TABLE[] = {
    {"lunitIO", 3, notAvailable},
    {"runitIO", 3, notAvailable},
    {"lbindIO", 4, notAvailable},
    {"rbindIO", 4, notAvailable},
    {"passIO", 4, notAvailable},
    {"primGC", 2, notAvailable},
    {"getEnv", 3, notAvailable},
    {"primSystem", 3, notAvailable},
    {"primArgc", 2, notAvailable},
    {"primArgv", 3, notAvailable},
    {"getCh", 2, notAvailable},
    {"getChar", 2, notAvailable},
    {"putChar", 3, notAvailable},
    {"putStr", 3, notAvailable},
    {"primShowIOError", 1, notAvailable},
    {"userError", 1, notAvailable},
    {"isUserError", 1, notAvailable},
    {"hGetChar", 3, notAvailable},
    {"hPutChar", 4, notAvailable},
    {"hPutStr", 4, notAvailable},
    {"hreader", 1, notAvailable},
    {"hGetContents", 3, notAvailable},
    {"getContents", 2, notAvailable},
    {"openFile", 4, notAvailable},
    {"openBinaryFile", 4, notAvailable},
    {"stdin", 0, notAvailable},
    {"stdout", 0, notAvailable},
    {"stderr", 0, notAvailable},
    {"hIsEOF", 3, notAvailable},
    {"hFlush", 3, notAvailable},
    {"hClose", 3, notAvailable},
    {"hGetPosn", 3, notAvailable},
    {"hSetPosn", 4, notAvailable},
    {"hIsOpen", 3, notAvailable},
    {"hIsClosed", 3, notAvailable},
    {"hIsWritable", 3, notAvailable},
    {"hIsReadable", 3, notAvailable},
    {"primEqHandle", 2, notAvailable},
    {"readFile", 3, notAvailable},
    {"writeFile", 4, notAvailable},
    {"appendFile", 4, notAvailable},
    {"readBinaryFile", 3, notAvailable},
    {"writeBinaryFile", 4, notAvailable},
    {"appendBinaryFile", 4, notAvailable},
    {"isAlreadyExistsError", 1, notAvailable},
    {"isDoesNotExistError", 1, notAvailable},
    {"isAlreadyInUseError", 1, notAvailable},
    {"isFullError", 1, notAvailable},
    {"isEOFError", 1, notAvailable},
    {"isIllegalOperation", 1, notAvailable},
    {"isPermissionError", 1, notAvailable},
    {"ioeGetHandle", 1, notAvailable},
    {"ioeGetFileName", 1, notAvailable},
    {"newRef", 3, notAvailable},
    {"getRef", 3, notAvailable},
    {"setRef", 4, notAvailable},
    {"eqRef", 2, notAvailable},
    {nullptr, 0, nullptr},
};

PrimModule module_ = {nullptr, TABLE, nullptr};

}  // namespace

PrimModule& ioModule() { return module_; }

}  // namespace prims::detail
