// The cost of the message pump for the windowed front end.  The evaluator
// calls consolePumpMessages at every reduction; this runs a loop of
// reduction-sized steps with the pump called at every step and the same
// loop without it, on a live console window, and prints the overhead.
//
//   pump_bench [steps]     (default 200 million; QT_QPA_PLATFORM=offscreen
//                           is used when no platform is set)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/console.h"
#include "console/window.h"
#include "platform/platform.h"

namespace {

constexpr int HEAP_CELLS = 28000;  // the interpreter's default heap of pairs
constexpr int STACK_SIZE = 1800;   // and its evaluation stack
constexpr int SPINE = 4;           // applications unwound by one step
constexpr int RUNS = 7;            // each loop is timed this often; the best run counts

// A stand-in for one reduction of the evaluator: unwind a spine of
// application cells onto the stack, look at the head, take a pair from the
// free list and rewrite the redex with it, giving an old pair back.  The
// cells are scattered over the whole heap, as they are after a few
// collections.
struct Machine {
    std::vector<std::int32_t> fst, snd, stack;
    std::int32_t freeList = 0;
    Machine() : fst(HEAP_CELLS), snd(HEAP_CELLS), stack(STACK_SIZE) {
        std::uint32_t x = 2463534242u;
        for (int i = 0; i < HEAP_CELLS; ++i) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            fst[i] = static_cast<std::int32_t>(x % HEAP_CELLS);
            snd[i] = static_cast<std::int32_t>(x >> 8) & 7;
        }
    }
};

inline std::int32_t reduce(Machine& m, std::int32_t cell, std::int64_t& acc) {
    int sp = 0;
    for (int i = 0; i < SPINE; ++i) {
        m.stack[sp++] = cell;
        cell = m.fst[cell];
    }
    const std::int32_t redex = m.stack[--sp];
    std::int32_t result;
    switch (m.snd[cell]) {
    case 0: result = m.stack[--sp]; break;
    case 1: result = m.fst[m.stack[sp - 1]]; break;
    default: {
        result = m.freeList;
        m.freeList = m.fst[result];
        m.fst[result] = cell;
        m.snd[result] = m.snd[redex] ^ 1;
        break;
    }
    }
    m.fst[redex] = result;          // overwrite the redex with its result
    m.fst[cell] = m.freeList;       // and give a pair back
    m.freeList = cell;
    acc += result;
    const std::int32_t next = m.fst[result] ^ (m.stack[0] & 7);
    return next < HEAP_CELLS ? next : next - 8;
}

template <bool PUMP>
double runLoop(Machine& h, long steps, std::int64_t& sink, long& keysSeen) {
    std::int64_t acc = 0;
    std::int32_t cell = 1;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < steps; ++i) {
        cell = reduce(h, cell, acc);
        if constexpr (PUMP) keysSeen += console::consolePumpMessages();
    }
    const auto end = std::chrono::steady_clock::now();
    sink += acc;
    return std::chrono::duration<double>(end - start).count();
}

platform::LRESULT frameProc(platform::HWND h, unsigned m, platform::WPARAM w, platform::LPARAM l) {
    return platform::defWindowProc(h, m, w, l);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const long steps = argc > 1 ? std::atol(argv[1]) : 200'000'000L;
    platform::initialise(argc, argv);
    platform::WindowClass wc;
    wc.proc = frameProc;
    wc.className = "BenchFrame";
    platform::registerClass(wc);
    console::registerTextWindow();
    platform::LogFont lf;
    lf.height = 15;
    lf.width = 7;
    lf.pitchAndFamily = platform::FIXED_PITCH | platform::FF_MODERN;
    lf.faceName = "Courier New";
    platform::HWND frame = platform::createWindow("BenchFrame", "pump_bench", platform::WS_OVERLAPPEDWINDOW, 0, 0, 600,
                                                  420, nullptr, nullptr, 0);
    platform::HWND window = console::createTextWindow(frame, 0, 0, 80, 25, platform::createFont(lf), nullptr);
    if (!window) {
        std::fprintf(stderr, "pump_bench: cannot create the console window\n");
        return 1;
    }
    platform::showWindow(frame, platform::SW_SHOW);
    console::installWindowConsole(window);

    Machine heap;
    std::int64_t sink = 0;
    long keys = 0;
    double without = 1e30, with = 1e30;
    for (int run = 0; run < RUNS; ++run) {
        without = std::min(without, runLoop<false>(heap, steps, sink, keys));
        with = std::min(with, runLoop<true>(heap, steps, sink, keys));
    }
    const double overhead = 100.0 * (with - without) / without;
    std::printf("steps per loop:        %ld (best of %d runs)\n", steps, RUNS);
    std::printf("without the pump:      %.3f s  (%.2f ns a step)\n", without, 1e9 * without / steps);
    std::printf("pump at every step:    %.3f s  (%.2f ns a step)\n", with, 1e9 * with / steps);
    std::printf("cost of one pump call: %.2f ns\n", 1e9 * (with - without) / steps);
    std::printf("overhead of the pump:  %.2f %%\n", overhead);
    std::printf("(checksum %lld)\n", static_cast<long long>(sink & 0xffff));
    return 0;
}
