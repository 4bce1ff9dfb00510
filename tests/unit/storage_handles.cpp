// Handles, Malloc pointers and stable pointers, and how the
// collector closes and releases what has become unreachable.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "storage_fixture.h"

namespace {

using namespace storage;
using storage_test::failureOf;
using storage_test::push;

class storageHandles : public storage_test::StorageTest {
protected:
    std::string dir;
    void SetUp() override {
        StorageTest::SetUp();
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/tarn_storage_XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override {
        // Storage is shut down first, while the files its handles may refer to still exist.
        StorageTest::TearDown();
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    std::string file(int i) const { return dir + "/f" + std::to_string(i); }
};

// A file that cannot be opened gives an empty string.
std::string contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(storageHandles, StandardHandles) {
    for (int slot = 0; slot < 3; ++slot) {
        ASSERT_TRUE(isTagged(handle(slot).cell, HANDLE));
        EXPECT_EQ(snd(handle(slot).cell), slot);
    }
    EXPECT_EQ(handle(0).file, stdin);
    EXPECT_EQ(handle(1).file, stdout);
    EXPECT_EQ(handle(2).mode, HMODE_APPEND);
    EXPECT_EQ(handle(0).mode, HMODE_READ);
    // Zeroed so that the RESET below has something to restore. The collection in between must
    // leave the handle alone even with this mode.
    handle(1).mode = 0;
    setStackScan(false);
    collectGarbage();  // never closed, always live
    EXPECT_EQ(handle(1).file, stdout);
    EXPECT_TRUE(isTagged(handle(1).cell, HANDLE));
    storage::control(driver::RESET);
    EXPECT_EQ(handle(1).mode, HMODE_APPEND);
}

TEST_F(storageHandles, OpenModesAndFailures) {
    // An unknown mode and a file that cannot be opened both return NIL without an error jump.
    EXPECT_EQ(openHandle(file(0).c_str(), 3, false), NIL);
    EXPECT_EQ(openHandle((dir + "/missing").c_str(), HMODE_READ, false), NIL);
    EXPECT_EQ(handle(3).cell, NIL);  // the slot stays free
    Cell h = openHandle(file(0).c_str(), HMODE_WRITE, true);
    ASSERT_TRUE(isTagged(h, HANDLE));
    // Slots 0 to 2 belong to the standard handles, so 3 is the first one free.
    EXPECT_EQ(snd(h), 3);
    EXPECT_EQ(handle(3).cell, h);
    EXPECT_EQ(handle(3).mode, HMODE_WRITE);
    EXPECT_NE(handle(3).file, nullptr);
}

TEST_F(storageHandles, SeventeenOpenThenFullUntilOneBecomesGarbage) {
    // Fills the slots left over by the three standard handles. The evaluation stack keeps each
    // handle reachable, so none can be reclaimed early.
    for (int i = 0; i < HANDLE_CAPACITY - 3; ++i) {
        push(openHandle(file(i).c_str(), HMODE_WRITE, false));
        ASSERT_TRUE(isTagged(stackAt(i), HANDLE)) << i;
    }
    std::string name = file(99);
    EXPECT_EQ(failureOf([&] { openHandle(name.c_str(), HMODE_WRITE, false); }),
              "ERROR: Too many handles open; cannot open \"" + name + "\"\n");
    int dropped = snd(stackAt(5));
    // This was the handle's root. No collection is requested here: openHandle has to find the
    // table full, collect, and take the slot this frees.
    stackAt(5) = NIL;
    setStackScan(false);
    Cell h = openHandle(name.c_str(), HMODE_WRITE, false);
    ASSERT_TRUE(isTagged(h, HANDLE));
    EXPECT_EQ(snd(h), dropped);
}

TEST_F(storageHandles, UnreachableHandleIsClosedAndItsSlotReused) {
    std::string path = file(1);
    Cell h = openHandle(path.c_str(), HMODE_WRITE, false);
    int slot = snd(h);
    std::fputs("hello", handle(slot).file);
    // Clearing the variable may leave copies of the cell elsewhere on the machine stack, so the
    // scan is turned off as well.
    h = NIL;
    setStackScan(false);
    collectGarbage();
    EXPECT_EQ(handle(slot).cell, NIL);
    EXPECT_EQ(handle(slot).file, nullptr);
    EXPECT_EQ(contents(path), "hello");  // closed, so flushed
    Cell again = openHandle(path.c_str(), HMODE_READ, false);
    EXPECT_EQ(snd(again), slot);
}

int released = 0;
void* releasedAddress = nullptr;
// Records the calls in globals, because the cleanup is passed as a plain function and has no other
// way to report back.
void release(void* address) {
    ++released;
    releasedAddress = address;
}

TEST_F(storageHandles, MallocPointers) {
    released = 0;
    int data[10];
    push(makeMallocPtr(&data[0], release));
    EXPECT_EQ(mallocPtrAddress(stackAt(0)), &data[0]);
    EXPECT_EQ(mallocPtrRefs(snd(stackAt(0))), 1);
    // Entry i on the stack holds the address of data[i], which later tells which slot was
    // released. The array needs at least MALLOC_PTR_CAPACITY elements.
    for (int i = 1; i < MALLOC_PTR_CAPACITY; ++i) push(makeMallocPtr(&data[i], release));
    EXPECT_EQ(failureOf([&] { makeMallocPtr(&data[0], release); }), "ERROR: Too many Malloc Pointers open\n");
    EXPECT_EQ(released, 0);

    // A slot with an extra reference outlives its cell by that reference.
    int shared = snd(stackAt(3));
    // The second argument is added to the reference count, so this raises the slot from 1 to 2.
    // Losing its cell then brings it back to 1, while the slot of data[4] drops to 0 and is
    // released.
    freeMallocPtr(shared, 1);
    int single = snd(stackAt(4));
    stackAt(3) = NIL;
    stackAt(4) = NIL;
    setStackScan(false);
    collectGarbage();
    EXPECT_EQ(released, 1);
    EXPECT_EQ(releasedAddress, &data[4]);
    EXPECT_EQ(mallocPtrRefs(single), 0);
    EXPECT_EQ(mallocPtrRefs(shared), 1);
    collectGarbage();  // the dead cell costs the slot one reference only
    EXPECT_EQ(mallocPtrRefs(shared), 1);
    // Takes the last reference, 1 - 1 = 0, so the cleanup runs at once without a collection. A
    // further decrement is an internal error.
    freeMallocPtr(shared, -1);
    EXPECT_EQ(released, 2);
    EXPECT_EQ(releasedAddress, &data[3]);
    EXPECT_EQ(failureOf([&] { freeMallocPtr(shared, -1); }), "INTERNAL ERROR: freeMallocPtr\n");
    EXPECT_EQ(failureOf([] { freeMallocPtr(MALLOC_PTR_CAPACITY, 1); }), "INTERNAL ERROR: freeMallocPtr\n");
    Cell reused = makeMallocPtr(&data[9], release);
    EXPECT_EQ(snd(reused), shared);  // the lowest free slot
}

TEST_F(storageHandles, StablePointers) {
    Cell value = makeInt(20003);
    // Stable pointers are numbered from 1, which leaves 0 free to report a full table.
    for (int k = 1; k <= STABLE_PTR_CAPACITY; ++k) EXPECT_EQ(makeStablePtr(k == 1 ? value : Cell{NIL}), k);
    EXPECT_EQ(makeStablePtr(value), 0);
    EXPECT_EQ(failureOf([] { derefStablePtr(0); }), "INTERNAL ERROR: derefStablePtr\n");
    EXPECT_EQ(failureOf([] { derefStablePtr(11); }), "INTERNAL ERROR: derefStablePtr\n");
    setStackScan(false);
    // From here only the stable pointer table holds the integer. The loop then allocates twice the
    // heap size, so a wrongly freed pair would be overwritten.
    value = NIL;
    for (int i = 0; i < 2 * MIN_HEAP_SIZE; ++i) makePair(makeChar('#'), NIL);
    EXPECT_EQ(intValue(derefStablePtr(1)), 20003);  // a root
    // The table is full, so the freed number 3 is the only one the next call can return.
    freeStablePtr(3);
    EXPECT_EQ(makeStablePtr(makeChar('c')), 3);
    EXPECT_EQ(derefStablePtr(3), makeChar('c'));
    storage::control(driver::RESET);  // all free again
    EXPECT_EQ(makeStablePtr(NIL), 1);
    EXPECT_EQ(makeStablePtr(NIL), 2);
}

}  // namespace
