// Error reporting and interruption.  Every error a user can cause is printed
// in one format and ends the command by the jump back to the command loop,
// a C++ exception that only the loop catches.  Nothing is unwound by hand:
// each subsystem's RESET step puts its state right afterwards.
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/console.h"
#include "driver/driver.h"
#include "driver/internal.h"

namespace driver {

namespace {

struct State {
    std::string currentFile;
    bool haveCurrentFile = false;
    bool breakEnabled = false;
    bool breakPending = false;
    // Where the reports outside the error convention go (internal and fatal
    // errors, interruption).
    FILE* reports = stdout;
};
State state;

}  // namespace

void setCurrentFile(const char* name) {
    state.haveCurrentFile = name != nullptr;
    state.currentFile = name ? name : "";
}

const char* currentFile() { return state.haveCurrentFile ? state.currentFile.c_str() : nullptr; }

void setReportStream(FILE* stream) { state.reports = stream; }

// ERROR "file" (line n): ...
void errorHeader(int line) {
    endProgressLine();
    printPendingStatistics();
    console::streamPrintf(stderr, "ERROR");
    if (state.haveCurrentFile) {
        console::streamPrintf(stderr, " \"%s\"", state.currentFile.c_str());
        setLastEdit(state.currentFile.c_str(), line);
        // A line kept clamped at the limit shows that it is the limit or later.
        if (line == storage::LINE_LIMIT)
            console::streamPrintf(stderr, " (line %d+)", line);
        else if (line != 0)
            console::streamPrintf(stderr, " (line %d)", line);
        setCurrentFile(nullptr);
    }
    console::streamPrintf(stderr, ": ");
    console::streamFlush(stderr);
}

void errorEnd() {
    console::streamPutChar('\n', stderr);
    console::streamFlush(stderr);
    throw RecoveryJump{};
}

void errorMessage(int line, const char* format, ...) {
    console::consoleSetForeground(console::ERROR_COLOUR);
    errorHeader(line);
    va_list args;
    va_start(args, format);
    console::streamVPrintf(stderr, format, args);
    va_end(args);
    console::consoleSetForeground(console::NORMAL_COLOUR);
    errorEnd();
}

void internalError(const char* tag) {
    std::string text = std::string("INTERNAL ERROR: ") + tag;
    showMessageBox(text.c_str());
    endProgressLine();
    printPendingStatistics();
    console::streamPrintf(state.reports, "%s\n", text.c_str());
    console::streamFlush(state.reports);
    throw RecoveryJump{};
}

void fatalError(const char* message) {
    std::string text = std::string("FATAL ERROR: ") + message;
    showMessageBox(text.c_str());
    console::streamFlush(stdout);
    console::streamPrintf(state.reports, "\n%s\n", text.c_str());
    console::streamFlush(state.reports);
    broadcastControl(EXIT);
    std::exit(1);
}

bool setBreakEnabled(bool enabled) {
    bool old = state.breakEnabled;
    state.breakEnabled = enabled;
    if (enabled && state.breakPending) {
        state.breakPending = false;
        interrupt();
    }
    return old;
}

bool breakEnabled() { return state.breakEnabled; }

void dropBreakRequests() {
    state.breakPending = false;
    console::discardBreakRequest();
}

void breakSignal() {
    if (state.breakEnabled)
        interrupt();
    else
        state.breakPending = true;
}

// The progress line is ended first, so that "{Interrupted!}" stands on a
// line of its own.
void interrupt() {
    showMessageBox("Interrupted!");
    endProgressLine();
    console::consoleSetForeground(console::ERROR_COLOUR);
    console::streamPrintf(state.reports, "{Interrupted!}\n");
    console::consoleSetForeground(console::NORMAL_COLOUR);
    state.breakPending = false;
    state.breakEnabled = true;
    broadcastControl(BREAK);
    printPendingStatistics();
    console::streamFlush(stdout);
    console::streamFlush(state.reports);
    console::clearInputState();
    throw RecoveryJump{};
}

void endErrorOutput() {
    endProgressLine();
    printPendingStatistics();
    errorEnd();
}

}  // namespace driver
