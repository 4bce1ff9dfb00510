// The primitive table as the prelude sees it: every row's external name and
// arity, so that the prelude's primitive declarations bind, and the system's
// internal names bound to their rows.  The routines themselves are not part
// of this version of Tarn: each row's routine reports that its primitive is
// not available when an evaluation reaches it.
#include <cstring>
#include <utility>

#include "driver/driver.h"
#include "prims/prims.h"
#include "storage/storage.h"

namespace prims {

using namespace storage;

namespace {

// A row is plain data without a routine pointer. The routine is derived from the row's position in
// ROWS, so rows can be inserted or moved without renumbering anything. A row's text is also the
// key used by INTERNAL_NAMES, so renaming a row there means changing its partner too.
struct Row {
    const char* name;
    // Counts all the arguments the redex takes, including the two continuations of an I/O row:
    // openFile has two arguments of its own and so 4, hClose has one and so 3, while a constant
    // such as stdin has 0.
    int16_t arity;
};

// In registration order: control and numeric, printing, arrays, Integer,
// I/O, state threads.
constexpr Row ROWS[] = {
    // control
    {"fatbar", 2}, {"fail", 0}, {"catchError", 1}, {"undefMem", 1}, {"gcBhole", 0}, {"error", 1},
    {"sel", 3}, {"if", 3}, {"trace", 2}, {"makeMem", 2}, {"strict", 2}, {"seq", 2}, {"primUnsafeCoerce", 1},
    // derived instances
    {"conCmp", 2}, {"enRange", 1}, {"enIndex", 2}, {"enInRng", 2}, {"enToEn", 2}, {"enFrEn", 1},
    {"enFrom", 1}, {"enFrTh", 2}, {"enFrTo", 2},
    // Int and Char
    {"primMinInt", 0}, {"primMaxInt", 0}, {"primPlusInt", 2}, {"primMinusInt", 2}, {"primMulInt", 2},
    {"primDivInt", 2}, {"primQuotInt", 2}, {"primModInt", 2}, {"primRemInt", 2}, {"primNegInt", 1},
    {"primEvenInt", 1}, {"primQrmInt", 2}, {"primIntToChar", 1}, {"primCharToInt", 1}, {"primEqInt", 2},
    {"primCmpInt", 2}, {"primEqChar", 2}, {"primCmpChar", 2},
    // Float
    {"primPlusFloat", 2}, {"primMinusFloat", 2}, {"primMulFloat", 2}, {"primDivFloat", 2}, {"primNegFloat", 1},
    {"primPiFloat", 0}, {"primSinFloat", 1}, {"primCosFloat", 1}, {"primTanFloat", 1}, {"primAsinFloat", 1},
    {"primAcosFloat", 1}, {"primAtanFloat", 1}, {"primExpFloat", 1}, {"primLogFloat", 1}, {"primSqrtFloat", 1},
    {"primFloatToInt", 1}, {"primFloatRadix", 0}, {"primFloatDigits", 0}, {"primFloatMinExp", 0},
    {"primFloatMaxExp", 0}, {"primFloatDecode", 1}, {"primFloatEncode", 2},
    // Double
    {"primPlusDouble", 2}, {"primMinusDouble", 2}, {"primMulDouble", 2}, {"primDivDouble", 2},
    {"primNegDouble", 1}, {"primPiDouble", 0}, {"primSinDouble", 1}, {"primCosDouble", 1}, {"primTanDouble", 1},
    {"primAsinDouble", 1}, {"primAcosDouble", 1}, {"primAtanDouble", 1}, {"primExpDouble", 1},
    {"primLogDouble", 1}, {"primSqrtDouble", 1}, {"primDoubleToInt", 1}, {"primDoubleRadix", 0},
    {"primDoubleDigits", 0}, {"primDoubleMinExp", 0}, {"primDoubleMaxExp", 0}, {"primDoubleDecode", 1},
    {"primDoubleEncode", 2},
    // conversions and comparisons
    {"primIntToFloat", 1}, {"primIntToDouble", 1}, {"primDoubleToFloat", 1}, {"primEqFloat", 2},
    {"primCmpFloat", 2}, {"primEqDouble", 2}, {"primCmpDouble", 2},
    // printing
    {"print", 3}, {"nprint", 3}, {"lprint", 2}, {"nlprint", 2}, {"sprint", 2}, {"nsprint", 2},
    {"primShowsInt", 3}, {"primShowsInteger", 3}, {"primShowsFloat", 3}, {"primShowsDouble", 3},
    // arrays
    {"primArray", 3}, {"primUpdate", 3}, {"primAccum", 4}, {"primAccumArray", 5}, {"primAmap", 2},
    {"primSubscript", 3}, {"primBounds", 1}, {"primElems", 1}, {"eltUndef", 0}, {"outBounds", 2},
    {"STNewArr", 4}, {"STReadArr", 4}, {"STWriteArr", 5}, {"STFreeze", 2}, {"STBounds", 1}, {"STArrEq", 2},
    // Integer
    {"primPlusInteger", 2}, {"primMinusInteger", 2}, {"primMulInteger", 2}, {"primQrmInteger", 2},
    {"primNegInteger", 1}, {"primEvenInteger", 1}, {"primIntToInteger", 1}, {"primIntegerToInt", 1},
    {"primIntegerToFloat", 1}, {"primIntegerToDouble", 1}, {"primEqInteger", 2}, {"primCmpInteger", 2},
    // I/O
    {"lunitIO", 3}, {"runitIO", 3}, {"lbindIO", 4}, {"rbindIO", 4}, {"passIO", 4}, {"primGC", 2},
    {"getEnv", 3}, {"primSystem", 3}, {"primArgc", 2}, {"primArgv", 3}, {"getCh", 2}, {"getChar", 2},
    {"putChar", 3}, {"putStr", 3}, {"primShowIOError", 1}, {"userError", 1}, {"isUserError", 1},
    {"hGetChar", 3}, {"hPutChar", 4}, {"hPutStr", 4}, {"hreader", 1}, {"hGetContents", 3},
    {"getContents", 2}, {"openFile", 4}, {"openBinaryFile", 4}, {"stdin", 0}, {"stdout", 0}, {"stderr", 0},
    {"hIsEOF", 3}, {"hFlush", 3}, {"hClose", 3}, {"hGetPosn", 3}, {"hSetPosn", 4}, {"hIsOpen", 3},
    {"hIsClosed", 3}, {"hIsWritable", 3}, {"hIsReadable", 3}, {"primEqHandle", 2}, {"readFile", 3},
    {"writeFile", 4}, {"appendFile", 4}, {"readBinaryFile", 3}, {"writeBinaryFile", 4},
    {"appendBinaryFile", 4}, {"isAlreadyExistsError", 1}, {"isDoesNotExistError", 1},
    {"isAlreadyInUseError", 1}, {"isFullError", 1}, {"isEOFError", 1}, {"isIllegalOperation", 1},
    {"isPermissionError", 1}, {"ioeGetHandle", 1}, {"ioeGetFileName", 1}, {"newRef", 3}, {"getRef", 3},
    {"setRef", 4}, {"eqRef", 2},
    // state threads
    {"STRun", 1}, {"STReturn", 1}, {"STBind", 3}, {"STInter", 2}, {"STNew", 2}, {"STAssign", 3},
    {"STDeref", 2}, {"STMutVarEq", 2}, {"STEql", 3}, {"STHash", 2},
};
// Computed from the array, so a new row lengthens the finished table and gets its own routine with
// no count to update.
constexpr int ROW_COUNT = sizeof ROWS / sizeof ROWS[0];

// Row k's routine: it knows its own row, so the report names the primitive.
template <int K>
void unavailable(int) {
    // The frame base is ignored and no argument is evaluated. K is fixed at compile time, so
    // unavailable<0> reports "fatbar" and unavailable<1> reports "fail".
    driver::errorMessage(0, "Primitive \"%s\" is not available in this version of Tarn", ROWS[K].name);
}

// Builds the table by expanding the pack K = 0, 1, 2 and so on, one entry per row. An entry holds
// a bare function pointer that is passed only an int, with no place for a row number, which is why
// each row needs its own instance of unavailable.
template <int... K>
constexpr auto makeTable(std::integer_sequence<int, K...>) {
    // A function cannot return a bare array, so the entries travel inside a struct. Code outside
    // reaches them through the member of the deduced type.
    struct Table {
        // One more than the rows, for the closing entry with the null name.
        PrimEntry entries[ROW_COUNT + 1];
    };
    // Entries keep the order of ROWS: the first is "fatbar", 2, &unavailable<0>. The null entry
    // comes last and marks the end, since the module record below receives a pointer to the
    // entries and no count.
    return Table{{PrimEntry{ROWS[K].name, ROWS[K].arity, &unavailable<K>}..., PrimEntry{nullptr, 0, nullptr}}};
}

// The sequence must run to exactly ROW_COUNT: a longer one would not compile, and a shorter one
// would put the null entry too early and hide the rows after it.
const auto table = makeTable(std::make_integer_sequence<int, ROW_COUNT>{});
// Points into table rather than copying it, and is itself registered by address; both have static
// storage, so the pointers stay valid for the whole run.
PrimModule module_ = {nullptr, table.entries, nullptr};

// The names the compiler, derived instances and the value printer use,
// bound to their rows exactly as a primitive declaration would bind them.
constexpr std::pair<const char*, const char*> INTERNAL_NAMES[] = {
    {"_FATBAR", "fatbar"}, {"_FAIL", "fail"}, {"_IF", "if"}, {"_SEL", "sel"}, {"_strict", "strict"},
    {"_seq", "seq"}, {"_concmp", "conCmp"}, {"_range", "enRange"}, {"_index", "enIndex"},
    {"_inRange", "enInRng"}, {"_ToEnum", "enToEn"}, {"_FrEnum", "enFrEn"}, {"_From", "enFrom"},
    {"_FromTo", "enFrTo"}, {"_FromThen", "enFrTh"}, {"_undefined_member", "undefMem"},
    {"_makeMember", "makeMem"}, {"_Gc Black Hole", "gcBhole"}, {"_undefined_array_element", "eltUndef"},
    {"_out_of_bounds", "outBounds"}, {"_print", "print"}, {"_nprint", "nprint"}, {"_lprint", "lprint"},
    {"_nlprint", "nlprint"}, {"_sprint", "sprint"}, {"_nsprint", "nsprint"}, {"_pass", "passIO"},
    {"_hreader", "hreader"}, {"runST", "STRun"},
};

// Names the prelude's own definitions complete.
constexpr const char* PREDEFINED[] = {
    "negate", "flip", "enumFrom", "enumFromThen", "enumFromTo", "enumFromThenTo", "fst", "snd", "&&", "||",
    "id", "otherwise", "error", "undefined", ".", "++", "showField", "showParen", "readField", "readParen",
    "lex", "rangeSize", "primCompAux", "primPmInt", "primPmInteger", "primPmFlt", "primPmNpk", "primPmSub",
    "tarnIORun", "tarnPutStr",
};

// The order matters. The rows are registered first because the bindings below refer to them by
// text alone, and the Prelude is made current before names are added because addName is not told
// which module they belong to.
void install() {
    registerPrimModule(&module_);
    Text prelude = internText("Prelude");
    Module m = findModule(prelude);
    // A Prelude that already exists is reused; one is created only when the lookup finds none.
    if (m == NIL) m = addModule(prelude);
    setCurrentModule(m);
    // Each pair is the name to create, then the row it stands for: "_FATBAR" is bound to "fatbar",
    // and "runST" to "STRun". The second text has to match a row in ROWS exactly.
    for (const auto& [text, row] : INTERNAL_NAMES) {
        Name n = addName(internText(text), NIL);
        bindPrimitive(0, n, row, NIL);
    }
    for (const char* text : PREDEFINED) {
        Text t = internText(text);
        // A name that is already there keeps its definition; without this test it would be added a
        // second time and marked as pending.
        if (findName(t) != NIL) continue;
        Name n = addName(t, NIL);
        // The name exists from here on but has no definition yet, so code can refer to it before
        // the prelude supplies one. "error" is among these although ROWS has a row of that name,
        // because no pair above binds it.
        name(n).defn = PENDING_DEF;
    }
}

}  // namespace

// The only way in from outside: the tables, the routines and install itself are local to this
// translation unit.
void installNames() { install(); }

}  // namespace prims
