// Options and toggles: one syntax for the built-in defaults, TARNFLAGS, the
// program arguments, ":set" and the settings file.  A word starts with '+'
// or '-' and carries toggle letters or one lettered setting with a value.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/console.h"
#include "driver/driver.h"
#include "driver/internal.h"
#include "input/input.h"
#include "storage/storage.h"

namespace driver {

namespace {

struct Toggle {
    char letter;
    const char* description;
    bool on;
};

// The one record of settings that this namespace reads and writes. The option syntax, the setters
// and the accessors below all work on it, so the last write wins whichever way it came.
struct State {
    // Table order is the order of display and saving.
    Toggle toggles[11] = {
        {'s', "Print no. reductions/cells after eval", false},
        {'t', "Print type after evaluation", false},
        {'f', "Terminate evaluation on first error", true},
        {'g', "Print no. cells recovered after gc", false},
        {'l', "Literate modules as default", false},
        {'e', "Warn about errors in literate modules", true},
        {'.', "Print dots to show progress", false},
        {'w', "Always show which modules are loaded", true},
        {'k', "Show kind errors in full", false},
        {'u', "Use \"show\" to display results", true},
        {'i', "Chase imports while loading modules", true},
    };
    std::string prompt;
    std::string repeat;
    std::string path;
    bool havePath = false;
    std::string editor;
    bool haveEditor = false;
    bool editorIsUsers = false;  // from -E or the options dialog rather than the default
    // The size last asked for, which can differ from storage::heapSize() once the heap exists.
    // optionsToText writes this one, optionHelp shows the actual one.
    int requestedHeap = storage::DEFAULT_HEAP_SIZE;
    // Goes from false to true in noteHeapCreated; from then on setHeapOption no longer resizes.
    bool heapExists = false;
    // It lives here because optionsToText hands out a pointer into it; the next call overwrites
    // the text.
    std::string savedText;  // result of optionsToText
};
State state;

// The pointer leads into the table itself, so setToggle can write through it. Null means no such
// letter: toggle() reads that as off, setToggle reports it.
Toggle* findToggle(char letter) {
    for (Toggle& t : state.toggles)
        if (t.letter == letter) return &t;
    return nullptr;
}

// Replaces the first empty component of the new path by the previous path.
void mergePath(const char* text) {
    // Built apart from state.path, which is still read in the loop. With the previous path "a;b",
    // "x;;y" becomes "x;a;b;y", and an empty text gives "a;b" again.
    std::string merged;
    bool replaced = false;
    const char* p = text;
    for (;;) {
        const char* end = std::strchr(p, ';');
        size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
        // Later empty components stay empty: with the previous path "a", ";x;" becomes "a;x;".
        if (length == 0 && !replaced) {
            merged += state.path;
            replaced = true;
        } else {
            merged.append(p, length);
        }
        if (!end) break;
        merged += ';';
        p = end + 1;
    }
    state.path = merged;
    state.havePath = true;
}

// "num" or "numK": digits, optionally times a thousand, at most 32767; the
// large profile takes numbers up to the largest heap, MAX_HEAP_SIZE.
int readOptionNumber(const char* text) {
    constexpr int64_t LIMIT = storage::LARGE_PROFILE ? storage::MAX_HEAP_SIZE : 32767;
    constexpr int THOUSAND = 1000;
    const char* p = text;
    // The code after each check here relies on errorMessage not returning.
    if (*p < '0' || *p > '9') errorMessage(0, "Missing integer in option setting \"%s\"", text);
    int64_t value = 0;
    while (*p >= '0' && *p <= '9') {
        int digit = *p - '0';
        // Tested before the multiplication, so value never exceeds LIMIT. With 32767, after 3276 a
        // 7 is accepted, since (32767 - 7) / 10 is 3276, but an 8 is refused, since (32767 - 8) /
        // 10 is 3275.
        if (value > (LIMIT - digit) / 10) errorMessage(0, "Option setting \"%s\" is too large", text);
        value = value * 10 + digit;
        ++p;
    }
    if (*p == 'K' || *p == 'k') {
        // 32 in the standard profile, as the system has it (32K passes 32767).
        constexpr int64_t MOST_THOUSANDS = storage::LARGE_PROFILE ? LIMIT / THOUSAND : 32;
        if (value > MOST_THOUSANDS) errorMessage(0, "Option setting \"%s\" is too large", text);
        value *= THOUSAND;
        ++p;
    }
    // One K at most, and nothing after it: "12x" and "12KK" both end here.
    if (*p != '\0') errorMessage(0, "Unwanted characters after option setting \"%s\"", text);
    return static_cast<int>(value);
}

// A size outside the allowed range is moved to the nearer bound without a word; only text that
// readOptionNumber refuses is an error.
void setHeapOption(const char* text) {
    int size = readOptionNumber(text);
    if (size < storage::MIN_HEAP_SIZE) size = storage::MIN_HEAP_SIZE;
    if (size > storage::MAX_HEAP_SIZE) size = storage::MAX_HEAP_SIZE;
    // Recorded before the test below, so a size that the existing heap cannot take is still what
    // optionsToText saves.
    state.requestedHeap = size;
    if (state.heapExists && size != storage::heapSize()) {
        console::streamPrintf(stderr, "Cannot change heap size\n");
        return;
    }
    storage::setHeapSize(size);
}

// A value printed plainly when it has only printable characters other than
// blanks and double quotes; otherwise quoted with string escapes.
std::string valueToSource(const std::string& value, bool alwaysQuote) {
    bool plain = !alwaysQuote;
    // Unsigned, so that bytes above 127 do not turn negative on their way to isPrintChar and
    // charToSource.
    for (unsigned char c : value)
        if (c == ' ' || c == '"' || !input::isPrintChar(c)) plain = false;
    if (plain) return value;
    std::string out = "\"";
    for (unsigned char c : value) out += input::charToSource(c, '"');
    return out + "\"";
}

}  // namespace

bool toggle(char letter) {
    Toggle* t = findToggle(letter);
    return t && t->on;
}

void setToggle(char letter, bool on) {
    Toggle* t = findToggle(letter);
    if (!t) errorMessage(0, "Unknown toggle `%c'", letter);
    t->on = on;
}

// Toggles, prompt and repeat string are left as they are. It belongs before any option words: they
// override it, and mergePath needs a previous path to put in place of an empty component.
void setOptionDefaults() {
    state.editor = defaultEditor();
    state.haveEditor = true;
    state.editorIsUsers = false;
    state.path = "{Tarn}/lib;{Tarn}/lib/tarn;{Tarn}/lib/ghc;{Tarn}/lib/glaExts";
    state.havePath = true;
}

// Toggle letters can share a word, but a setting letter takes all that follows it: "+sfPx;" turns
// s and f on, then puts "x;" before the previous path. The sign matters to toggles only. False
// means the word has no sign; a lone sign is accepted and changes nothing.
bool applyOptionWord(const char* word) {
    if (word[0] != '+' && word[0] != '-') return false;
    bool on = word[0] == '+';
    for (const char* p = word + 1; *p; ++p) {
        const char* rest = p + 1;
        switch (*p) {
        case 'E':
            state.editor = rest;
            // A bare E leaves no editor, and editorCommand() then answers null.
            state.haveEditor = *rest != '\0';
            state.editorIsUsers = true;
            return true;
        case 'P': mergePath(rest); return true;
        case 'h': setHeapOption(rest); return true;
        case 'p':
            // A bare p or r keeps the present string; setPromptFormat and setRepeatString do
            // accept an empty one.
            if (*rest) state.prompt = rest;
            return true;
        case 'r':
            if (*rest) state.repeat = rest;
            return true;
        default: setToggle(*p, on); break;
        }
    }
    return true;
}

// Takes the first word from the caller and draws the others from the input reader until it gives
// null. Words before a refused one have already taken effect.
void applyOptionWords(const char* first) {
    for (const char* word = first; word; word = input::readFileArgument()) {
        if (word[0] == '\0') continue;
        std::string copy = word;  // the reader's buffer is reused by the next word
        if (!applyOptionWord(copy.c_str())) errorMessage(0, "Option string must begin with `+' or `-'");
    }
}

void applyOptionString(const char* text) {
    input::openStringInput(text);
    applyOptionWords(input::readFileArgument());
}

void noteHeapCreated() { state.heapExists = true; }

void optionHelp() {
    using console::streamPrintf;
    streamPrintf(stdout, "TOGGLES: groups begin with +/- to turn options on/off resp.\n");
    for (const Toggle& t : state.toggles) streamPrintf(stdout, "%-5c%s\n", t.letter, t.description);
    streamPrintf(stdout, "\nOTHER OPTIONS: (leading + or - makes no difference)\n");
    streamPrintf(stdout, "%-5s%s\n", "hnum", "Set heap size (cannot be changed within Tarn)");
    streamPrintf(stdout, "%-5s%s\n", "pstr", "Set prompt string to str");
    streamPrintf(stdout, "%-5s%s\n", "rstr", "Set repeat last expression string to str");
    streamPrintf(stdout, "%-5s%s\n", "Pstr", "Set search path for modules to str");
    streamPrintf(stdout, "%-5s%s\n", "Estr", "Use editor setting given by str");
    streamPrintf(stdout, "\nCurrent settings: ");
    // One group for each sign, left out when it has no letters. The table's initial values print
    // as "+fewui -stgl.k", which is itself valid option syntax.
    for (bool on : {true, false}) {
        std::string letters;
        for (const Toggle& t : state.toggles)
            if (t.on == on) letters += t.letter;
        if (!letters.empty()) streamPrintf(stdout, "%c%s ", on ? '+' : '-', letters.c_str());
    }
    streamPrintf(stdout, "-h%d -p%s -r%s", storage::heapSize(), valueToSource(state.prompt, false).c_str(),
                 valueToSource(state.repeat, false).c_str());
    streamPrintf(stdout, "\nSearch path     : -P%s", state.havePath ? valueToSource(state.path, false).c_str() : "");
    streamPrintf(stdout, "\nEditor setting  : -E%s", state.haveEditor ? valueToSource(state.editor, false).c_str() : "");
    streamPrintf(stdout, "\n");
}

// Writes the settings in the syntax applyOptionWord takes, each as a word of its own. Strings are
// always quoted, so blanks in them do not split the word.
const char* optionsToText() {
    std::string& out = state.savedText;
    out.clear();
    for (const Toggle& t : state.toggles) {
        out += t.on ? '+' : '-';
        out += t.letter;
        out += ' ';
    }
    out += "-h" + std::to_string(state.requestedHeap) + " ";
    struct Setting {
        char letter;
        // A reference into state, good only because the table does not outlive this call.
        const std::string& value;
        bool set;
    };
    const Setting settings[] = {{'p', state.prompt, !state.prompt.empty()},
                                {'r', state.repeat, !state.repeat.empty()},
                                {'P', state.path, state.havePath},
                                {'E', state.editor, state.haveEditor}};
    for (const Setting& s : settings) {
        if (!s.set) continue;
        out += '-';
        out += s.letter;
        out += valueToSource(s.value, true) + " ";
    }
    return out.c_str();
}

// The pointers these accessors return belong to state's strings and hold only until that setting
// changes. Without a path the answer is "", without an editor null.
const char* promptFormat() { return state.prompt.c_str(); }
const char* repeatString() { return state.repeat.c_str(); }
const char* searchPath() { return state.havePath ? state.path.c_str() : ""; }
const char* editorCommand() { return state.haveEditor ? state.editor.c_str() : nullptr; }
bool editorIsUsers() { return state.editorIsUsers; }
int requestedHeapSize() { return state.requestedHeap; }

void setPromptFormat(const char* text) { state.prompt = text; }
void setRepeatString(const char* text) { state.repeat = text; }

// Replaces the whole path; unlike the P option, it does not fill an empty component with the
// previous path.
void setSearchPath(const char* text) {
    state.path = text;
    state.havePath = true;
}

// Only records the size, clamped to the allowed range; the heap in use is not touched.
void setRequestedHeapSize(int size) {
    state.requestedHeap = std::clamp(size, storage::MIN_HEAP_SIZE, storage::MAX_HEAP_SIZE);
}

// The options dialog gives back the setting it showed when the user left
// it alone: the default then stays the default.
void setEditorCommand(const char* text) {
    // Null counts as empty, and an empty text removes the editor.
    const std::string editor = text ? text : "";
    if (state.haveEditor && editor == state.editor) return;
    state.editor = editor;
    state.haveEditor = !state.editor.empty();
    state.editorIsUsers = true;
}

}  // namespace driver
