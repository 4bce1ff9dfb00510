#include "storage_fixture.h"

#include <pthread.h>

#include "console/console.h"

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

const console::Backend backend = {putChar, flush, setAttribute, readLine, getKey, pump, 1000, selectedText, clearScreen};

// Near the top of this thread's stack: above every frame a test runs in,
// and readable.  Even, as the collector requires.
const void* stackTop() {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    void* low = nullptr;
    size_t size = 0;
    pthread_attr_getstack(&attr, &low, &size);
    pthread_attr_destroy(&attr);
    constexpr size_t MARGIN = 64;
    return static_cast<char*>(low) + size - MARGIN;
}

}  // namespace

const std::string& output() { return captured; }
void clearOutput() { captured.clear(); }

void StorageTest::SetUp() { reinstall(storage::MIN_HEAP_SIZE); }

void StorageTest::reinstall(int heapPairs) {
    console::installBackend(&backend);
    driver::setCurrentFile(nullptr);
    driver::setToggle('g', false);
    storage::setHeapSize(heapPairs);
    storage::setStackBase(stackTop());
    storage::control(driver::INSTALL);
    storage::control(driver::RESET);
    clearOutput();
}

void StorageTest::TearDown() {
    driver::setToggle('g', false);
    storage::control(driver::EXIT);
}

}  // namespace storage_test
