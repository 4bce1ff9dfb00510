// The history of entered lines kept between sessions of the terminal front
// end, in $XDG_STATE_HOME/tarn/history (~/.local/state/tarn/history when
// that is not set): one line a line, the most recent last.  The file may
// hold what the user typed, so it is written for the user alone (0600, in a
// directory made 0700).  A file that is missing, unreadable, unwritable or
// garbled never stops Tarn and is never reported: the history then simply
// starts empty, or is not kept.
//
// Saving happens when the session ends, also when the terminal hangs up or
// Tarn is told to terminate: then from a signal handler.  So the paths are
// made at start, and saving uses only calls that are safe in a handler.
// The lines go to a file of their own first, which is renamed over the
// history once it is complete, so that an interrupted save or two sessions
// ending together never leave half a file.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/terminal.h"

namespace console {

namespace terminal {

namespace {

constexpr int PATH_SIZE = PATH_MAX;
constexpr long READ_LIMIT = 64 * 1024;  // only the end of a larger file is read
constexpr mode_t DIRECTORY_MODE = 0700;
constexpr mode_t FILE_MODE = 0600;

struct State {
    bool kept = false;            // this session keeps its history
    bool leaveAlone = false;      // a history is there that could not be read
    pid_t owner = 0;              // the process whose session it is
    char directory[PATH_SIZE] = {};
    char file[PATH_SIZE] = {};
    char temporary[PATH_SIZE] = {};
    volatile sig_atomic_t saving = 0;
};
State hist;

bool copyPath(char* to, const std::string& from) {
    if (from.size() >= static_cast<size_t>(PATH_SIZE)) return false;
    std::memcpy(to, from.c_str(), from.size() + 1);
    return true;
}

// Paths must be absolute; a relative XDG_STATE_HOME is ignored, as the base
// directory conventions ask.
bool choosePaths() {
    std::string base;
    const char* stateHome = std::getenv("XDG_STATE_HOME");
    if (stateHome && stateHome[0] == '/') {
        base = stateHome;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        if (!home || home[0] != '/') return false;
        base = std::string(home) + "/.local/state";
    }
    std::string directory = base + "/tarn";
    std::string file = directory + "/history";
    // A history that is a link to a file elsewhere is written there, so that
    // the link stays.
    struct stat st;
    char resolved[PATH_MAX];
    if (lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && realpath(file.c_str(), resolved)) file = resolved;
    std::string temporary = file + "." + std::to_string(getpid()) + ".new";
    return copyPath(hist.directory, directory) && copyPath(hist.file, file) && copyPath(hist.temporary, temporary);
}

// A line the editor could have produced: 1 to LINE_LENGTH characters, none
// of them a control character.
bool usableLine(const std::string& line) {
    if (line.empty() || line.size() > static_cast<size_t>(LINE_LENGTH)) return false;
    for (unsigned char c : line)
        if (c < ' ' || c == 127) return false;
    return true;
}

// The end of a file, at most READ_LIMIT bytes of it, begun at a line start.
bool readEnd(int fd, std::string& text) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    off_t from = st.st_size > READ_LIMIT ? st.st_size - READ_LIMIT : 0;
    char block[4096];
    for (;;) {
        ssize_t n = pread(fd, block, sizeof block, from);
        if (n < 0) return false;
        if (n == 0 || text.size() >= static_cast<size_t>(READ_LIMIT)) break;
        text.append(block, static_cast<size_t>(n));
        from += n;
    }
    if (st.st_size > READ_LIMIT) {
        size_t first = text.find('\n');
        text.erase(0, first == std::string::npos ? text.size() : first + 1);
    }
    return true;
}

bool writeAll(int fd, const char* s, size_t n) {
    while (n > 0) {
        ssize_t k = write(fd, s, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        s += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

// Makes the directory and any missing directory above it, each 0700.
void makeDirectories() {
    char path[PATH_SIZE];
    std::memcpy(path, hist.directory, sizeof path);
    for (char* p = path + 1; *p; ++p) {
        if (*p != '/') continue;
        *p = '\0';
        mkdir(path, DIRECTORY_MODE);
        *p = '/';
    }
    mkdir(path, DIRECTORY_MODE);
}

void saveAtExit() { saveHistoryFile(); }

}  // namespace

void loadHistoryFile() {
    int fd = open(hist.file, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        hist.leaveAlone = errno != ENOENT;
        return;
    }
    std::string text;
    bool ok = readEnd(fd, text);
    close(fd);
    if (!ok) {
        hist.leaveAlone = true;
        return;
    }
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (usableLine(line)) lines.push_back(line);
        at = end + 1;
    }
    size_t first = lines.size() > static_cast<size_t>(HISTORY_LINES) ? lines.size() - HISTORY_LINES : 0;
    for (size_t i = first; i < lines.size(); ++i) addToHistory(lines[i].c_str());
}

void saveHistoryFile() {
    if (!hist.kept || hist.leaveAlone || hist.saving || getpid() != hist.owner) return;
    hist.saving = 1;
    enterLineIntoHistory();
    makeDirectories();
    struct stat st;
    if (stat(hist.file, &st) == 0 && (!S_ISREG(st.st_mode) || access(hist.file, W_OK) != 0)) return;
    int fd = open(hist.temporary, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, FILE_MODE);
    if (fd < 0) return;
    bool written = fchmod(fd, FILE_MODE) == 0;
    for (int slot = HISTORY_LINES - 1; slot >= 0 && written; --slot) {
        const char* line = historyLine(slot);
        size_t n = std::strlen(line);
        if (n > 0) written = writeAll(fd, line, n) && writeAll(fd, "\n", 1);
    }
    written = close(fd) == 0 && written;
    if (!written || rename(hist.temporary, hist.file) != 0) unlink(hist.temporary);
}

}  // namespace terminal

void keepHistoryBetweenSessions() {
    using namespace terminal;
    if (hist.kept || !inputIsTerminal() || !choosePaths()) return;
    hist.kept = true;
    hist.owner = getpid();
    loadHistoryFile();
    std::atexit(saveAtExit);
}

}  // namespace console
