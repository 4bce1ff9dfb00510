// What the whole-program fuzz target relies on, tried as a program would:
// inside the sandbox a file can be written in the scratch directory but not
// beside it, and no program can be started.  Prints the scratch directory,
// which must be gone once this process has ended (run.sh looks).  Exits 0
// when all holds, 1 when anything does not, 2 when the kernel offers no
// sandbox.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "sandbox.h"

extern char** environ;

namespace {

int failures = 0;

void expect(bool holds, const char* what) {
    if (!holds) {
        std::printf("sandbox check failed: %s (%s)\n", what, std::strerror(errno));
        ++failures;
    }
}

bool canWrite(const std::string& name) {
    FILE* f = std::fopen(name.c_str(), "w");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// True when the program ran to a normal end: a refused start shows either
// as an error from posix_spawn or as the child's exit status 127.
bool canRun(const char* program) {
    pid_t pid;
    char* argv[] = {const_cast<char*>(program), nullptr};
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main() {
    if (!fuzz_sandbox::available()) {
        std::printf("no Landlock in this kernel\n");
        return 2;
    }
    const std::string scratch = fuzz_sandbox::scratchDirectory();
    const std::string beside = scratch + "-beside";
    std::printf("%s\n", scratch.c_str());
    std::fflush(stdout);
    expect(canRun("true"), "a program runs before the sandbox is closed");
    std::string why;
    expect(fuzz_sandbox::close({scratch}, why), why.c_str());
    expect(canWrite(scratch + "/inside"), "a file can be written in the scratch directory");
    errno = 0;
    expect(!canWrite(beside), "no file can be written beside it");
    expect(errno == EACCES, "the write beside it is refused as not permitted");
    expect(!canRun("true"), "no program can be started");
    expect(!canRun("sh"), "no shell can be started");
    fuzz_sandbox::emptyDirectory(scratch);
    expect(access((scratch + "/inside").c_str(), F_OK) != 0, "emptying the scratch directory removes its files");
    std::remove(beside.c_str());
    return failures == 0 ? 0 : 1;
}
