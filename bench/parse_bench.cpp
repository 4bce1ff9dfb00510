// Parse-time benchmark: generates a script of ordinary Haskell (functions
// with guards, where, case, let, do, lists, operators, data and class
// declarations), writes it to a temporary file and parses it repeatedly,
// then prints the time per thousand lines.
//   tarn_parse_bench [lines] [rounds]      defaults 1500 and 20
// The script is regenerated on every run; nothing large is kept in the tree.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "driver/driver.h"
#include "input/input.h"
#include "static/analysis.h"
#include "storage/storage.h"

namespace {

// Names come from a small vocabulary so that the text store holds them all.
constexpr int VOCABULARY = 150;

// About ten lines per group; returns the number of lines written.
int writeGroup(std::string& out, int k) {
    int n = k % VOCABULARY;
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  "f%d :: Int -> [Int] -> Int\n"
                  "f%d x ys\n"
                  "  | x > 0     = g (x - 1) (map (+ 1) ys) + h\n"
                  "  | otherwise = case ys of\n"
                  "                  []     -> 0\n"
                  "                  (y:zs) -> let w = y * 2 in w + f%d x zs\n"
                  "  where g a bs = sum [ b * a | b <- bs, b /= 0 ]\n"
                  "        h     = length \"text with \\\"escapes\\\" \\n\"\n"
                  "data T%d a = C%d a !Int | D%d deriving (Eq, Show)\n"
                  "m%d = do { x <- return 'c'; return (x, 0x1F, 1.5e3) }\n",
                  n, n, n, n, n, n, n);
    out += buf;
    return 10;
}

}  // namespace

int main(int argc, char** argv) {
    int wanted = argc > 1 ? std::atoi(argv[1]) : 1500;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    console::installBackend(console::silentBackend());
    driver::setToggle('i', false);
    storage::setHeapSize(storage::MAX_HEAP_SIZE);
    storage::control(driver::INSTALL);
    input::control(driver::INSTALL);
    analysis::control(driver::INSTALL);
    storage::addScriptMark("bench");

    std::string script = "module Bench where\n\ninfixl 6 +\ninfixl 7 *\n";
    int lines = 4;
    for (int k = 0; lines < wanted; ++k) lines += writeGroup(script, k);
    std::string name = "/tmp/tarn-parse-bench-" + std::to_string(getpid()) + ".hs";
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return 1;
    std::fwrite(script.data(), 1, script.size(), f);
    std::fclose(f);

    double total = 0;
    for (int r = 0; r < rounds; ++r) {
        auto start = std::chrono::steady_clock::now();
        try {
            input::parseScript(name.c_str(), static_cast<long>(script.size()));
        } catch (const driver::RecoveryJump&) {
            std::fprintf(stderr, "the generated script failed to parse\n");
            unlink(name.c_str());
            return 1;
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        storage::control(driver::RESET);
        input::control(driver::RESET);
        analysis::control(driver::RESET);
        storage::rollBackScripts(0);
    }
    unlink(name.c_str());
    double perThousand = total / rounds / lines * 1000 * 1000;
    std::printf("parse: %d lines, %d rounds, %.3f ms per 1000 lines\n", lines, rounds, perThousand);
    return 0;
}
