/*
 * Routes console output into one shared Capture and serves input from the front of its line queue,
 * reporting failure once that is empty.
 */
#include "test_console.h"

#include <cstring>

namespace testing_console {

namespace {

void putChar(int ch, bool) { capture().out += static_cast<char>(ch); }
void flush() {}
void setAttribute(int, int, bool) {}
bool readLine(char* buffer) {
    if (capture().lines.empty()) return false;
    // Longer lines are cut, and strncpy then adds no terminator, so the buffer needs LINE_LENGTH +
    // 1 bytes.
    std::strncpy(buffer, capture().lines.front().c_str(), console::LINE_LENGTH);
    buffer[console::LINE_LENGTH] = '\0';
    capture().lines.pop_front();
    return true;
}
int getKey() { return EOF; }
int pump() { return 0; }
const char* selectedText() { return nullptr; }
void clearScreen() {}

const console::Backend backend = {putChar, flush, setAttribute, readLine, getKey, pump, 1000, selectedText, clearScreen,
                                   console::ProgramOutput::NONE};

}  // namespace

Capture& capture() {
    static Capture c;
    return c;
}

void install() {
    console::installBackend(&backend);
    console::clearInputState();
    // Drops queued lines too, so tests must queue input after install().
    capture() = Capture{};
}

}  // namespace testing_console
