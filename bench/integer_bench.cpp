// Integer arithmetic benchmark: the services of the primitives on numbers
// of hundreds of digits, at the default heap, collections included.
//   tarn_integer_bench [rounds]      default 20
// Each round computes 300! by repeated multiplication, writes it as
// decimal text, divides it by 150! (long division with a divisor of 263
// digits) and by a one-digit number, and adds and subtracts it to itself.
// The best round's times are printed per operation.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "driver/driver.h"
#include "prims/prims.h"
#include "storage/storage.h"
#include "types/types.h"

namespace {

using storage::Cell;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Slots of the evaluation stack that keep the numbers alive.
enum Slot { FACTORIAL, HALF, FACTOR, RESULT, SLOTS };
Cell& slot(int s) { return storage::stackAt(s); }

// n! into the slot, one multiplication per factor.
void factorial(int n, int into) {
    slot(into) = prims::bigFromInt(1);
    for (int k = 2; k <= n; ++k) {
        slot(FACTOR) = prims::bigFromInt(k);
        slot(into) = prims::bigMul(slot(into), slot(FACTOR));
    }
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    console::installBackend(console::silentBackend());
    driver::broadcastControl(driver::INSTALL);
    driver::broadcastControl(driver::RESET);
    storage::setStackScan(false);
    storage::stackPointer() = SLOTS - 1;
    for (int s = 0; s < SLOTS; ++s) slot(s) = storage::NIL;

    const char* names[] = {"300! by 299 multiplications", "decimal text of 300!", "300! quotRem 150!",
                           "300! quotRem 7", "300! + 300! and 300! - 300!"};
    double best[5] = {1e30, 1e30, 1e30, 1e30, 1e30};
    int collections = 0;
    for (int r = 0; r < rounds; ++r) {
        storage::clearCollectionCount();
        auto start = Clock::now();
        factorial(300, FACTORIAL);
        best[0] = std::min(best[0], millisecondsSince(start));

        start = Clock::now();
        slot(RESULT) = prims::bigToText(slot(FACTORIAL), types::builtins().nameNil, false);
        best[1] = std::min(best[1], millisecondsSince(start));

        factorial(150, HALF);
        start = Clock::now();
        slot(RESULT) = prims::bigQuotRem(slot(FACTORIAL), slot(HALF));
        best[2] = std::min(best[2], millisecondsSince(start));

        slot(FACTOR) = prims::bigFromInt(7);
        start = Clock::now();
        slot(RESULT) = prims::bigQuotRem(slot(FACTORIAL), slot(FACTOR));
        best[3] = std::min(best[3], millisecondsSince(start));

        start = Clock::now();
        slot(RESULT) = prims::bigAdd(slot(FACTORIAL), slot(FACTORIAL));
        slot(RESULT) = prims::bigSub(slot(FACTORIAL), slot(FACTORIAL));
        best[4] = std::min(best[4], millisecondsSince(start));
        collections = std::max(collections, storage::collectionCount());
    }
    std::printf("Integer services, best of %d rounds, heap of %d pairs:\n", rounds, storage::heapSize());
    for (int i = 0; i < 5; ++i) std::printf("  %-30s %8.3f ms\n", names[i], best[i]);
    std::printf("  collections in a round: up to %d\n", collections);
    driver::broadcastControl(driver::EXIT);
    return 0;
}
