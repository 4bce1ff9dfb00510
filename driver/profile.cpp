// Choosing the profile of a run.  The standard and the large profile are
// two builds of the interpreter, so the choice is made by starting the
// right program: a standard program given --large replaces itself by its
// large sibling, which has the same name with "-large" added and lies in
// the same directory (the build tree and an installed bin/ alike).
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/driver.h"
#include "machine/machine.h"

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

// THE LARGE PROFILE'S MACHINE STACK.  The evaluator recurses on the
// machine stack (eval, a primitive or compiled code, eval again), some
// hundred bytes for every level of a program's recursion, so recursion a
// million levels deep needs far more than the usual 8 MiB.  The stack of
// the main thread may grow up to the soft RLIMIT_STACK, but the kernel
// places the other mappings below the stack as the limit was when the
// program started; so the large program raises its soft limit (as far as
// the hard limit allows) and executes itself once more, and the kernel
// lays the new process out for the bigger stack.  The alternative, running
// the interpreter on a thread with a stack of its own, would take the
// interpreter off the main thread, where the window front end must run.
// The pages are taken only as deep recursion touches them.  When the limit
// cannot be raised the program works with the stack it has: whatever its
// size, evaluation ends with "Control stack overflow" well before the stack
// runs out (machine::setMachineStackLimit).  Programs that Tarn starts (the
// editor, shell commands) inherit the raised limit.
constexpr rlim_t MACHINE_STACK_WANTED = rlim_t{1} << 30;
// Room below the limit for what runs between two nested evaluations and
// for reporting the overflow: the error report, the unwinding, a
// collection.
constexpr size_t MACHINE_STACK_MARGIN = size_t{2} << 20;

// Raises the soft limit towards MACHINE_STACK_WANTED; answers whether it
// changed, so that the program is to be executed again.
bool raiseStackLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0) return false;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= MACHINE_STACK_WANTED) return false;
    rlim_t wanted = MACHINE_STACK_WANTED;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted) wanted = limit.rlim_max;
    if (wanted <= limit.rlim_cur) return false;
    limit.rlim_cur = wanted;
    return setrlimit(RLIMIT_STACK, &limit) == 0;
}

// AddressSanitizer clears the poison of the frames an exception leaves
// only when they take less than 64 MiB (more, it takes for a switch of
// stacks), and reports false errors in them afterwards; built with it,
// Tarn lets evaluation use less of the stack than that.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t SANITIZED_STACK_USE = size_t{60} << 20;
#else
constexpr size_t SANITIZED_STACK_USE = 0;
#endif

// The lowest address the main thread's stack may grow to, from the stack's
// actual extent (its limit, and the mapping below it).
void limitMachineStack() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
    void* lowest = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attributes, &lowest, &size) == 0 && size > 2 * MACHINE_STACK_MARGIN) {
        uintptr_t limit = reinterpret_cast<uintptr_t>(lowest) + MACHINE_STACK_MARGIN;
        if (SANITIZED_STACK_USE != 0 && size > SANITIZED_STACK_USE)
            limit = reinterpret_cast<uintptr_t>(lowest) + size - SANITIZED_STACK_USE;
        machine::setMachineStackLimit(limit);
    }
    pthread_attr_destroy(&attributes);
}

}  // namespace

// A standard program raises the stack limit before it starts its large
// sibling, which then need not execute itself again.
void startLargeProfile(char** argv) {
    raiseStackLimit();
    std::string large = ownPath() + LARGE_SUFFIX;
    execv(large.c_str(), argv);
}

// A large program executes itself again once its stack limit is raised
// (a standard one raises it before it starts its large sibling, which then
// need not); when that fails it goes on with the stack laid out as it is.
void selectProfile(int& argc, char** argv) {
    if (storage::LARGE_PROFILE) {
        rlimit before{};
        getrlimit(RLIMIT_STACK, &before);
        if (raiseStackLimit()) {
            std::string self = ownPath();
            if (!self.empty()) execv(self.c_str(), argv);
            setrlimit(RLIMIT_STACK, &before);
        }
        limitMachineStack();
    }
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
