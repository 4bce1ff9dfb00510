// The profile of a run in the web page.  The page loads the module of the
// profile the user chose (web/page.js), so there is no other program to
// start; what is left to settle is how deeply evaluation may nest.
#include "driver/driver.h"
#include "machine/machine.h"

namespace driver {

namespace {

// The worker's stack (V8's, about 984 KiB, which a page cannot enlarge)
// overflows, ending the worker, between 2000 and 3000 nested evaluations
// in Chromium, the engine's baseline code taking some 400 bytes for each;
// this leaves room for the rest (a primitive's frames, the error report,
// the unwinding, a collection).  It holds in both profiles: the standard
// one's evaluation stack usually stops recursion before it.
constexpr int EVAL_NESTING_LIMIT = 1200;

}  // namespace

void selectProfile(int&, char**) { machine::setEvalNestingLimit(EVAL_NESTING_LIMIT); }

}  // namespace driver
