// Tab completion at the prompt.  While the command loop reads a command
// line, the terminal's line editor may ask which words could complete the
// one before the cursor: the colon commands in a command word, file names
// after the commands that take files, module names after ":module", the
// names a module exports after its qualifier and a dot, and otherwise the
// names, type constructors, classes and module qualifiers that the
// evaluation module has in scope.  The tables are only read, so asking
// leaves no trace in them; lines that programs read complete nothing.
#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <string>

#include "console/console.h"
#include "driver/driver.h"
#include "driver/internal.h"
#include "input/input.h"
#include "storage/storage.h"

namespace driver {

using namespace storage;

namespace {

constexpr char COMMAND_START = ':';
constexpr char SHELL_ESCAPE = '!';

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '\''; }

// Names the user can type: identifiers, never generated ones, nor those
// beginning with '_' (which no listing shows either); operators are left
// out, since there is no word to complete for them.
void offerText(Text t) {
    if (isGeneratedText(t)) return;
    const char* s = textString(t);
    if (std::isalpha(static_cast<unsigned char>(s[0]))) console::offerCompletion(s);
}

void offerObject(Cell object) {
    if (isName(object))
        offerText(name(object).text);
    else if (isTycon(object))
        offerText(tycon(object).text);
    else if (isClass(object))
        offerText(cclass(object).text);
}

void offerList(Cell objects) {
    for (; isPair(objects); objects = snd(objects)) offerObject(fst(objects));
}

// Everything module m has in scope, unqualified, and its qualifiers.
void offerScope(Module m) {
    const ModuleRecord& r = module(m);
    offerList(r.names);
    offerList(r.tycons);
    offerList(r.classes);
    for (Cell qs = r.qualImports; isPair(qs); qs = snd(qs)) offerText(textOf(fst(fst(qs))));
}

// What module m exports: plain names, and type constructors and classes
// with the constructors, selectors or members that come along with them.
void offerExports(Module m) {
    for (Cell es = module(m).exports; isPair(es); es = snd(es)) {
        Cell e = fst(es);
        if (!isPair(e)) {
            offerObject(e);
            continue;
        }
        Cell owner = fst(e);
        Cell items = snd(e);
        offerObject(owner);
        if (items == ALL_ITEMS) {
            if (isTycon(owner) && (tycon(owner).what == DATA_TYPE || tycon(owner).what == NEW_TYPE))
                items = tycon(owner).defn;
            else if (isClass(owner))
                items = cclass(owner).members;
            else
                items = NIL;
        }
        offerList(items);
    }
}

// The module that qualifier stands for in module m, or NIL.
Module qualifiedModule(Module m, const std::string& qualifier) {
    for (Cell qs = module(m).qualImports; isPair(qs); qs = snd(qs))
        if (qualifier == textString(textOf(fst(fst(qs))))) return snd(fst(qs));
    return NIL;
}

// The identifier before the cursor, or after "M." the name M exports.
int completeName(const char* line, int cursor) {
    if (moduleHwm() == MODULE_BASE) return -1;
    int start = cursor;
    while (start > 0 && isIdentChar(line[start - 1])) --start;
    // A number, or a character literal.
    if (start < cursor && !std::isalpha(static_cast<unsigned char>(line[start])) && line[start] != '_') return -1;
    Module m = currentEvaluationModule();
    if (start > 0 && line[start - 1] == '.') {
        int q = start - 1;
        while (q > 0 && isIdentChar(line[q - 1])) --q;
        if (q < start - 1 && std::isupper(static_cast<unsigned char>(line[q]))) {
            Module exporter = qualifiedModule(m, std::string(line + q, line + start - 1));
            if (exporter == NIL) return -1;
            offerExports(exporter);
            return start;
        }
    }
    offerScope(m);
    return start;
}

int completeModuleName(const char* line, int cursor) {
    int start = cursor;
    while (start > 0 && isIdentChar(line[start - 1])) --start;
    for (Module m = MODULE_BASE; m < moduleHwm(); ++m) offerText(module(m).text);
    return start;
}

// Directories get a '/' so that the next Tab goes on inside them.
bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The file name being typed in the arguments that begin at `from`.
// Arguments are separated by blanks; one that begins with a double quote
// may hold blanks up to its closing quote.  Names that the argument reader
// would read differently (with a quote or a backslash in them, or outside
// quotes a blank) are not offered.
int completeFileName(const char* line, int from, int cursor, bool directoriesOnly) {
    int arg = cursor;
    bool quoted = false;
    for (int i = from; i < cursor; ++i) {
        if (quoted) {
            if (line[i] == '"') quoted = false;
        } else if (isBlank(line[i])) {
            arg = cursor;
        } else {
            if (arg == cursor) arg = i;
            if (line[i] == '"') quoted = true;
        }
    }
    if (arg < cursor && line[arg] == '"') ++arg;
    std::string typed(line + arg, line + cursor);
    if (typed.find_first_of("\"\\") != std::string::npos) return -1;
    size_t slash = typed.rfind('/');
    std::string directory = slash == std::string::npos ? "" : typed.substr(0, slash + 1);
    std::string stem = slash == std::string::npos ? typed : typed.substr(slash + 1);
    DIR* d = opendir(directory.empty() ? "." : directory.c_str());
    if (!d) return -1;
    while (const dirent* e = readdir(d)) {
        std::string entry = e->d_name;
        if (entry == "." || entry == ".." || entry.compare(0, stem.size(), stem) != 0) continue;
        if (entry[0] == '.' && (stem.empty() || stem[0] != '.')) continue;
        if (entry.find_first_of(quoted ? "\"\\" : "\"\\ \t") != std::string::npos) continue;
        bool dir = isDirectory(directory + entry);
        if (directoriesOnly && !dir) continue;
        console::offerCompletion((dir ? entry + "/" : entry).c_str());
    }
    closedir(d);
    return arg + static_cast<int>(directory.size());
}

// The completion hook: what stands before the cursor decides what to offer.
int completeAtPrompt(const char* line, int cursor) {
    int i = 0;
    while (isBlank(line[i])) ++i;
    if (cursor < i || line[i] == SHELL_ESCAPE || (line[i] == COMMAND_START && line[i + 1] == SHELL_ESCAPE)) return -1;
    if (line[i] != COMMAND_START) return completeName(line, cursor);
    int end = i;
    while (line[end] && !isBlank(line[end])) ++end;
    if (cursor <= end) {
        for (const CommandEntry* e = commandTable; e->text; ++e)
            if (e->text[0] != '\0' && e->code != SYSTEM) console::offerCompletion(e->text);
        return i;
    }
    const std::string word(line + i, line + end);
    switch (input::matchCommand(commandTable, word.c_str(), COMMAND_START)) {
    case LOAD:
    case ALSO:
    case EDIT:
    case PROJECT: return completeFileName(line, end, cursor, false);
    case CHGDIR: return completeFileName(line, end, cursor, true);
    case SETMODULE: return completeModuleName(line, cursor);
    case TYPEOF:
    case NAMES:
    case INFO:
    case FIND: return completeName(line, cursor);
    default: return -1;
    }
}

}  // namespace

int readCommandAtPrompt() {
    struct Completing {
        Completing() { console::setCompleter(completeAtPrompt); }
        ~Completing() { console::setCompleter(nullptr); }
        Completing(const Completing&) = delete;
        Completing& operator=(const Completing&) = delete;
    } completing;
    return input::readCommandWord(commandTable, COMMAND_START, SHELL_ESCAPE);
}

}  // namespace driver
