// Choosing the profile of a run.  The standard and the large profile are
// two builds of the interpreter, so the choice is made by starting the
// right program: a standard program given --large replaces itself by its
// large sibling, which has the same name with "-large" added and lies in
// the same directory (the build tree and an installed bin/ alike).
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/driver.h"

namespace driver {

namespace {

constexpr const char* LARGE_WORD = "--large";
constexpr const char* LARGE_SUFFIX = "-large";

// The path of the running program, or "" when the system does not say.
std::string ownPath() {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "";
    exe[n] = '\0';
    return exe;
}

void dropFirstArgument(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i) argv[i] = argv[i + 1];
    --argc;
}

}  // namespace

void startLargeProfile(char** argv) {
    std::string large = ownPath() + LARGE_SUFFIX;
    execv(large.c_str(), argv);
}

void selectProfile(int& argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], LARGE_WORD) != 0) return;
    dropFirstArgument(argc, argv);
    if (storage::LARGE_PROFILE) return;
    startLargeProfile(argv);
    // Nothing is installed yet (no console, no tables): the failure goes
    // straight to standard error, in the form of every fatal error.
    std::fprintf(stderr, "FATAL ERROR: Cannot start the large profile (%s%s: %s)\n", ownPath().c_str(), LARGE_SUFFIX,
                 std::strerror(errno));
    std::exit(1);
}

}  // namespace driver
