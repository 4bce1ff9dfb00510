// Files that the loader and programs open, and reading them.  Opening a
// FIFO blocks until something opens its other end, and a blocked open() or
// read() is deaf to the break key, whose handler restarts system calls.  So
// every file is opened with O_NONBLOCK, and where it would have to wait
// (for a FIFO's other end, or for data from a FIFO or a device) the wait is
// done here in short polls with the message pump between them: a break
// (Ctrl+C, SIGINT, Stop in the window) ends it by the usual jump, and the
// window stays alive meanwhile.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/console.h"
#include "console/files.h"
#include "console/terminal.h"

namespace console {

namespace {

constexpr int WAIT_MS = 10;  // one poll of a wait; the pump runs after each

// A descriptor that is closed unless a stream took it over, also when a
// break leaves a wait by the jump.
struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
};

// One step of a wait: until the descriptor (if any) has one of the events
// or a moment has passed, then the pump.  True when the events came.
bool waitBriefly(int fd, short events) {
    pollfd p{fd, events, 0};
    int n = poll(&p, fd >= 0 ? 1 : 0, WAIT_MS);
    consolePumpNow();
    return n > 0;
}

// The open(2) flags of a C library mode ("r", "w", "a", with or without
// 'b', which Linux ignores); -1 for any other.
int accessFlags(const char* how) {
    switch (how[0]) {
    case 'r': return O_RDONLY;
    case 'w': return O_WRONLY | O_CREAT | O_TRUNC;
    case 'a': return O_WRONLY | O_CREAT | O_APPEND;
    default: return -1;
    }
}

bool isFifo(const char* name) {
    struct stat st;
    return stat(name, &st) == 0 && S_ISFIFO(st.st_mode);
}

}  // namespace

FILE* openFileStream(const char* name, const char* how, bool regularOnly) {
    const int access = accessFlags(how);
    if (access < 0) {
        errno = EINVAL;
        return nullptr;
    }
    const bool reading = access == O_RDONLY;
    Descriptor d;
    // Opened for writing, a FIFO that nobody reads refuses at once (ENXIO)
    // instead of waiting: ask again until a reader has come.
    while ((d.fd = open(name, access | O_NONBLOCK | O_CLOEXEC, 0666)) < 0) {
        if (errno == ENXIO && !reading && isFifo(name))
            waitBriefly(-1, 0);
        else if (errno != EINTR)
            return nullptr;
    }
    struct stat st;
    if (fstat(d.fd, &st) != 0) return nullptr;
    if (regularOnly && !S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return nullptr;
    }
    // Opened for reading, a FIFO has no writer until one opens it, and
    // poll reports nothing (neither data nor a writer's end) before one
    // has: wait as a blocking open would.
    if (reading && S_ISFIFO(st.st_mode))
        while (!waitBriefly(d.fd, POLLIN)) {
        }
    // Writes block as the C library expects: a write that failed with
    // EAGAIN would lose what it was writing.  Reads of anything but a
    // regular file go on without blocking, and files::getChar waits.
    if (!reading || S_ISREG(st.st_mode)) fcntl(d.fd, F_SETFL, fcntl(d.fd, F_GETFL) & ~O_NONBLOCK);
    FILE* f = fdopen(d.fd, how);
    if (f) d.fd = -1;
    return f;
}

bool streamRefused(FILE* stream) {
    if (stream == stdout || stream == stderr) return terminal::takeWriteFailure(stream == stderr);
    if (stream == nullptr || !std::ferror(stream)) return false;
    std::clearerr(stream);
    return true;
}

namespace files {

int getChar(FILE* stream) {
    for (;;) {
        int c = std::fgetc(stream);
        if (c != EOF || !std::ferror(stream) || errno != EAGAIN) return c;
        std::clearerr(stream);
        waitBriefly(fileno(stream), POLLIN);
    }
}

bool atEnd(FILE* stream) {
    int c = getChar(stream);
    if (c == EOF) return true;
    std::ungetc(c, stream);
    return false;
}

}  // namespace files

}  // namespace console
