/*
 * Gives each storage test a newly installed heap and gathers all console output in one string that
 * the tests compare. The remaining backend functions are stubs that supply no input.
 */
#include "storage_fixture.h"

#include "console/console.h"
#include "stack_top.h"

namespace storage_test {

namespace {

std::string captured;

void putChar(int ch, bool) { captured += static_cast<char>(ch); }
void flush() {}
void setAttribute(int, int, bool) {}
bool readLine(char*) { return false; }
int getKey() { return EOF; }
int pump() { return 0; }
const char* selectedText() { return nullptr; }
void clearScreen() {}

const console::Backend backend = {putChar, flush, setAttribute, readLine, getKey, pump, 1000, selectedText, clearScreen,
                                   console::ProgramOutput::NONE};


}  // namespace

const std::string& output() { return captured; }
void clearOutput() { captured.clear(); }

void StorageTest::SetUp() { reinstall(storage::MIN_HEAP_SIZE); }

void StorageTest::reinstall(int heapPairs) {
    console::installBackend(&backend);
    driver::setCurrentFile(nullptr);
    // With this toggle on, collections print messages that would mix with the text under test.
    driver::setToggle('g', false);
    // The size must be set before INSTALL, which creates the heap from it.
    storage::setHeapSize(heapPairs);
    storage::setStackBase(testing_stack::stackTop());
    storage::control(driver::INSTALL);
    storage::control(driver::RESET);
    // Drops whatever installing and resetting printed.
    clearOutput();
}

void StorageTest::TearDown() {
    driver::setToggle('g', false);
    storage::control(driver::EXIT);
}

}  // namespace storage_test
