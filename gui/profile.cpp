// The INI reader and writer of profile.h.  A file is held as its lines,
// each exactly as it was read (a "\r" before the "\n" included), so that
// writing it again changes only the lines of the keys that were set.
#include "gui/profile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace gui {

namespace {

// Reads and changes INI settings through a cache of whole files, kept as lines in the shared
// state. A lookup reads the file again unless its cached copy has unsaved changes;
// writeProfileString alters just the cached lines and marks the copy dirty. Nothing reaches the
// disk until writeProfileString is called with three null pointers, which saves the dirty files.
// The last failure is kept for profileError.
struct Profile {
    std::vector<std::string> lines;
    // Stays true for an empty file. When false, writeFile leaves the last line without its "\n",
    // as it was read.
    bool finalNewline = true;  // the last line ended with "\n"
    // Set with no lines loaded, so lookups find nothing, and flushProfiles refuses to write the
    // file.
    bool tooLarge = false;
    bool dirty = false;        // the cache holds writes the file does not
};

// The cache is keyed by the path as given, so two spellings of one path are separate copies. Map
// entries do not move, so a Profile reference survives the adding of other files.
struct State {
    std::map<std::string, Profile> cache;
    std::string error;
};
State state;

// Counting '\r' as blank keeps it out of names and values in files with "\r\n" line ends.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string trimmed(const std::string& s, size_t from = 0, size_t to = std::string::npos) {
    if (to == std::string::npos || to > s.size()) to = s.size();
    while (from < to && isBlank(s[from])) ++from;
    while (to > from && isBlank(s[to - 1])) --to;
    return s.substr(from, to - from);
}

bool sameName(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// "[name]": the name; false for any other line.
bool sectionOf(const std::string& line, std::string* name) {
    // Blanks around the name and text after the bracket are ignored: " [ Font ] x" gives "Font".
    const std::string t = trimmed(line);
    if (t.empty() || t[0] != '[') return false;
    const size_t close = t.find(']');
    if (close == std::string::npos) return false;
    *name = trimmed(t, 1, close);
    return true;
}

// "key=value": the key and where the value starts; false for any other line.
bool keyOf(const std::string& line, std::string* key, size_t* valueStart) {
    // The first '=' divides the line, so "a=b=c" has the value "b=c". A line with nothing before
    // the '=' is no key.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    *key = trimmed(line, 0, eq);
    *valueStart = eq + 1;
    return !key->empty();
}

// A missing file gives an empty profile, just like an empty one, so a first write can create it.
Profile readProfile(const std::string& file) {
    Profile p;
    struct stat st;
    if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return p;
    if (st.st_size > PROFILE_SIZE_LIMIT) {
        p.tooLarge = true;
        return p;
    }
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return p;
    std::string text;
    char chunk[4096];
    size_t n;
    // The size is checked again here because the file may change after stat; reading stops soon
    // after the limit is passed.
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && text.size() <= static_cast<size_t>(PROFILE_SIZE_LIMIT))
        text.append(chunk, n);
    std::fclose(f);
    if (text.size() > static_cast<size_t>(PROFILE_SIZE_LIMIT)) {  // it grew while it was read
        p.tooLarge = true;
        return p;
    }
    size_t start = 0;
    while (start < text.size()) {
        const size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            p.lines.push_back(text.substr(start));
            p.finalNewline = false;
            break;
        }
        p.lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return p;
}

// The cached file, read again unless the cache holds writes.
Profile& profileOf(const std::string& file) {
    Profile& p = state.cache[file];
    // Reading again picks up changes made by others. A dirty copy must be kept, or its unsaved
    // writes would be lost.
    if (!p.dirty) p = readProfile(file);
    return p;
}

// Index of the section's header line, or -1.
int findSection(const Profile& p, const char* section) {
    std::string name;
    // The first section of that name wins; findKey likewise takes the first matching key.
    for (size_t i = 0; i < p.lines.size(); ++i)
        if (sectionOf(p.lines[i], &name) && sameName(name, section)) return static_cast<int>(i);
    return -1;
}

// The line after the section's last line.
int sectionEnd(const Profile& p, int header) {
    std::string name;
    size_t i = static_cast<size_t>(header) + 1;
    while (i < p.lines.size() && !sectionOf(p.lines[i], &name)) ++i;
    return static_cast<int>(i);
}

// valueStart is overwritten by each key line that is looked at, so it has meaning only when the
// result is not -1.
int findKey(const Profile& p, int header, const char* key, size_t* valueStart) {
    const int end = sectionEnd(p, header);
    std::string k;
    for (int i = header + 1; i < end; ++i)
        if (keyOf(p.lines[static_cast<size_t>(i)], &k, valueStart) && sameName(k, key)) return i;
    return -1;
}

