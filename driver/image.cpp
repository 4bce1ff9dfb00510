// Start-up from a saved image of the loaded prelude.  The first start that
// loads the prelude writes everything the load produced (every subsystem
// saves its own part at SAVE_IMAGE) to a file in the user's cache; later
// starts read that file back at RESTORE_IMAGE instead of parsing, checking
// and compiling the prelude again, and print what the load would have
// printed.  The image is keyed to exactly what the load depends on: this
// program's file, the profile and word sizes, the prelude's name, identity
// and contents, and the options.  An image that does not match in every
// respect, or is damaged, is not used and is made afresh; where no image
// can be written, starts load the prelude as they always did.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "driver/driver.h"
#include "driver/internal.h"
#include "storage/storage.h"

namespace driver {

namespace {

constexpr int IMAGE_FORMAT = 1;

struct State {
    bool recording = false;             // the prelude is being loaded
    std::vector<std::string> goals;     // the progress phases its load showed
};
State state;

template <typename T>
void addValue(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void addText(std::string& key, const std::string& text) {
    addValue(key, text.size());
    key += text;
}

// Identity and quick stamp of a file: device, inode, size and the whole
// modification time.
bool addStamp(std::string& key, const char* file) {
    struct stat st;
    if (::stat(file, &st) != 0) return false;
    addValue(key, st.st_dev);
    addValue(key, st.st_ino);
    addValue(key, st.st_size);
    addValue(key, st.st_mtim.tv_sec);
    addValue(key, st.st_mtim.tv_nsec);
    return true;
}

bool fileChecksum(const char* file, uint64_t& sum) {
    FILE* f = std::fopen(file, "rb");
    if (!f) return false;
    std::string contents;
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) contents.append(buffer, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    sum = storage::imageChecksum(contents.data(), contents.size());
    return ok;
}

std::string executable() {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "";
    return std::string(exe, static_cast<size_t>(n));
}

// Everything the prelude's load depends on; empty when it cannot all be
// known (no program file to identify the build by, as in a web page), or
// when the load prints more than its progress (the code listing).
std::string imageKey(const char* prelude) {
    const char* listing = std::getenv("TARN_DISASSEMBLE");
    if (listing != nullptr && *listing != '\0' && *listing != '0') return "";
    std::string exe = executable();
    std::string key;
    addValue(key, IMAGE_FORMAT);
    addValue(key, storage::LARGE_PROFILE);
    addValue(key, sizeof(void*));
    addValue(key, sizeof(storage::Cell));
    addText(key, exe);
    if (exe.empty() || !addStamp(key, exe.c_str())) return "";
    addText(key, prelude);
    uint64_t sum;
    if (!addStamp(key, prelude) || !fileChecksum(prelude, sum)) return "";
    addValue(key, sum);
    addText(key, optionsToText());
    addValue(key, requestedHeapSize());
    return key;
}

// The places an image may be, in the order they are tried: the user's
// cache, then beside the library of an installed Tarn.
std::vector<std::string> imageDirectories(const char* prelude) {
    std::vector<std::string> dirs;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (cache != nullptr && cache[0] == '/')
        dirs.push_back(std::string(cache) + "/tarn");
    else if (home != nullptr && home[0] == '/')
        dirs.push_back(std::string(home) + "/.cache/tarn");
    std::string lib = prelude;
    lib = lib.substr(0, lib.rfind('/'));
    std::string share = lib.substr(0, lib.rfind('/'));
    const std::string installed = "/share/tarn";
    if (lib.size() > 4 && lib.compare(lib.size() - 4, 4, "/lib") == 0 && share.size() >= installed.size() &&
        share.compare(share.size() - installed.size(), installed.size(), installed) == 0)
        dirs.push_back(share + "/images");
    return dirs;
}

// One file per program, prelude and options, so that each keeps its own
// image and a rebuilt Tarn or an edited prelude replaces it in place.
std::string imageFileName(const char* prelude) {
    std::string which = executable() + '\n' + prelude + '\n' + optionsToText();
    char name[64];
    std::snprintf(name, sizeof name, "/prelude-%s%016llx.image", storage::LARGE_PROFILE ? "large-" : "",
                  static_cast<unsigned long long>(storage::imageChecksum(which.data(), which.size())));
    return name;
}

bool makeDirectories(const std::string& dir) {
    for (size_t slash = 1; slash != std::string::npos; slash = dir.find('/', slash + 1)) {
        std::string part = dir.substr(0, dir.find('/', slash + 1));
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

void beginPreludeLoad() {
    state.recording = true;
    state.goals.clear();
}

void noteLoadingGoal(const char* text) {
    if (state.recording) state.goals.push_back(text);
}

void writePreludeImage(const char* prelude) {
    state.recording = false;
    std::string key = imageKey(prelude);
    if (key.empty()) return;
    storage::beginImageSave(key);
    try {
        broadcastControl(SAVE_IMAGE);
    } catch (const storage::ImageRejected&) {
        storage::endImage();
        return;
    }
    std::string file = imageFileName(prelude);
    for (const std::string& dir : imageDirectories(prelude))
        if (makeDirectories(dir) && storage::writeImageFile(dir + file)) break;
    storage::endImage();
}

bool readPreludeImage(const char* prelude) {
    state.recording = false;
    std::string key = imageKey(prelude);
    if (key.empty()) return false;
    std::string file = imageFileName(prelude);
    bool found = false;
    for (const std::string& dir : imageDirectories(prelude))
        if ((found = storage::readImageFile(dir + file, key))) break;
    if (!found) return false;
    bool restored = true;
    try {
        broadcastControl(RESTORE_IMAGE);
        restored = storage::imageFullyRead();
    } catch (const storage::ImageRejected&) {
        restored = false;
    }
    storage::endImage();
    if (!restored) {
        // Part of the state may be the image's by now: start again from a
        // fresh interpreter, which the prelude's load then fills.
        broadcastControl(INSTALL);
        return false;
    }
    // What loading the prelude shows, and the notes it leaves.
    setCurrentFile(prelude);
    console::consolePumpMessages();
    setCursor(BUSY_CURSOR);
    console::streamPrintf(stdout, "Reading file \"%s\":\n", prelude);
    setLastEdit(prelude, 0);
    std::vector<std::string> goals = state.goals;
    for (const std::string& goal : goals) {
        setGoal(goal.c_str(), 1);
        soFar(1);
        goalDone();
    }
    setCurrentFile(nullptr);
    return true;
}

// The progress phases the prelude's load showed, so that a start from the
// image shows them too.
void imageDriver() {
    int count = static_cast<int>(state.goals.size());
    storage::imageCount("driver.goals", count, 0, 64);
    state.goals.resize(static_cast<size_t>(count));
    for (std::string& goal : state.goals) {
        int length = static_cast<int>(goal.size());
        storage::imageCount("driver.goal", length, 0, 256);
        goal.resize(static_cast<size_t>(length));
        storage::imageArea("driver.goalText", goal.data(), goal.size());
    }
}

}  // namespace driver
