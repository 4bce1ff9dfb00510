/*
 * Confines the calling thread with a Landlock ruleset and looks after the directory a fuzzed
 * program works in. Closing the sandbox asks the kernel for its Landlock version, derives the
 * rights to control from it, grants exceptions by path and then applies the ruleset, which cannot
 * be undone. The scratch directory has to be made before that, because its watcher process must be
 * forked while still unrestricted to be able to delete the directory later. Both ways of deleting
 * share one kind of tree walk, children first and without following links.
 */
#include "sandbox.h"

#include <elf.h>
#include <fcntl.h>
#include <ftw.h>
#include <linux/landlock.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Rights of later kernels than the headers may know.
#ifndef LANDLOCK_ACCESS_FS_REFER
#define LANDLOCK_ACCESS_FS_REFER (1ULL << 13)
#endif
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif

namespace fuzz_sandbox {

namespace {

// Everything that changes the file system, by the first version of
// Landlock that knows each right.
constexpr uint64_t CHANGES_V1 = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                                LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
                                LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                                LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
                                LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;

// With a null attribute, size 0 and the version flag, the call creates no ruleset and returns the
// version number; an error, as from a kernel without Landlock, becomes 0.
int landlockVersion() {
    long v = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return v < 0 ? 0 : static_cast<int>(v);
}

// A handled right is denied wherever no rule grants it. The kernel rejects a ruleset naming rights
// it does not know, so version 2 gets REFER but not TRUNCATE, and version 3 gets both.
uint64_t handledRights(int version) {
    uint64_t rights = CHANGES_V1 | LANDLOCK_ACCESS_FS_EXECUTE;
    if (version >= 2) rights |= LANDLOCK_ACCESS_FS_REFER;
    if (version >= 3) rights |= LANDLOCK_ACCESS_FS_TRUNCATE;
    return rights;
}

// The rights must be a subset of the ruleset's handled ones, and for a plain file only rights that
// apply to files. The descriptor merely names the place, so it can be closed once the rule is
// added.
bool allow(int ruleset, const std::string& path, uint64_t rights) {
    int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) return false;
    struct landlock_path_beneath_attr rule = {};
    rule.allowed_access = rights;
    rule.parent_fd = fd;
    bool ok = syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) == 0;
    ::close(fd);
    return ok;
}

// The program the sanitizers start to turn addresses into source lines.
std::string symbolizer() {
    std::string name = "llvm-symbolizer";
    if (const char* set = std::getenv("ASAN_SYMBOLIZER_PATH"); set && *set) name = set;
    if (name.find('/') == std::string::npos) {
        const char* path = std::getenv("PATH");
        std::string dirs = path ? path : "/usr/bin:/bin";
        // With "/a:/b" the passes start at 0 and 3; the next start, 6, is past the length 5 and
        // ends the search.
        for (size_t start = 0; start <= dirs.size();) {
            size_t end = dirs.find(':', start);
            if (end == std::string::npos) end = dirs.size();
            std::string candidate = dirs.substr(start, end - start) + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
            start = end + 1;
        }
        return "";
    }
    return name;
}

// The ELF interpreter a program names (the kernel opens it for execution
// too), or "" for none.
std::string interpreterOf(const std::string& program) {
    FILE* f = std::fopen(program.c_str(), "rb");
    if (!f) return "";
    std::string found;
    Elf64_Ehdr header;
    if (std::fread(&header, sizeof header, 1, f) == 1 && std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
        header.e_ident[EI_CLASS] == ELFCLASS64) {
        for (int i = 0; i < header.e_phnum && found.empty(); ++i) {
            Elf64_Phdr segment;
            if (std::fseek(f, static_cast<long>(header.e_phoff + i * sizeof segment), SEEK_SET) != 0 ||
                std::fread(&segment, sizeof segment, 1, f) != 1)
                break;
            // The size comes from the file itself, so it is bounded before it decides an
            // allocation.
            if (segment.p_type != PT_INTERP || segment.p_filesz == 0 || segment.p_filesz > PATH_MAX) continue;
            std::string text(segment.p_filesz, '\0');
            if (std::fseek(f, static_cast<long>(segment.p_offset), SEEK_SET) == 0 &&
                std::fread(text.data(), 1, text.size(), f) == text.size())
                found = text.c_str();
        }
    }
    std::fclose(f);
    return found;
}

