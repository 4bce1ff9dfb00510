// The primitives subsystem's control step: the shared (c :) cells, the
// registration of the families, the internal names bound to their rows and
// the predefined names the prelude completes.
#include <cstring>
#include <utility>

#include "driver/driver.h"
#include "prims/internal.h"
#include "types/types.h"

namespace prims {

using namespace storage;

namespace detail {

// Entry c is the partial application of the cons constructor to character c, so entry 97 is ('a'
// :). The table is a root of its own: control marks it, writes it to the image and clears it on
// exit.
Cell consCharTable[256];

namespace {

// The one instance behind both mutableNames() and the read-only names(); install fills it, and
// until then its fields hold no usable Names.
InternalNames internalNames;

// The names the compiler, derived instances and the value printer use,
// bound to their rows exactly as a primitive declaration would bind them.
struct InternalName {
    const char* text;
    // The text of a row in one of the registered families' PrimEntry tables, not a Haskell name.
    const char* row;
    Name InternalNames::*field;  // nullptr: only looked up by its text
};
// The three columns may all differ: "_IF" is the name looked up, "if" the row in the control
// family's table, and condition the field that receives the Name.
constexpr InternalName INTERNAL_NAMES[] = {
    {"_FATBAR", "fatbar", &InternalNames::fatbar},
    {"_FAIL", "fail", &InternalNames::fail},
    {"_IF", "if", &InternalNames::condition},
    {"_SEL", "sel", &InternalNames::select},
    {"_strict", "strict", &InternalNames::strict},
    {"_seq", "seq", &InternalNames::seq},
    {"_concmp", "conCmp", nullptr},
    {"_range", "enRange", nullptr},
    {"_index", "enIndex", nullptr},
    {"_inRange", "enInRng", nullptr},
    {"_ToEnum", "enToEn", nullptr},
    {"_FrEnum", "enFrEn", nullptr},
    {"_From", "enFrom", &InternalNames::from},
    {"_FromTo", "enFrTo", &InternalNames::fromTo},
    {"_FromThen", "enFrTh", &InternalNames::fromThen},
    {"_undefined_member", "undefMem", nullptr},
    {"_makeMember", "makeMem", nullptr},
    {"_Gc Black Hole", "gcBhole", &InternalNames::blackHole},
    {"_undefined_array_element", "eltUndef", &InternalNames::undefinedArrayElement},
    {"_out_of_bounds", "outBounds", &InternalNames::outOfBounds},
    {"_print", "print", &InternalNames::print},
    {"_nprint", "nprint", &InternalNames::nprint},
    {"_lprint", "lprint", &InternalNames::lprint},
    {"_nlprint", "nlprint", &InternalNames::nlprint},
    {"_sprint", "sprint", &InternalNames::sprint},
    {"_nsprint", "nsprint", &InternalNames::nsprint},
    {"_pass", "passIO", &InternalNames::pass},
    {"_hreader", "hreader", &InternalNames::hreader},
    {"runST", "STRun", &InternalNames::runST},
};

// Names the prelude's own definitions complete.
struct PredefinedName {
    const char* text;
    // Never nullptr here, unlike in InternalName: install stores through it without a test.
    Name InternalNames::*field;
};
constexpr PredefinedName PREDEFINED[] = {
    {"negate", &InternalNames::negate},
    {"flip", &InternalNames::flip},
    {"enumFrom", &InternalNames::enumFrom},
    {"enumFromThen", &InternalNames::enumFromThen},
    {"enumFromTo", &InternalNames::enumFromTo},
    {"enumFromThenTo", &InternalNames::enumFromThenTo},
    {"fst", &InternalNames::fst},
    {"snd", &InternalNames::snd},
    {"&&", &InternalNames::conjunction},
    {"||", &InternalNames::disjunction},
    {"id", &InternalNames::id},
    {"otherwise", &InternalNames::otherwise},
    {"error", &InternalNames::error},
    {"undefined", &InternalNames::undefined},
    {".", &InternalNames::compose},
    {"++", &InternalNames::append},
    {"showField", &InternalNames::showField},
    {"showParen", &InternalNames::showParen},
    {"readField", &InternalNames::readField},
    {"readParen", &InternalNames::readParen},
    {"lex", &InternalNames::lex},
    {"rangeSize", &InternalNames::rangeSize},
    {"primCompAux", &InternalNames::primCompAux},
    {"primIndexError", &InternalNames::indexError},
    {"primPmInt", &InternalNames::primPmInt},
    {"primPmInteger", &InternalNames::primPmInteger},
    {"primPmFlt", &InternalNames::primPmFlt},
    {"primPmNpk", &InternalNames::primPmNpk},
    {"primPmSub", &InternalNames::primPmSub},
    {"tarnIORun", &InternalNames::tarnIORun},
    {"tarnPutStr", &InternalNames::tarnPutStr},
};

// Needs nameCons to be set already. Every entry is cleared first because ap allocates: a
// collection halfway through marks all 256 entries, and those not yet built must hold NIL rather
// than a stale cell.
void buildConsCharTable() {
    for (int c = 0; c < 256; ++c) consCharTable[c] = NIL;
    Name nameCons = types::builtins().nameCons;
    for (int c = 0; c < 256; ++c) consCharTable[c] = ap(nameCons, makeChar(c));
}

void registerFamilies() {
    for (PrimModule* m : {&controlModule(), &numericModule(), &printingModule(), &arrayModule(),
                          &integerModule(), &ioModule(), &stateModule()})
        registerPrimModule(m);
}

// The order matters: the families are registered before any row is bound, the Prelude is current
// before names are added, and the black hole is set only once its field is filled.
void install() {
    internalNames = InternalNames{};
    registerFamilies();
    Text prelude = internText("Prelude");
    Module m = findModule(prelude);
    // An existing Prelude module is reused, so a second one is never added.
    if (m == NIL) m = addModule(prelude);
    setCurrentModule(m);
    buildConsCharTable();
    for (const InternalName& entry : INTERNAL_NAMES) {
        Name n = addName(internText(entry.text), NIL);
        bindPrimitive(0, n, entry.row, NIL);
        if (entry.field) internalNames.*entry.field = n;
    }
    for (const PredefinedName& entry : PREDEFINED) {
        Text t = internText(entry.text);
        Name n = findName(t);
        // A name that already exists keeps its definition; only one created here is marked as
        // pending, to be completed by the prelude.
        if (n == NIL) {
            n = addName(t, NIL);
            name(n).defn = PENDING_DEF;
        }
        internalNames.*entry.field = n;
    }
    setBlackHole(internalNames.blackHole);
}

}  // namespace

InternalNames& mutableNames() { return internalNames; }

// For f x y the redex is ap(ap(f, x), y), so two steps through fst reach f. The list walks use the
// result to rebuild a call of their own primitive.
Name redexFunction(int base) {
    Cell head = stackAt(base);
    // The redex's spine may pass through indirections left by earlier
    // reductions: follow both kinds of link down to the head.
    while (isPair(head)) head = fst(head) == INDIRECT ? snd(head) : fst(head);
    return head;
}

void notAvailable(int base) {
    Cell head = redexFunction(base);
    // The head may be something other than a Name, which has no text to look up, hence the "?".
    const char* text = isName(head) ? textString(name(head).text) : "?";
    driver::errorMessage(0, "Primitive \"%s\" is not available in this version of Tarn", text);
}

}  // namespace detail

const InternalNames& names() { return detail::mutableNames(); }

void control(int code) {
    switch (code) {
    case driver::INSTALL: detail::install(); break;
    case driver::MARK:
        // The result of markLive is stored back, so the entry is whatever cell the collector
        // answers with.
        for (Cell& c : detail::consCharTable) c = markLive(c);
        break;
    case driver::SAVE_IMAGE:
    case driver::RESTORE_IMAGE:
        // Saving and restoring share these calls, so the keys and their order agree in both
        // directions.
        imageValue("prims.consChars", detail::consCharTable);
        imageValue("prims.names", detail::mutableNames());
        break;
    case driver::EXIT:
        // The heap goes with the interpreter: nothing here may be marked in
        // a later one (unit tests install several in one process).
        for (Cell& c : detail::consCharTable) c = NIL;
        detail::mutableNames() = InternalNames{};
        break;
    default: break;
    }
}

}  // namespace prims
