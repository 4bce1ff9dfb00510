// Storage's part of the saved image: the heap, the text store, the tables,
// the script marks, the collector's flat space and counters, and the
// handle tables, each up to its high-water mark only.  Every count that
// sizes an area is checked against the area's capacity before the area is
// read; the pointers storage holds (the arrays, the routines of primitives,
// the files of the standard handles) stay those of the running process.
#include <vector>

#include "storage/internal.h"

namespace storage::detail {

namespace {

template <typename T>
void imageElements(const char* tag, T* first, long long count) {
    imageArea(tag, first, static_cast<size_t>(count) * sizeof(T));
}

void imageHeap() {
    HeapState& heap = state().heap;
    // The large heap may have grown while the prelude was loaded: the
    // restored one takes the same size within the room reserved for it.
    int size = heap.size;
    imageCount("heap.size", size, 1, heap.room);
    heap.size = size;
    imageElements("heap.fst", fstBase - size, size);
    imageElements("heap.snd", sndBase - size, size);
    imageCount("heap.free", freeList, -size, 0);
    imageValue("heap.allocated", allocCount);
    imageValue("heap.roots", heap.allocRoots);
    imageValue("heap.float", heap.floatRoot);
}

void imageTexts() {
    TextState& t = state().texts;
    imageCount("text.used", t.used, 0, TEXT_STORE_SIZE);
    imageCount("text.saveFloor", t.saveFloor, t.used, TEXT_STORE_SIZE);
    imageElements("text.store", t.store.get(), t.used);
    imageElements("text.saved", t.store.get() + t.saveFloor, TEXT_STORE_SIZE - t.saveFloor);
    imageElements("text.sameHash", t.sameHash.get(), t.used);
    imageValue("text.hash", t.hash);
    imageValue("text.lastOfHash", t.lastOfHash);
    imageValue("text.nextVar", t.nextVar);
    imageValue("text.nextDict", t.nextDict);
    imageCount("text.fixityCount", t.fixityCount, 0, FIXITY_CAPACITY);
    imageElements("text.fixities", t.fixities.get(), t.fixityCount);
    imageValue("text.savedExpr", t.savedExpr);
}

// A primitive's routine is saved as its place in the registered tables:
// 0 for none, otherwise 1 + the entry's position counted over the modules
// in registration order.
int32_t primitiveIndex(Prim routine) {
    if (routine == nullptr) return 0;
    int32_t index = 1;
    for (PrimModule* m = primModules(); m; m = m->next)
        for (const PrimEntry* e = m->table; e && e->name; ++e, ++index)
            if (e->routine == routine) return index;
    throw ImageRejected{};  // a routine bound by hand (unit tests): not saved
}

Prim primitiveRoutine(int32_t index) {
    if (index == 0) return nullptr;
    int32_t at = 1;
    for (PrimModule* m = primModules(); m; m = m->next)
        for (const PrimEntry* e = m->table; e && e->name; ++e, ++at)
            if (at == index) return e->routine;
    throw ImageRejected{};
}

void imageNames() {
    TableState& tab = state().tables;
    imageCount("names.hwm", tab.nameHwm, NAME_BASE, NAME_BASE + NAME_CAPACITY);
    int count = tab.nameHwm - NAME_BASE;
    std::vector<int32_t> routines(static_cast<size_t>(count));
    if (imageSaving())
        for (int i = 0; i < count; ++i) routines[i] = primitiveIndex(tab.names[i].primDef);
    // The records go with their routine fields cleared, so that no address
    // of this process is written.
    std::vector<NameRecord> records(tab.names.get(), tab.names.get() + count);
    for (NameRecord& r : records) r.primDef = nullptr;
    imageElements("names.records", records.data(), count);
    imageElements("names.routines", routines.data(), count);
    if (imageSaving()) return;
    for (int i = 0; i < count; ++i) {
        tab.names[i] = records[i];
        tab.names[i].primDef = primitiveRoutine(routines[i]);
    }
}

void imageTables() {
    TableState& tab = state().tables;
    imageCount("modules.hwm", tab.moduleHwm, MODULE_BASE, MODULE_BASE + MODULE_CAPACITY);
    imageElements("modules", tab.modules.get(), tab.moduleHwm - MODULE_BASE);
    imageCount("tycons.hwm", tab.tyconHwm, TYCON_BASE, TYCON_BASE + TYCON_CAPACITY);
    imageElements("tycons", tab.tycons.get(), tab.tyconHwm - TYCON_BASE);
    imageNames();
    imageCount("classes.hwm", tab.classHwm, CLASS_BASE, CLASS_BASE + CLASS_CAPACITY);
    imageElements("classes", tab.classes.get(), tab.classHwm - CLASS_BASE);
    imageCount("insts.hwm", tab.instHwm, INSTANCE_BASE, INSTANCE_BASE + INSTANCE_CAPACITY);
    imageElements("insts", tab.insts.get(), tab.instHwm - INSTANCE_BASE);
    imageValue("scope.current", tab.current);
    imageValue("scope.tycons", tab.tyconHash);
    imageValue("scope.names", tab.nameHash);
    imageCount("code.top", tab.codeStoreTop, 0, CODE_STORE_SIZE);
    imageValue("blackHole", tab.blackHole);
    // Nothing is on the evaluation stack or held in a guarded variable
    // between two scripts; a restore finds the same.
    imageCount("stack.pointer", stackPointer(), stackPointer(), stackPointer());
    imageCount("roots.top", rootTop, rootTop, rootTop);
}

void imageScripts() {
    ScriptState& s = state().scripts;
    imageCount("scripts.count", s.count, 0, SCRIPT_MARK_CAPACITY);
    imageElements("scripts.marks", s.marks.get(), s.count);
}

void imageCollector() {
    CollectorState& g = state().gc;
    imageCount("flat.top", g.flatTop, 0, FLAT_SPACE_SIZE);
    imageElements("flat.space", g.flatCurrent.get(), g.flatTop);
    imageValue("gc.lastSwept", g.lastSwept);
    imageValue("gc.allocatedAtSweep", g.allocatedAtSweep);
    imageValue("gc.statistics", g.statistics);
    imageValue("gc.collections", g.collections);
    imageValue("gc.recovered", g.recovered);
}

void imageHandles() {
    HandleState& h = state().handles;
    for (size_t slot = 0; slot < h.handles.size(); ++slot) {
        HandleRecord& r = h.handles[slot];
        // Loading opens no file: the standard handles keep this process's
        // streams, and any other slot must be free.
        bool open = r.file != nullptr;
        imageCount("handle.open", open, open, open);
        imageValue("handle.cell", r.cell);
        imageValue("handle.mode", r.mode);
    }
    for (MallocPtrRecord& m : h.mallocPtrs) imageCount("mallocPtr.references", m.references, 0, 0);
    imageValue("stablePtrs", h.stablePtrs);
    imageValue("stablePtrs.firstFree", h.firstFree);
}

}  // namespace

void imageStorage() {
    imageHeap();
    imageTexts();
    imageTables();
    imageScripts();
    imageCollector();
    imageHandles();
}

}  // namespace storage::detail
