// The device under the terminal backend in the web page.  The interpreter
// runs in a Web Worker; the page's console is a terminal emulator, so the
// terminal's own output side and line editor serve it unchanged.  What the
// user types reaches the worker through memory shared with the page, and
// the worker's side of that (web/worker.js) is reached through
// Module.tarnDevice:
//
//   wait(timeoutMs, forProgram)  blocks (Atomics.wait) until something
//                                happens or the time is up, and answers
//                                the events below; forProgram says that a
//                                program, not the prompt, waits
//   read()                       the next byte the user typed, or -1
//   pump()                       the events, without waiting
//   columns()                    the width of the page's console
//
// Waiting and pumping also send the page what was written, and apply the
// changes the page made to the user's files.
#include <emscripten.h>

#include <cstdio>

#include "console/console.h"
#include "console/terminal.h"
#include "driver/driver.h"

namespace console::terminal {

namespace {

// The events that the worker's side answers, as bits.
constexpr int INPUT_WAITING = 1;
constexpr int BREAK_ASKED = 2;  // Ctrl+C or Stop
constexpr int RESIZED = 4;
constexpr int DEFAULT_WIDTH = 80;

EM_JS(int, pageWait, (int timeoutMs, int forProgram), { return Module.tarnDevice.wait(timeoutMs, forProgram); });
EM_JS(int, pageRead, (), { return Module.tarnDevice.read(); });
EM_JS(int, pagePump, (), { return Module.tarnDevice.pump(); });
EM_JS(int, pageColumns, (), { return Module.tarnDevice.columns(); });

int noteEvents(int events) {
    if (events & BREAK_ASKED) breakRequested = 1;
    if (events & RESIZED) redrawRequested = 1;
    return events;
}

int waitOnPage(int timeoutMs) { return noteEvents(pageWait(timeoutMs, driver::evaluationRunning() ? 1 : 0)); }

}  // namespace

void installDevice() {}
bool inputIsTerminal() { return true; }
bool outputIsTerminal(int) { return true; }
bool canRunPrograms() { return false; }

int pumpDevice() {
    noteEvents(pagePump());
    if (breakRequested) {
        breakRequested = 0;
        driver::breakSignal();
    }
    return 0;
}

// The page's console has no modes to change, and no program is ever lent it.
void enterRaw() {}
void leaveRaw() {}
void lendDevice() {}
bool takeDeviceBack() { return false; }
void flushEditorStream() {}

Wake waitForInput() {
    for (;;) {
        if (breakRequested) return Wake::BREAK;
        if (redrawRequested) return Wake::REDRAW;
        int events = waitOnPage(-1);
        if ((events & INPUT_WAITING) && !breakRequested && !redrawRequested) return Wake::INPUT;
    }
}

int readInputByte(int timeoutMs) {
    for (;;) {
        int c = pageRead();
        if (c >= 0) return c;
        int events = waitOnPage(timeoutMs);
        if (!(events & INPUT_WAITING) && timeoutMs >= 0) return NO_BYTE;
    }
}

// The page's input is always its console, which the line editor reads; a
// block is what is there, at least one byte.
long readInputBlock(char* block, int size) {
    long n = 0;
    if (size <= 0) return 0;
    block[n++] = static_cast<char>(readInputByte(-1));
    for (int c; n < size && (c = pageRead()) >= 0;) block[n++] = static_cast<char>(c);
    return n;
}

FILE* editorStream() { return stdout; }

int screenWidth() {
    int columns = pageColumns();
    return columns > 0 ? columns : DEFAULT_WIDTH;
}

}  // namespace console::terminal
