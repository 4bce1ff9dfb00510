// Script marks: the counters of every table after each loaded
// script (and before each prompt command), the roll-back to a mark, and the
// questions about which script created an entry.
#include <algorithm>
#include <cstring>
#include <vector>

#include "driver/driver.h"
#include "storage/internal.h"

namespace storage {

using detail::ScriptMark;
using detail::state;

namespace {

constexpr const char* PRELUDE_FILE = "Prelude.hs";
constexpr const char* COMMAND_MARK_FILE = "<nofile>";

detail::ScriptState& scripts() { return state().scripts; }
ScriptMark& markAt(int i) { return scripts().marks[i]; }

// The number of marks whose saved counter is not above c: the index of the
// script that created entry c (0 for the prelude).
int scriptOf(Cell c, Cell ScriptMark::*counter) {
    int n = 0;
    for (int i = 0; i < scripts().count; ++i)
        if (markAt(i).*counter <= c) ++n;
    return n;
}

// Destructively keeps the elements of xs for which keep holds, in order.
template <typename Keep>
Cell filterList(Cell xs, Keep keep) {
    Cell result = NIL;
    Cell last = NIL;
    for (Cell p = xs; isPair(p); p = snd(p)) {
        if (!keep(fst(p))) continue;
        if (last == NIL)
            result = p;
        else
            snd(last) = p;
        last = p;
    }
    if (last != NIL) snd(last) = NIL;
    return result;
}

bool contains(const std::vector<Cell>& cells, Cell c) { return std::find(cells.begin(), cells.end(), c) != cells.end(); }

bool refersToAny(Cell dict, const std::vector<Cell>& dead) {
    for (int k = 1; k <= dictSize(dict); ++k)
        if (isPair(dictSlot(dict, k)) && contains(dead, dictSlot(dict, k))) return true;
    return false;
}

// Tag 10 keeps the pair harmless to every reader: it is no longer a
// DICT_BLOCK, so the collector stops copying its block.
void makeUnusable(Cell dict, std::vector<Cell>& dead) {
    fst(dict) = INT_VALUE;
    dead.push_back(dict);
}

}  // namespace

int addScriptMark(const char* fileName) {
    detail::ScriptState& s = scripts();
    if (s.count >= SCRIPT_MARK_CAPACITY) driver::errorMessage(0, "Too many script files in use");
    // Interned first, so that the file name survives a roll-back to this mark.
    Text file = internText(fileName != nullptr ? fileName : COMMAND_MARK_FILE);
    const detail::TextState& texts = state().texts;
    const detail::TableState& tables = state().tables;
    markAt(s.count) = ScriptMark{file,
                                 static_cast<int32_t>(texts.used),
                                 texts.nextVar,
                                 texts.nextDict,
                                 static_cast<int32_t>(texts.fixityCount),
                                 tables.codeStoreTop,
                                 tables.moduleHwm,
                                 tables.tyconHwm,
                                 tables.nameHwm,
                                 tables.classHwm,
                                 tables.instHwm};
    return s.count++;
}

void rollBackScripts(int k) {
    detail::ScriptState& s = scripts();
    if (k < 0) k = 0;
    if (k >= s.count) return;
    const ScriptMark mark = markAt(k);
    detail::killDictionariesFrom(mark.instHwm);
    detail::rollBackTexts(mark.textUsed, mark.nextVar, mark.nextDict, mark.fixityCount);
    detail::TableState& tables = state().tables;
    tables.moduleHwm = mark.moduleHwm;
    tables.tyconHwm = mark.tyconHwm;
    tables.nameHwm = mark.nameHwm;
    tables.classHwm = mark.classHwm;
    tables.instHwm = mark.instHwm;
    tables.codeStoreTop = mark.codeStoreTop;
    detail::clearScope();
    detail::pruneTablesAfterRollBack();
    s.count = k;
}

int scriptCount() { return scripts().count; }
int scriptOfName(Name n) { return scriptOf(n, &ScriptMark::nameHwm); }
int scriptOfTycon(Tycon t) { return scriptOf(t, &ScriptMark::tyconHwm); }
int scriptOfClass(Class c) { return scriptOf(c, &ScriptMark::classHwm); }
int scriptOfInst(Inst i) { return scriptOf(i, &ScriptMark::instHwm); }

Module moduleOfScript(int i) {
    if (i == 0) return MODULE_BASE;
    if (i < 0 || i > scripts().count) return NIL;
    return markAt(i - 1).moduleHwm;
}

const char* scriptFileOfModule(Module m) {
    int script = scriptOf(m, &ScriptMark::moduleHwm);
    return script == 0 ? PRELUDE_FILE : textString(markAt(script - 1).file);
}

int scriptIndexOfFile(Text fileName) {
    if (std::strcmp(textString(fileName), PRELUDE_FILE) == 0) return 0;
    for (int i = 0; i < scripts().count; ++i)
        if (markAt(i).file == fileName) return i + 1;
    return -1;
}

Module lastModule() {
    Module hwm = moduleHwm();
    return hwm > MODULE_BASE ? static_cast<Module>(hwm - 1) : MODULE_BASE;
}

namespace detail {

void installScripts() {
    if (!scripts().marks.allocate(SCRIPT_MARK_CAPACITY)) driver::errorMessage(0, "Cannot allocate run-time tables");
    scripts().count = 0;
}

// Roll-back step 1: the dictionaries of the dropped instances, and then,
// until nothing changes, every dictionary of an older instance with a slot
// holding one of them.  The older instances also forget them, so that the
// dictionary sharing never finds an unusable one.
void killDictionariesFrom(Inst firstDead) {
    std::vector<Cell> dead;
    for (Inst i = firstDead; i < instHwm(); ++i)
        for (Cell ds = inst(i).dicts; isPair(ds); ds = snd(ds))
            if (isTagged(fst(ds), DICT_BLOCK)) makeUnusable(fst(ds), dead);
    if (dead.empty()) return;
    for (bool changed = true; changed;) {
        changed = false;
        for (Inst i = INSTANCE_BASE; i < firstDead && i < instHwm(); ++i)
            for (Cell ds = inst(i).dicts; isPair(ds); ds = snd(ds))
                if (isTagged(fst(ds), DICT_BLOCK) && refersToAny(fst(ds), dead)) {
                    makeUnusable(fst(ds), dead);
                    changed = true;
                }
    }
    for (Inst i = INSTANCE_BASE; i < firstDead && i < instHwm(); ++i)
        inst(i).dicts = filterList(inst(i).dicts, [&](Cell d) { return !contains(dead, d); });
}

// Roll-back step 5, after the counters are restored.  Creation also put
// each entry in its module's scope list; those lists are cut back too,
// since the next setCurrentModule would otherwise link entries that no
// longer exist (or whose cells were reused) into the hash chains.
void pruneTablesAfterRollBack() {
    const TableState& tables = state().tables;
    Inst instLimit = tables.instHwm;
    Name nameLimit = tables.nameHwm;
    Tycon tyconLimit = tables.tyconHwm;
    Class classLimit = tables.classHwm;
    for (Class c = CLASS_BASE; c < classLimit; ++c)
        cclass(c).instances = filterList(cclass(c).instances, [&](Cell i) { return i < instLimit; });
    for (Inst i = INSTANCE_BASE; i < instLimit; ++i)
        inst(i).dicts = filterList(inst(i).dicts, [&](Cell d) {
            return !(isPair(d) && isName(fst(d)) && fst(d) >= nameLimit);
        });
    for (Module m = MODULE_BASE; m < tables.moduleHwm; ++m) {
        ModuleRecord& r = module(m);
        r.tycons = filterList(r.tycons, [&](Cell t) { return t < tyconLimit; });
        r.names = filterList(r.names, [&](Cell n) { return n < nameLimit; });
        r.classes = filterList(r.classes, [&](Cell c) { return c < classLimit; });
    }
    if (state().tables.blackHole >= nameLimit) state().tables.blackHole = NIL;
}

}  // namespace detail

}  // namespace storage