bool makeDirectories(const std::string& file) {
    // The search starts at 1 to pass over a leading '/'. The part after the last slash is the file
    // name and is not created.
    for (size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1)) {
        const std::string dir = file.substr(0, slash);
        if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool fail(const std::string& why) {
    state.error = why;
    return false;
}

// Written beside the file and then put in its place, so that a failure
// half-way leaves the old file whole.
bool writeFile(const std::string& file, const Profile& p) {
    if (!makeDirectories(file)) return fail(std::strerror(errno));
    const std::string temporary = file + ".new";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return fail(std::strerror(errno));
    bool ok = true;
    for (size_t i = 0; i < p.lines.size(); ++i) {
        ok = ok && std::fwrite(p.lines[i].data(), 1, p.lines[i].size(), f) == p.lines[i].size();
        if (i + 1 < p.lines.size() || p.finalNewline) ok = ok && std::fputc('\n', f) != EOF;
    }
    // fclose comes first so that it runs even after a failed write; it can also report a failure
    // to write out buffered data.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), file.c_str()) != 0) {
        // The message is taken before remove, which may change errno.
        const std::string why = std::strerror(errno);
        std::remove(temporary.c_str());
        return fail(why);
    }
    return true;
}

// One failure does not stop the other files. A file that could not be saved stays dirty and is
// tried again at the next flush.
bool flushProfiles() {
    bool ok = true;
    for (auto& [file, p] : state.cache) {
        if (!p.dirty) continue;
        if (p.tooLarge) {
            ok = fail("it is too large to be a settings file, so it is left as it is");
        } else if (writeFile(file, p)) {
            p.dirty = false;
        } else {
            ok = false;
        }
    }
    return ok;
}

}  // namespace

int getProfileString(const char* section, const char* key, const char* fallback, char* buffer, int size,
                     const std::string& file) {
    if (!buffer || size <= 0) return 0;
    std::string value = fallback ? fallback : "";
    const Profile& p = profileOf(file);
    const int header = findSection(p, section);
    size_t valueStart = 0;
    const int line = header < 0 ? -1 : findKey(p, header, key, &valueStart);
    if (line >= 0) value = trimmed(p.lines[static_cast<size_t>(line)], valueStart);
    // The text is cut to size - 1 characters to leave room for the string end, and the length
    // returned is that of the cut text.
    const size_t n = std::min(value.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

int getProfileInt(const char* section, const char* key, int fallback, const std::string& file) {
    char text[32];
    if (getProfileString(section, key, "", text, sizeof text, file) == 0) return fallback;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // Values are held to the signed 16-bit range: "40000" gives the fallback. Text after the
    // digits is ignored, so "12px" gives 12.
    if (end == text || errno == ERANGE || value < -32768 || value > 32767) return fallback;
    return static_cast<int>(value);
}

bool writeProfileString(const char* section, const char* key, const char* value, const std::string& file) {
    if (!section && !key && !value) return flushProfiles();
    if (!section || !key) return false;
    Profile& p = profileOf(file);
    // Must follow profileOf, which would skip reading a file already marked dirty.
    p.dirty = true;
    int header = findSection(p, section);
    size_t valueStart = 0;
    const int line = header < 0 ? -1 : findKey(p, header, key, &valueStart);
    if (!value) {
        if (line >= 0) p.lines.erase(p.lines.begin() + line);
        return true;
    }
    const std::string entry = std::string(key) + "=" + value;
    if (line >= 0) {
        p.lines[static_cast<size_t>(line)] = entry;
        return true;
    }
    if (header < 0) {
        // Puts a blank line between the new section and the text before it, unless there is one
        // already.
        if (!p.lines.empty() && !trimmed(p.lines.back()).empty()) p.lines.emplace_back();
        p.lines.push_back(std::string("[") + section + "]");
        p.lines.push_back(entry);
        p.finalNewline = true;
        return true;
    }
    // After the section's last line that is not blank.
    int at = sectionEnd(p, header);
    while (at > header + 1 && trimmed(p.lines[static_cast<size_t>(at - 1)]).empty()) --at;
    p.lines.insert(p.lines.begin() + at, entry);
    if (static_cast<size_t>(at) + 1 == p.lines.size()) p.finalNewline = true;
    return true;
}

// The pointer is good until the next failure replaces the text; a successful save does not clear
// it.
const char* profileError() { return state.error.c_str(); }

}  // namespace gui