// Returns 0 even when the removal fails, since any other value would stop the walk.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    std::remove(path);
    return 0;
}

// Level 0 is the directory the walk began at, which has to survive.
int removeInside(const char* path, const struct stat*, int, struct FTW* where) {
    if (where->level > 0) std::remove(path);
    return 0;
}

}  // namespace

bool available() { return landlockVersion() > 0; }

// Threads already running stay unrestricted; the caller's later threads and children inherit the
// limits.
bool close(const std::vector<std::string>& writableDirectories, std::string& why) {
    const int version = landlockVersion();
    if (version <= 0) {
        why = "the kernel offers no Landlock";
        return false;
    }
    struct landlock_ruleset_attr attributes = {};
    attributes.handled_access_fs = handledRights(version);
    int ruleset = static_cast<int>(syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0));
    if (ruleset < 0) {
        why = std::string("landlock_create_ruleset: ") + std::strerror(errno);
        return false;
    }
    // Execution is left out, so a program written into a writable directory still cannot be
    // started.
    const uint64_t changes = attributes.handled_access_fs & ~LANDLOCK_ACCESS_FS_EXECUTE;
    for (const std::string& dir : writableDirectories) {
        if (!allow(ruleset, dir, changes)) {
            why = "cannot allow writing in " + dir + ": " + std::strerror(errno);
            ::close(ruleset);
            return false;
        }
    }
    // The symbolizer, so that a finding's report shows source lines; it is
    // started by the sanitizer runtime, never by anything the program does.
    std::string helper = symbolizer();
    if (!helper.empty()) {
        char resolved[PATH_MAX];
        if (realpath(helper.c_str(), resolved)) {
            allow(ruleset, resolved, LANDLOCK_ACCESS_FS_EXECUTE);
            std::string loader = interpreterOf(resolved);
            if (!loader.empty()) allow(ruleset, loader, LANDLOCK_ACCESS_FS_EXECUTE);
        }
    }
    // Without no_new_privs the kernel refuses the ruleset to an unprivileged caller, so that flag
    // is set first.
    bool ok = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    if (!ok) why = std::string("landlock_restrict_self: ") + std::strerror(errno);
    ::close(ruleset);
    return ok;
}

void limitFileSize(long bytes) {
    struct rlimit limit;
    // Lowering the hard limit too keeps an unprivileged process from raising it again.
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

std::string scratchDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarn-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    char resolved[PATH_MAX];
    std::string dir = realpath(pattern.c_str(), resolved) ? resolved : pattern;
    int ends[2];
    // Close-on-exec keeps started programs from holding the write end, which would delay the
    // watcher's end-of-file.
    if (pipe2(ends, O_CLOEXEC) != 0) return dir;
    pid_t watcher = fork();
    if (watcher == 0) {
        // The watcher: no terminal, deaf to the signals that end a session,
        // it waits for the pipe's other end to close with the process.
        ::close(ends[1]);
        int null = open("/dev/null", O_RDWR);
        // An inherited output pipe left open here would keep its reader waiting after the main
        // process has ended.
        for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
        signal(SIGINT, SIG_IGN);
        signal(SIGHUP, SIG_IGN);
        signal(SIGTERM, SIG_IGN);
        for (;;) {
            char byte;
            ssize_t n = read(ends[0], &byte, 1);
            if (n == 0 || (n < 0 && errno != EINTR)) break;
        }
        // Depth-first order empties each directory before its own removal; FTW_PHYS removes a
        // symbolic link itself and leaves its target alone.
        nftw(dir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
        // Skips the exit handlers and the stdio buffers copied from the parent, which would
        // otherwise run or be flushed twice.
        _exit(0);
    }
    ::close(ends[0]);  // the write end stays open until the process ends
    return dir;
}

void emptyDirectory(const std::string& directory) {
    nftw(directory.c_str(), removeInside, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace fuzz_sandbox
