// Program errors: the report of a failed evaluation, and the writing of a
// lazy Haskell string that it uses.
#include "console/console.h"
#include "driver/driver.h"
#include "prims/printer.h"
#include "types/types.h"

namespace prims {

using namespace storage;

namespace {

// While a report is written, failures inside its message are shown in
// braces instead of starting another report, so the f toggle is off for
// that time; a report abandoned halfway (an interruption) has it put back
// at RESET.
struct ReportState {
    bool active = false;
    bool terminateOnError = true;  // the f toggle before the report
};
ReportState report;

void beginReport() {
    report.terminateOnError = driver::toggle('f');
    report.active = true;
    driver::setToggle('f', false);
}

void endReport() {
    if (!report.active) return;
    driver::setToggle('f', report.terminateOnError);
    report.active = false;
}

// The message of an application of the prelude's `error`, or NIL.
Cell errorMessageOf(Cell e) {
    if (!isAp(e)) return NIL;
    Cell f = fst(e);
    while (isTagged(f, INDIRECT)) f = snd(f);
    return f == names().error ? snd(e) : Cell{NIL};
}

}  // namespace

namespace detail {

void resetProgramErrorReport() { endReport(); }

}  // namespace detail

// "\n" + label + " error: " + the text: the message of `error msg`, or
// else the failing expression printed as it stands, in braces.
void reportProgramError(const char* label, Cell e) {
    // The evaluation that failed is over: its stack is not needed, and the
    // report must not fail for want of room on it.
    stackPointer() = -1;
    machine::push(e);
    Cell message = errorMessageOf(e);
    if (message != NIL) {
        stackAt(0) = message;
    } else {
        detail::startOutput();
        detail::addBraced(0);
        stackAt(0) = detail::finishOutput(types::builtins().nameNil);
    }
    console::streamPrintf(stderr, "\n%s error: ", label);
    beginReport();
    writeLazyString(stderr);
    endReport();
    driver::endErrorOutput();
}

// Each character is flushed as it is written, so that what a long or
// endless message has produced is visible when it is interrupted.
void writeLazyString(FILE* stream) {
    const Name cons = types::builtins().nameCons;
    const int slot = stackPointer();  // the rest of the string to write
    for (;;) {
        Cell failed = machine::evalCatching(stackAt(slot));
        if (failed != NIL) {
            machine::push(failed);
            detail::startOutput();
            detail::addBraced(slot + 1);
            stackAt(slot) = detail::finishOutput(types::builtins().nameNil);
            stackPointer() = slot;
            continue;
        }
        if (machine::resultHead != cons) break;
        // The head is on top (slot + 2), the tail below it.
        failed = machine::evalCatching(stackAt(slot + 2));
        if (failed != NIL) {
            machine::push(failed);
            detail::startOutput();
            detail::addBraced(slot + 3);
            stackAt(slot) = detail::finishOutput(stackAt(slot + 1));
            stackPointer() = slot;
            continue;
        }
        Cell c = machine::resultHead;
        stackAt(slot) = stackAt(slot + 1);
        stackPointer() = slot;
        if (!isChar(c)) break;
        console::streamPutChar(charCode(c), stream);
        console::streamFlush(stream);
    }
    stackPointer() = slot - 1;
}

}  // namespace prims
