// The object tables: modules, type constructors, names, classes
// and instances, each growing only at its end; creation, the scope of the
// current module with its two hash tables, and unqualified lookup.
//
// Creation allocates the cons for the module's list before it touches the
// table, so that a collection (or its failure) inside that cons sees the
// table unchanged, and a full table is reported before anything changes.
#include "driver/driver.h"
#include "storage/internal.h"

namespace storage {

namespace detail {
#ifdef TARN_LARGE
Cell* stack = nullptr;  // the area of TableState::stack
#else
Cell stack[STACK_SIZE];
#endif
// The value -1 matches the empty state that installTables and resetTables set, in which no slot is
// in use.
int sp = -1;
// Set by installTables to the names array shifted down by NAME_BASE, so that adding a Name handle
// directly gives the address of its record.
NameRecord* nameBase = nullptr;
}  // namespace detail

using detail::SCOPE_HASH_SIZE;
using detail::state;
using detail::TableState;

namespace {

TableState& tables() { return state().tables; }

// Text mod 256 (non-negative also for generated dictionary Texts).
int scopeHash(Text t) { return t & (SCOPE_HASH_SIZE - 1); }

bool haveCurrentModule() { return tables().current != NIL; }
ModuleRecord& currentRecord() { return module(tables().current); }

// Handles run upward from first, so next - first is the number of entries in use. With first 1000
// and capacity 100, next 1099 passes and 1100 is reported. Callers go straight on to fill the
// slot, so they count on errorMessage not returning.
void checkRoom(Cell next, Cell first, int capacity, const char* message) {
    if (next - first >= capacity) driver::errorMessage(0, "%s", message);
}

// The current module's list with c in front, or NIL without a module.
Cell consIfModule(Cell c, Cell ModuleRecord::*list) {
    if (!haveCurrentModule()) return NIL;
    return cons(c, currentRecord().*list);
}
// Second half of consIfModule: the longer list is built early, while nothing has changed, and put
// in place only once the entry is filled and linked. It repeats the module test, so the NIL from
// the first half is never stored.
void storeIfModule(Cell list, Cell ModuleRecord::*field) {
    if (haveCurrentModule()) currentRecord().*field = list;
}

void linkTycon(Tycon t) {
    // A reference to the chain head, so the assignment below replaces the head itself. An entry
    // must not be linked again while it is in the chain: relinking the head would make it its own
    // successor, and a search for an absent text would never end.
    Tycon& chain = tables().tyconHash[scopeHash(tycon(t).text)];
    tycon(t).nextHash = chain;
    chain = t;
}

void linkName(Name n) {
    Name& chain = tables().nameHash[scopeHash(name(n).text)];
    name(n).nextHash = chain;
    chain = n;
}

}  // namespace

// Handles of each table are its base plus an index, so subtracting the base gives the slot. The
// handle must come from this table; nothing here checks it.
ModuleRecord& module(Module m) { return tables().modules[m - MODULE_BASE]; }
TyconRecord& tycon(Tycon t) { return tables().tycons[t - TYCON_BASE]; }
ClassRecord& cclass(Class c) { return tables().classes[c - CLASS_BASE]; }
InstRecord& inst(Inst i) { return tables().insts[i - INSTANCE_BASE]; }

// The high-water mark is the first unused handle, so loops run from the base up to but not
// including it.
Module moduleHwm() { return tables().moduleHwm; }
Tycon tyconHwm() { return tables().tyconHwm; }
Name nameHwm() { return tables().nameHwm; }
Class classHwm() { return tables().classHwm; }
Inst instHwm() { return tables().instHwm; }

// ---------------------------------------------------------------- creation

Module addModule(Text t) {
    TableState& tab = tables();
    checkRoom(tab.moduleHwm, MODULE_BASE, MODULE_CAPACITY, "Module storage space exhausted");
    // Modules go in no scope list, so no cons can intervene and the mark may move at once. The new
    // module does not become the current one.
    Module m = tab.moduleHwm++;
    module(m) = ModuleRecord{};
    module(m).text = t;
    return m;
}

Tycon addTycon(Text t) {
    TableState& tab = tables();
    checkRoom(tab.tyconHwm, TYCON_BASE, TYCON_CAPACITY, "Type constructor storage space exhausted");
    Tycon tc = tab.tyconHwm;
    Cell inScope = consIfModule(tc, &ModuleRecord::tycons);
    tycon(tc) = TyconRecord{};
    tycon(tc).text = t;
    tycon(tc).mod = tab.current;
    // This happens even without a current module. Such an entry is in no module's list, so it can
    // be found only until clearScope next empties the chains.
    linkTycon(tc);
    storeIfModule(inScope, &ModuleRecord::tycons);
    // Raised last, because markTableRoots visits everything below the mark and must not meet a
    // slot that is not yet filled.
    ++tab.tyconHwm;
    return tc;
}

Name addName(Text t, Cell parent) {
    Root keep(parent);  // across the scope list's new pair
    TableState& tab = tables();
    checkRoom(tab.nameHwm, NAME_BASE, NAME_CAPACITY, "Name storage space exhausted");
    Name n = tab.nameHwm;
    Cell inScope = consIfModule(n, &ModuleRecord::names);
    name(n) = NameRecord{};
    name(n).text = t;
    name(n).mod = tab.current;
    name(n).parent = parent;
    linkName(n);
    storeIfModule(inScope, &ModuleRecord::names);
    ++tab.nameHwm;
    return n;
}

Class addClass(Text t) {
    TableState& tab = tables();
    checkRoom(tab.classHwm, CLASS_BASE, CLASS_CAPACITY, "Class storage space exhausted");
    Class c = tab.classHwm;
    Cell inScope = consIfModule(c, &ModuleRecord::classes);
    cclass(c) = ClassRecord{};
    cclass(c).text = t;
    cclass(c).mod = tab.current;
    // Classes have no hash chain; this list is all that findClass searches.
    storeIfModule(inScope, &ModuleRecord::classes);
    ++tab.classHwm;
    return c;
}

Inst addInst() {
    TableState& tab = tables();
    checkRoom(tab.instHwm, INSTANCE_BASE, INSTANCE_CAPACITY, "Instance storage space exhausted");
    Inst i = tab.instHwm++;
    inst(i) = InstRecord{};
    return i;
}

Tycon addPrimTycon(const char* s, Cell kind, int arity, Cell what, Cell defn) {
    // Held because addTycon may cons, and neither cell is reachable from the table until the
    // record is filled below.
    Root keepKind(kind), keepDefn(defn);
    Tycon tc = addTycon(internText(s));
    TyconRecord& record = tycon(tc);
    record.line = 0;
    record.kind = kind;
    record.arity = static_cast<int16_t>(arity);
    record.what = what;
    record.defn = defn;
    return tc;
}

Name addConstructorName(Text t, int arity, int k, Cell type) {
    Root keep(type);
    Name n = addName(t, NIL);
    NameRecord& record = name(n);
    record.arity = static_cast<int16_t>(arity);
    // The stored number is k shifted by two: k = 0 gives 2 and k = 3 gives 5. Code that wants k
    // back must subtract 2.
    record.number = static_cast<int16_t>(k + 2);
    record.type = type;
    record.primDef = nullptr;
    return n;
}

// ---------------------------------------------------------------- scope

Module currentModule() { return tables().current; }

// Rebuilds both hash tables from m's lists, each entry going to the head of
// its chain in list order.
void setCurrentModule(Module m) {
    TableState& tab = tables();
    // The add functions keep the lists and hash chains in step, so there is nothing to rebuild for
    // the same module.
    if (m == tab.current) return;
    detail::clearScope();
    tab.current = m;
    if (m == NIL) return;
    // Lists hold the newest entry first and linking puts each at the head, so a chain comes out
    // oldest first: a list C, B, A sharing one chain becomes A, B, C.
    for (Cell ts = module(m).tycons; isPair(ts); ts = snd(ts)) linkTycon(fst(ts));
    for (Cell ns = module(m).names; isPair(ns); ns = snd(ns)) linkName(fst(ns));
}

Tycon findTycon(Text t) {
    // The hash only narrows the search: Texts 5 and 261 both fall in chain 5. Comparing Texts
    // suffices because internText gives equal strings the same Text.
    Tycon tc = tables().tyconHash[scopeHash(t)];
    while (tc != NIL && tycon(tc).text != t) tc = tycon(tc).nextHash;
    return tc;
}

Name findName(Text t) {
    Name n = tables().nameHash[scopeHash(t)];
    while (n != NIL && name(n).text != t) n = name(n).nextHash;
    return n;
}

Class findClass(Text t) {
    if (!haveCurrentModule()) return NIL;
    for (Cell cs = currentRecord().classes; isPair(cs); cs = snd(cs))
        if (cclass(fst(cs)).text == t) return fst(cs);
    return NIL;
}

// Searches the whole table, whatever the current module is, and returns the earliest match.
Module findModule(Text t) {
    for (Module m = MODULE_BASE; m < tables().moduleHwm; ++m)
        if (module(m).text == t) return m;
    return NIL;
}

// Returns the entry that holds the text in scope afterwards. A result other than t means that
// another entry already had the name and t was not added.
Tycon addTyconToScope(Tycon t) {
    Tycon existing = findTycon(tycon(t).text);
    if (existing != NIL) return existing;
    // The cons comes before linking, so a failure in it leaves the chain as it was.
    Cell inScope = consIfModule(t, &ModuleRecord::tycons);
    linkTycon(t);
    storeIfModule(inScope, &ModuleRecord::tycons);
    return t;
}

Name addNameToScope(Name n) {
    Name existing = findName(name(n).text);
    if (existing != NIL) return existing;
    Cell inScope = consIfModule(n, &ModuleRecord::names);
    linkName(n);
    storeIfModule(inScope, &ModuleRecord::names);
    return n;
}

Class addClassToScope(Class c) {
    Class existing = findClass(cclass(c).text);
    if (existing != NIL) return existing;
    // Without a current module both halves do nothing, and c is still returned.
    storeIfModule(consIfModule(c, &ModuleRecord::classes), &ModuleRecord::classes);
    return c;
}

int32_t& codeStoreTop() { return tables().codeStoreTop; }

// ---------------------------------------------------------------- lifecycle

namespace detail {

void clearScope() {
    TableState& tab = tables();
    tab.current = NIL;
    // The records keep their old nextHash values; this is harmless, since linking overwrites the
    // field before a chain can reach it.
    for (Tycon& chain : tab.tyconHash) chain = NIL;
    for (Name& chain : tab.nameHash) chain = NIL;
}

void installTables() {
    TableState& tab = tables();
    if (!tab.modules.allocate(MODULE_CAPACITY) || !tab.tycons.allocate(TYCON_CAPACITY) ||
        !tab.names.allocate(NAME_CAPACITY) || !tab.classes.allocate(CLASS_CAPACITY))
        driver::errorMessage(0, "Cannot allocate run-time tables");
    if (!tab.insts.allocate(INSTANCE_CAPACITY)) driver::errorMessage(0, "Cannot allocate instance tables");
#ifdef TARN_LARGE
    if (!tab.stack.allocate(STACK_SIZE)) driver::errorMessage(0, "Cannot allocate run-time tables");
    detail::stack = tab.stack.get();
#endif
    detail::nameBase = tab.names.get() - NAME_BASE;
    tab.moduleHwm = MODULE_BASE;
    tab.tyconHwm = TYCON_BASE;
    tab.nameHwm = NAME_BASE;
    tab.classHwm = CLASS_BASE;
    tab.instHwm = INSTANCE_BASE;
    clearScope();
    tab.codeStoreTop = 0;
    tab.primModules = nullptr;
    tab.blackHole = NIL;
    stackPointer() = -1;
}

// The evaluation stack is emptied after every command (Parts 1.4, 7.2).
void resetTables() { stackPointer() = -1; }

// Returns the slot used, which the caller hands to popRoot. After any allocation the cell must be
// read again from its slot, as copyExpr does, because marking may store a new value there.
int pushRoot(Cell c) {
    int& top = stackPointer();
    if (top >= STACK_LIMIT) driver::errorMessage(0, "Control stack overflow");
    stackAt(++top) = c;
    return top;
}

// Drops the slot and everything above it: with slots 4, 5 and 6 pushed, popRoot(4) leaves 3 on
// top. Roots must therefore be released newest first, or together through the lowest slot.
void popRoot(int slot) { stackPointer() = slot - 1; }

// Every cell-valued field of every entry in use, and the evaluation stack.
// The class list in scope is the current module's `classes`, marked with
// the modules.
void markTableRoots() {
    TableState& tab = tables();
    for (Module m = MODULE_BASE; m < tab.moduleHwm; ++m) {
        ModuleRecord& r = module(m);
        // The result of markLive is written back, here and below, so that the field follows any
        // change in the cell's value.
        r.tycons = markLive(r.tycons);
        r.names = markLive(r.names);
        r.classes = markLive(r.classes);
        r.exports = markLive(r.exports);
        r.qualImports = markLive(r.qualImports);
    }
    for (Tycon t = TYCON_BASE; t < tab.tyconHwm; ++t) {
        TyconRecord& r = tycon(t);
        r.kind = markLive(r.kind);
        r.what = markLive(r.what);
        r.defn = markLive(r.defn);
    }
    for (Name n = NAME_BASE; n < tab.nameHwm; ++n) {
        NameRecord& r = name(n);
        r.parent = markLive(r.parent);
        r.type = markLive(r.type);
        r.defn = markLive(r.defn);
    }
    for (Class c = CLASS_BASE; c < tab.classHwm; ++c) {
        ClassRecord& r = cclass(c);
        r.kind = markLive(r.kind);
        r.supers = markLive(r.supers);
        r.members = markLive(r.members);
        r.defaults = markLive(r.defaults);
        r.instances = markLive(r.instances);
    }
    for (Inst i = INSTANCE_BASE; i < tab.instHwm; ++i) {
        InstRecord& r = inst(i);
        r.specifics = markLive(r.specifics);
        r.implements = markLive(r.implements);
        r.dicts = markLive(r.dicts);
        r.builder = markLive(r.builder);
    }
    // The top slot is included; an empty stack, at -1, skips the loop.
    for (int k = 0; k <= stackPointer(); ++k) stackAt(k) = markLive(stackAt(k));
}

}  // namespace detail

}  // namespace storage
