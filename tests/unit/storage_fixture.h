// The fixture of the storage unit tests: a small heap installed by
// storage::control(INSTALL) alone (no other subsystem), a console backend
// that captures what is printed, and a stack base at the top of the
// thread's stack so that the collector's machine-stack scan covers every
// test frame.  The same tests run in tarn_stress_tests, where every
// allocation collects, so a test keeps the cells it needs in locals (the
// scan is on) or in the evaluation stack, and turns the scan off only to
// see cells die.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "driver/driver.h"
#include "storage/storage.h"

namespace storage_test {

// What the console received since the last clearOutput.
const std::string& output();
void clearOutput();

// Runs f, which must end in the error jump; returns what it printed, or
// "<no error>" when it returned normally.
template <typename F>
std::string failureOf(F&& f) {
    clearOutput();
    try {
        f();
    } catch (const driver::RecoveryJump&) {
        return output();
    }
    return "<no error>";
}

// Pushes c on the evaluation stack, a root of every collection.
inline void push(storage::Cell c) { storage::stackAt(++storage::stackPointer()) = c; }

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Re-installs storage with another heap size.
    void reinstall(int heapPairs);
    static bool stress() { return storage::detail::collectOnEveryAlloc; }
};

}  // namespace storage_test
