// The session's script list: the prelude in slot 0, then the user's scripts
// and, with import chasing, the modules they import placed before their
// importers.  Scripts are found on the search path, read in order, and
// re-read from the first one that changed.  Project files are lists of
// script names.  Also the progress line shown while a script is processed.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <deque>
#include <cstring>
#include <string>

#include "compiler/compiler.h"
#include "console/console.h"
#include "driver/driver.h"
#include "driver/internal.h"
#include "input/input.h"
#include "static/analysis.h"
#include "static/typehooks.h"
#include "storage/storage.h"

namespace driver {

namespace {

constexpr int CONSOLE_WIDTH = 80;

// What the loader notes of a file to tell whether it changed: the whole
// modification time (an edit within the second of the last read counts)
// with the size and the file's identity (an editor may write a new file
// in its place).  A file that cannot be examined has the empty stamp.
struct FileStamp {
    bool exists = false;
    bool regular = false;  // only a regular file is read as a script
    struct timespec modified = {};
    off_t size = 0;
    dev_t device = 0;
    ino_t inode = 0;
};

bool sameStamp(const FileStamp& a, const FileStamp& b) {
    return a.exists == b.exists && a.regular == b.regular && a.modified.tv_sec == b.modified.tv_sec &&
           a.modified.tv_nsec == b.modified.tv_nsec && a.size == b.size && a.device == b.device &&
           a.inode == b.inode;
}

FileStamp stampOf(const std::string& name) {
    FileStamp stamp;
    struct stat st;
    if (stat(name.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.regular = S_ISREG(st.st_mode);
    stamp.modified = st.st_mtim;
    stamp.size = st.st_size;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    return stamp;
}

struct ScriptEntry {
    std::string name;  // full file name
    FileStamp stamp;   // the file as it was when the script was read
    bool postponed = false;
    bool chased = false;  // queued by import chasing, not named by the user
};

// The list starts with this many entries and doubles as it fills, up to
// SCRIPT_CAPACITY; a deque, so that growing moves no entry that a script
// being read refers to.
constexpr int SCRIPT_LIST_START = 64;

struct State {
    std::deque<ScriptEntry> scripts = std::deque<ScriptEntry>(SCRIPT_LIST_START);
    int namesUsed = 1;    // slot 0 is the prelude's
    int scriptsRead = 0;  // leading entries read successfully
    std::string project;
    bool haveProject = false;
    bool projectLoaded = false;
    bool importsChased = false;  // reading the current script queued imports
    // Progress line.
    bool progressActive = false;
    long goal = 1;
    int printed = 0;      // characters of the progress line on the screen
    int width = CONSOLE_WIDTH - 1;
};
State state;

bool isReadableFile(const std::string& name) {
    struct stat st;
    return stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(name.c_str(), R_OK) == 0;
}

bool isDirectory(const std::string& name) {
    struct stat st;
    return stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Absolute form of a name, relative names against the current directory.
std::string absoluteName(const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return name;
    std::string dir = cwd;
    std::string rest = name;
    while (rest.compare(0, 2, "./") == 0) rest.erase(0, 2);
    return dir == "/" ? "/" + rest : dir + "/" + rest;
}

bool tryCandidate(const std::string& candidate, std::string& winner) {
    static const char* const suffixes[] = {"", ".hs", ".lhs"};
    for (const char* suffix : suffixes) {
        std::string file = candidate + suffix;
        if (isReadableFile(file)) {
            winner = absoluteName(file);
            return true;
        }
    }
    return false;
}

std::string findPathnameOrSelf(const char* along, const char* name) {
    char found[PATH_MAX];
    if (resolveScriptPath(along, name, found)) return found;
    return absoluteName(withSlashes(name));
}

void dropTablesTo(int mark) {
    if (mark >= 0) storage::rollBackScripts(mark);
}

// Reads one script: 1 when it was read, 0 when its imports were queued
// before it and it must be read again after them.  A directory, a device
// or a pipe is not a script, and reading one would find nothing (or wait
// for ever), so only a regular file is opened.
int readScript(const char* name, FileStamp stamp) {
    setCurrentFile(name);
    console::consolePumpMessages();
    setCursor(BUSY_CURSOR);
    console::streamPrintf(stdout, "Reading file \"%s\":\n", name);
    setLastEdit(name, 0);
    if (!stamp.regular) errorMessage(0, "Unable to open file \"%s\"", name);
    long size = static_cast<long>(stamp.size);
    state.importsChased = false;
    input::parseScript(name, size);
    if (state.importsChased) return 0;
    analysis::checkDefinitions();
    if (analysis::typeHooks().typeCheckScript) {
        analysis::typeHooks().typeCheckScript();
        compiler::compileScript();
    }
    setCurrentFile(nullptr);
    return 1;
}

// The entry after the last one in use, for a new script name.
ScriptEntry& newScriptEntry() {
    if (state.namesUsed >= SCRIPT_CAPACITY)
        errorMessage(0, "Too many module files (maximum of %d allowed)", SCRIPT_CAPACITY);
    if (state.namesUsed == static_cast<int>(state.scripts.size())) state.scripts.resize(2 * state.scripts.size());
    return state.scripts[state.namesUsed++];
}

// An import that could not be read is forgotten before the next attempt.
// Its importer still waits after it and looks for the module afresh, so a
// file created or put back since, perhaps under another of the names tried
// (B.hs where B was looked for), is found.
void forgetUnreadableImports() {
    int kept = state.scriptsRead;
    for (int i = state.scriptsRead; i < state.namesUsed; ++i) {
        if (state.scripts[i].chased && !stampOf(state.scripts[i].name).regular) continue;
        if (kept != i) state.scripts[kept] = state.scripts[i];
        ++kept;
    }
    for (int i = kept; i < state.namesUsed; ++i) state.scripts[i] = ScriptEntry{};
    state.namesUsed = kept;
}

}  // namespace

std::string withSlashes(const char* name) {
    std::string s = name;
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

void initScripts() {
    for (ScriptEntry& e : state.scripts) e = ScriptEntry{};
    state.namesUsed = 1;
    state.scriptsRead = 0;
    setLastEdit(nullptr, 0);
    setCurrentFile(nullptr);
}

int scriptsRead() { return state.scriptsRead; }
const char* scriptFileName(int i) { return state.scripts[i].name.c_str(); }
const char* scriptFile(int i) { return i >= 0 && i < state.scriptsRead ? state.scripts[i].name.c_str() : nullptr; }
int namesUsed() { return state.namesUsed; }
bool projectLoaded() { return state.projectLoaded; }

const char* tarnHome() {
    static std::string home;
    if (!home.empty()) return home.c_str();
    if (const char* env = std::getenv("TARNHOME"); env && *env) {
        home = env;
        return home.c_str();
    }
    // Installed, the program is PREFIX/bin/NAME and the scripts are in
    // PREFIX/share/tarn/lib, wherever the prefix was installed or moved to
    // (also inside a build tree).  Running from the build tree, the scripts
    // are in the sources.  The prefix chosen when the program was
    // configured is the last resort.
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = '\0';
        std::string path = exe;
        std::string bin = path.substr(0, path.rfind('/'));
        std::string installed = bin.substr(0, bin.rfind('/')) + "/share/tarn";
        struct stat info;
        if (bin.size() > 4 && bin.compare(bin.size() - 4, 4, "/bin") == 0 &&
            ::stat((installed + "/lib/Prelude.hs").c_str(), &info) == 0) {
            home = installed;
            return home.c_str();
        }
        std::string buildRoot = TARN_BUILD_ROOT;
        if (path.compare(0, buildRoot.size() + 1, buildRoot + "/") == 0) {
            home = TARN_SOURCE_HOME;
            return home.c_str();
        }
    }
    home = TARN_INSTALL_HOME;
    return home.c_str();
}

// The directory of `along`, each search-path component ("{Tarn}" replaced
// by the home directory), then the name itself; each with "", ".hs" and
// ".lhs" appended.
bool resolveScriptPath(const char* along, const char* nameText, char* result) {
    std::string name = withSlashes(nameText);
    std::string winner;
    bool found = false;
    if (along) {
        std::string base = withSlashes(along);
        size_t slash = base.rfind('/');
        std::string dir = slash == std::string::npos ? "" : base.substr(0, slash + 1);
        found = tryCandidate(dir + name, winner);
    } else {
        found = tryCandidate(name, winner);
    }
    const std::string path = withSlashes(searchPath());
    for (size_t start = 0; !found && start <= path.size();) {
        size_t end = path.find(';', start);
        if (end == std::string::npos) end = path.size();
        std::string component = path.substr(start, end - start);
        if (!component.empty()) {
            if (component.compare(0, 6, "{Tarn}") == 0) component = tarnHome() + component.substr(6);
            found = tryCandidate(component + "/" + name, winner);
        }
        start = end + 1;
    }
    if (!found) found = tryCandidate(name, winner);
    if (!found) return false;
    std::snprintf(result, PATH_MAX, "%s", winner.c_str());
    return true;
}

void setPreludeFile(const char* fullName) { state.scripts[0].name = fullName; }

void addScriptFile(const char* name, bool search) {
    ScriptEntry& e = newScriptEntry();
    e = ScriptEntry{};
    e.name = search ? findPathnameOrSelf(nullptr, name) : std::string(name);
}

void dropScriptNamesFrom(int n) {
    for (int i = n; i < state.namesUsed; ++i) state.scripts[i] = ScriptEntry{};
    dropTablesTo(n - 1);
    state.namesUsed = n;
    if (state.scriptsRead > n) state.scriptsRead = n;
}

void readScriptFiles(int n) {
    setCursor(BUSY_CURSOR);
    for (int i = n; i < state.scriptsRead; ++i) {
        if (!sameStamp(stampOf(state.scripts[i].name), state.scripts[i].stamp)) {
            dropTablesTo(i - 1);
            state.scriptsRead = i;
            break;
        }
    }
    for (size_t i = state.scriptsRead; i < state.scripts.size(); ++i) state.scripts[i].postponed = false;
    forgetUnreadableImports();
    while (state.scriptsRead < state.namesUsed) {
        int i = state.scriptsRead;
        ScriptEntry& e = state.scripts[i];
        e.stamp = stampOf(e.name);
        if (i > 0) storage::addScriptMark(e.name.c_str());
        if (i == 0 && e.stamp.regular && readPreludeImage(e.name.c_str())) {
            state.scriptsRead = 1;
            continue;
        }
        if (i == 0) beginPreludeLoad();
        if (readScript(e.name.c_str(), e.stamp)) {
            state.scriptsRead = i + 1;
            if (i == 0) writePreludeImage(e.name.c_str());
        } else {
            dropTablesTo(i - 1);
        }
    }
    if (toggle('w')) showSession();
    if (state.scriptsRead <= 1) setLastEdit(nullptr, 0);
    setCursor(ARROW_CURSOR);
}

bool chaseImports(storage::Cell imports) {
    using namespace storage;
    if (!toggle('i')) return false;
    int c = state.scriptsRead;
    std::string base = state.scripts[c].name;
    bool chased = false;
    for (Cell xs = imports; xs != NIL; xs = snd(xs)) {
        std::string f = findPathnameOrSelf(base.c_str(), textString(textOf(fst(xs))));
        int j = 0;
        while (j < state.namesUsed && state.scripts[j].name != f) ++j;
        if (j < c) continue;
        state.scripts[c].postponed = true;
        state.importsChased = chased = true;
        if (j == state.namesUsed) {
            newScriptEntry() = ScriptEntry{f, FileStamp{}, false, true};
            j = state.namesUsed - 1;
        } else if (state.scripts[j].postponed) {
            errorMessage(0, "Recursive import dependency between \"%s\" and \"%s\"", state.scripts[c].name.c_str(),
                         f.c_str());
        }
        ScriptEntry moved = state.scripts[j];
        for (int m = j; m > state.scriptsRead; --m) state.scripts[m] = state.scripts[m - 1];
        state.scripts[state.scriptsRead] = moved;
        ++c;
    }
    return chased;
}

// ---------------------------------------------------------------- commands

void loadCommand() {
    forgetProject();
    dropScriptNamesFrom(1);
    while (const char* name = input::readFileArgument()) addScriptFile(name, true);
    readScriptFiles(1);
}

void alsoCommand() {
    forgetProject();
    dropScriptNamesFrom(state.scriptsRead);
    while (const char* name = input::readFileArgument()) addScriptFile(name, true);
    readScriptFiles(1);
}

void loadProject(const char* name) {
    std::string projectName = name;  // the caller's text may live in the reader's buffer
    forgetProject();
    state.project = projectName;
    state.haveProject = true;
    // A directory opens as a stream with nothing in it: say it cannot be
    // read rather than that the project is empty.
    if (isDirectory(projectName))
        errorMessage(0, "Unable to open project file \"%s\"", projectName.c_str());
    input::openProjectInput(projectName.c_str());
    setCurrentFile(projectName.c_str());
    dropScriptNamesFrom(1);
    while (const char* script = input::readFileArgument()) addScriptFile(script, true);
    if (state.namesUsed <= 1) errorMessage(0, "Empty project file");
    setCurrentFile(nullptr);
    state.projectLoaded = true;
}

void projectCommand() {
    const char* first = input::readFileArgument();
    if (first) {
        std::string name = first;
        if (input::readFileArgument()) errorMessage(0, "Too many project files");
        loadProject(name.c_str());
    } else if (state.projectLoaded) {
        std::string name = state.project;
        loadProject(name.c_str());
    } else {
        errorMessage(0, "No project filename specified");
    }
    readScriptFiles(1);
}

void forgetProject() {
    state.project.clear();
    state.haveProject = false;
    state.projectLoaded = false;
    setLastEdit(nullptr, 0);
}

void showSession() {
    console::streamPrintf(stdout, "\nTarn session for:");
    if (state.projectLoaded) console::streamPrintf(stdout, " (project: %s)", state.project.c_str());
    for (int i = 0; i < state.scriptsRead; ++i) console::streamPrintf(stdout, "\n%s", state.scripts[i].name.c_str());
    console::streamPrintf(stdout, "\n");
}

// ---------------------------------------------------------------- progress

void setGoal(const char* text, long total) {
    noteLoadingGoal(text);
    state.goal = total == 0 ? 1 : total;
    state.progressActive = true;
    state.printed = 0;
    if (toggle('.')) {
        console::streamPrintf(stdout, "%s", text);
        state.printed = static_cast<int>(std::strlen(text));
    } else {
        for (const char* p = text; *p; ++p) {
            console::streamPutChar(*p, stdout);
            ++state.printed;
        }
    }
    console::streamFlush(stdout);
}

// Called once per binding of the long phases, so it is where they let the
// pump run.
void soFar(long n) {
    console::consolePumpMessages();
    if (!state.progressActive || !toggle('.')) return;
    long target = n * state.width / state.goal;
    if (target > state.width) target = state.width;
    while (state.printed < target) {
        console::streamPutChar('.', stdout);
        ++state.printed;
    }
    console::streamFlush(stdout);
}

void goalDone() {
    if (!state.progressActive) return;
    if (toggle('.')) {
        while (state.printed < state.width) {
            console::streamPutChar('.', stdout);
            ++state.printed;
        }
        console::streamPutChar('\n', stdout);
    } else {
        for (int i = 0; i < state.printed; ++i) console::streamPrintf(stdout, "\b \b");
    }
    state.progressActive = false;
    console::streamFlush(stdout);
}

void endProgressLine() {
    if (!state.progressActive) return;
    console::streamPutChar('\n', stdout);
    state.progressActive = false;
}

}  // namespace driver
