// The error header with and without a current file, and a break that
// arrives during a garbage collection.
#include <gtest/gtest.h>

#include <string>

#include "driver/driver.h"
#include "storage/storage.h"
#include "storage_fixture.h"

namespace {

using storage_test::failureOf;
using storage_test::output;

class DriverErrors : public storage_test::StorageTest {};

TEST_F(DriverErrors, HeaderNamesTheCurrentFileAndLine) {
    struct Case {
        const char* file;
        int line;
        const char* printed;
    } cases[] = {
        {nullptr, 0, "ERROR: bad thing\n"},
        {nullptr, 7, "ERROR: bad thing\n"},
        {"/tmp/A.hs", 0, "ERROR \"/tmp/A.hs\": bad thing\n"},
        {"/tmp/A.hs", 3, "ERROR \"/tmp/A.hs\" (line 3): bad thing\n"},
    };
    for (const Case& c : cases) {
        driver::setCurrentFile(c.file);
        EXPECT_EQ(failureOf([&] { driver::errorMessage(c.line, "bad %s", "thing"); }), c.printed);
        // The header forgets the file and makes it the one ":edit" opens.
        EXPECT_EQ(driver::currentFile(), nullptr);
        if (c.file) {
            EXPECT_STREQ(driver::lastEditFile(), c.file);
            EXPECT_EQ(driver::lastEditLine(), c.line);
        }
    }
}

// A primitive module whose marking step stands for a break arriving while
// the collector runs.
void breakWhileMarking(int code) {
    if (code == driver::MARK) driver::breakSignal();
}
storage::PrimModule breakingModule = {breakWhileMarking, nullptr, nullptr};

TEST_F(DriverErrors, BreakDuringCollectionWaitsForItsEnd) {
    storage::registerPrimModule(&breakingModule);
    driver::setBreakEnabled(true);
    std::string printed = failureOf([] { storage::collectGarbage(); });
    EXPECT_EQ(printed, "{Interrupted!}\n");
    // The collection finished before the interrupt: the sweep rebuilt the
    // free list, which now hands out the most negative pairs first, while
    // before it the pairs came from the other end of the heap.
    EXPECT_GT(storage::freeCount(), 1000);
    storage::Cell p = storage::makePair(storage::NIL, storage::NIL);
    EXPECT_LT(p, -storage::heapSize() / 2);
    EXPECT_TRUE(driver::breakEnabled());
    driver::setBreakEnabled(false);
}

TEST_F(DriverErrors, BreakWhileDisabledActsWhenEnabled) {
    driver::setBreakEnabled(false);
    driver::breakSignal();  // held, nothing happens yet
    EXPECT_EQ(failureOf([] { driver::setBreakEnabled(true); }), "{Interrupted!}\n");
    // The pending break is used up by that interrupt.
    EXPECT_EQ(failureOf([] { driver::setBreakEnabled(true); }), "<no error>");
    driver::setBreakEnabled(false);
}

// A break still held when its command ends (the RESET before the next
// prompt) was meant for that command and must not end the next one.
TEST_F(DriverErrors, BreakHeldPastItsCommandIsDropped) {
    driver::setBreakEnabled(false);
    driver::breakSignal();
    driver::control(driver::RESET);
    EXPECT_EQ(failureOf([] { driver::setBreakEnabled(true); }), "<no error>");
    driver::setBreakEnabled(false);
}

}  // namespace
