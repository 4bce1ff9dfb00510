// eval_clock: tarn-run that times the evaluation of main from inside, so
// that neither start-up nor loading the prelude and the program counts.
// On leaving it prints to standard error one line:
//
//     eval_ms=12.345 reductions=123456 gc_ms=1.234 collections=3
//
// the steady-clock time from the moment the machine starts on main until
// it returns, the reductions counted in that time, and the time the
// collector took within it.  Built for each profile (eval_clock,
// eval_clock_large).
//
//     build/bench/eval_clock PROGRAM.hs [ARGUMENT...]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "driver/driver.h"
#include "machine/machine.h"
#include "storage/storage.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point started, finished;
int64_t gcAtStart = 0, gcAtEnd = 0;
int collectionsAtStart = 0, collectionsAtEnd = 0;
long reductions = 0;
bool measured = false;

void onEvaluation(bool starting) {
    storage::GcStatistics s = storage::gcStatistics();
    if (starting) {
        gcAtStart = s.nanoseconds;
        collectionsAtStart = s.collections;
        started = Clock::now();
        return;
    }
    finished = Clock::now();
    gcAtEnd = s.nanoseconds;
    collectionsAtEnd = s.collections;
    reductions = machine::reductionCount;
    measured = true;
}

void report() {
    if (!measured) {
        std::fprintf(stderr, "eval_clock: main did not run to its end\n");
        return;
    }
    double ms = std::chrono::duration<double, std::milli>(finished - started).count();
    std::fprintf(stderr, "eval_ms=%.3f reductions=%ld gc_ms=%.3f collections=%d\n", ms, reductions,
                 static_cast<double>(gcAtEnd - gcAtStart) / 1e6, collectionsAtEnd - collectionsAtStart);
}

}  // namespace

int main(int argc, char** argv) {
    driver::selectProfile(argc, argv);
    driver::setEvaluationHook(onEvaluation);
    std::atexit(report);
    console::installTerminal();
    driver::runProgram(argc, argv);
}
