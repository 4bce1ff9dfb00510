// The text store: interned strings packed upward from offset 0,
// the saved copy of the last expression's strings packed downward from the
// end, generated variable and dictionary names, the fixity table, and the
// wildcard matcher used by name listings.
#include <cstdio>
#include <cstring>
#include <string>

#include "driver/driver.h"
#include "storage/internal.h"

namespace storage {

using detail::NO_TEXT;
using detail::state;
using detail::TEXT_HASH_SIZE;
using detail::TextState;

namespace {

TextState& texts() { return state().texts; }
char* storeAt(int offset) { return texts().store.get() + offset; }

// h = 8 * first byte, then h += k * byte for every byte with k = 3, 4, ...,
// in signed 16-bit arithmetic over signed bytes; |h| mod 512.  That sum
// stays small for identifiers, so the large profile's table of many more
// chains is indexed by FNV-1a instead.
int textHash(const char* s) {
    if constexpr (LARGE_PROFILE) {
        uint32_t h = 2166136261u;
        for (const char* p = s; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
        return static_cast<int>(h % TEXT_HASH_SIZE);
    }
    int16_t h = static_cast<int16_t>(8 * static_cast<signed char>(s[0]));
    int16_t k = 3;
    for (const char* p = s; *p; ++p, ++k)
        h = static_cast<int16_t>(h + k * static_cast<signed char>(*p));
    if (h < 0) h = static_cast<int16_t>(-h);
    return h % TEXT_HASH_SIZE;  // -32768 stays negative but is 0 mod 512
}

// The first string at or after `from` in the interned region equal to s.
// Equal strings have equal hashes, so only the chain of from's hash is
// compared; the chain runs in store order and stops at the region's end.
Text findFrom(int from, const char* s) {
    const TextState& store = texts();
    for (int offset = from; offset != NO_TEXT && offset < store.used; offset = store.sameHash[offset])
        if (std::strcmp(storeAt(offset), s) == 0) return static_cast<Text>(offset);
    return NO_TEXT;
}

void exhausted() { driver::errorMessage(0, "Character string storage space exhausted"); }

// Copy of a syntax tree for the saved expression (toSaved) or back into the
// interned region (!toSaved).  Identifier and string Texts are moved to the
// other region; other data-tagged pairs keep their snd; everything else is
// copied field by field.  The copied left half waits in a root while the
// right half is copied, so the copy is safe with the stack scan off; the
// tree being copied is held by the caller.
Cell copyExpr(Cell e, bool toSaved) {
    if (!isPair(e)) return e;
    Cell tag = fst(e);
    if (isTag(tag) && tag < FIRST_TRACED_TAG) {
        Text t = snd(e);
        if (tag >= VAR_NAME && tag <= STRING_LIT) t = toSaved ? saveText(t) : internText(textString(t));
        return makePair(tag, t);
    }
    int slot = detail::pushRoot(copyExpr(tag, toSaved));
    Cell right = copyExpr(snd(e), toSaved);
    Cell left = stackAt(slot);
    detail::popRoot(slot);
    return makePair(left, right);
}

// Symbol characters, the same class as the lexer's.
constexpr const char* SYMBOL_CHARS = ":!#$%&*+./<=>?@\\^|-~";

bool matchSet(const char*& p, unsigned char ch);

// The wildcard matcher; p and s walk the pattern and the string.
bool match(const char* p, const char* s) {
    for (;;) {
        switch (*p) {
        case '\0':
            return *s == '\0';
        case '*':
            for (;; ++s) {
                if (match(p + 1, s)) return true;
                if (*s == '\0') return false;
            }
        case '?':
            if (*s == '\0') return false;
            ++p;
            ++s;
            break;
        case '[':
            if (!matchSet(p, static_cast<unsigned char>(*s)) || *s == '\0') return false;
            ++s;
            break;
        case '\\':
            if (p[1] == '\0') driver::errorMessage(0, "%s in pattern", "extra trailing `\\'");
            if (p[1] != *s) return false;
            p += 2;
            ++s;
            break;
        default:
            if (*p != *s) return false;
            ++p;
            ++s;
            break;
        }
    }
}

// '[' set ']': characters and ranges x-y.  The whole set is read (and a
// missing ']' reported) before the answer; p is left after the ']'.
bool matchSet(const char*& p, unsigned char ch) {
    bool found = false;
    const char* q = p + 1;
    while (*q != '\0' && *q != ']') {
        unsigned char first = static_cast<unsigned char>(q[0]);
        if (q[1] == '-' && q[2] != ']' && q[2] != '\0') {
            unsigned char last = static_cast<unsigned char>(q[2]);
            if (first <= ch && ch <= last) found = true;
            q += 3;
        } else {
            if (first == ch) found = true;
            q += 1;
        }
    }
    if (*q != ']') driver::errorMessage(0, "%s in pattern", "missing `]'");
    p = q + 1;
    return found;
}

}  // namespace

// internText: the hash entry names the first string with that hash; on a
// miss there the store is scanned onward from it (strings interned later
// with a colliding hash lie after it).
Text internText(const char* s) {
    TextState& store = texts();
    int h = textHash(s);
    Text first = store.hash[h];
    if (first != NO_TEXT) {
        Text found = findFrom(first, s);
        if (found != NO_TEXT) return found;
    }
    int length = static_cast<int>(std::strlen(s));
    if (length + store.used + 1 > store.saveFloor) exhausted();
    Text t = static_cast<Text>(store.used);
    std::memcpy(storeAt(store.used), s, length + 1);
    store.used += length + 1;
    store.sameHash[t] = NO_TEXT;
    if (first == NO_TEXT)
        store.hash[h] = t;
    else
        store.sameHash[store.lastOfHash[h]] = t;
    store.lastOfHash[h] = t;
    return t;
}

Text detail::lookupText(const char* s) {
    Text first = texts().hash[textHash(s)];
    return first == NO_TEXT ? NO_TEXT : findFrom(first, s);
}

const char* textString(Text t) {
    static char generated[16];
    if (t >= FIRST_GENERATED_VAR) {
        std::snprintf(generated, sizeof generated, "v%d", t - FIRST_GENERATED_VAR);
        return generated;
    }
    if (t < 0) {
        std::snprintf(generated, sizeof generated, "d%d", -t);
        return generated;
    }
    return storeAt(t);
}

Text newVarText() { return texts().nextVar++; }
Text newDictText() { return texts().nextDict--; }

Text saveText(Text t) {
    TextState& store = texts();
    const char* s = textString(t);
    int length = static_cast<int>(std::strlen(s));
    if (length + store.used + 1 > store.saveFloor) exhausted();
    store.saveFloor -= length + 1;
    std::memmove(storeAt(store.saveFloor), s, length + 1);
    return static_cast<Text>(store.saveFloor);
}

void saveLastExpr(Cell e) {
    TextState& store = texts();
    store.savedExpr = NIL;
    store.saveFloor = TEXT_STORE_SIZE;
    Cell copy = copyExpr(e, true);
    texts().savedExpr = copy;
}

Cell restoreLastExpr() {
    Cell saved = texts().savedExpr;
    if (saved == NIL) return NIL;
    return copyExpr(saved, false);
}

// ---------------------------------------------------------------- identifiers

const char* identToStr(Cell c) {
    static std::string joined;
    if (!isPair(c)) driver::internalError("identToStr");
    switch (fst(c)) {
    case VAR_NAME:
    case VAR_SYMBOL:
    case CON_NAME:
    case CON_SYMBOL:
        return textString(textOf(c));
    case QUAL_NAME: {
        // Copied one part at a time: a generated Text's string lives in a
        // buffer that the next textString call overwrites.
        joined = textString(textOf(qualModule(c)));
        joined += '.';
        joined += textString(textOf(qualIdent(c)));
        return joined.c_str();
    }
    default:
        driver::internalError("identToStr 2");
    }
}

bool isSymbolChar(int ch) {
    ch &= 0xff;
    if (ch == 0) return false;
    return std::strchr(SYMBOL_CHARS, ch) != nullptr || (ch >= 161 && ch <= 191) || ch == 215 || ch == 247;
}

// ---------------------------------------------------------------- fixities

int operatorSyntax(Text t) {
    const TextState& store = texts();
    for (int i = 0; i < store.fixityCount; ++i)
        if (store.fixities[i].text == t) return store.fixities[i].syntax;
    return isSymbolChar(textString(t)[0]) ? DEFAULT_SYNTAX : NO_FIXITY;
}

int identSyntax(Cell c) {
    if (!isPair(c)) driver::internalError("identSyntax");
    switch (fst(c)) {
    case VAR_NAME:
    case VAR_SYMBOL:
    case CON_NAME:
    case CON_SYMBOL:
        return operatorSyntax(textOf(c));
    case QUAL_NAME:
        return operatorSyntax(textOf(qualIdent(c)));
    default:
        driver::internalError("identSyntax 2");
    }
}

void recordSyntax(int line, Text t, int syntax) {
    TextState& store = texts();
    for (int i = 0; i < store.fixityCount; ++i) {
        if (store.fixities[i].text != t) continue;
        if (store.fixities[i].syntax == syntax) return;
        driver::errorMessage(line, "Attempt to redefine syntax of operator \"%s\"", textString(t));
    }
    if (store.fixityCount >= FIXITY_CAPACITY) driver::errorMessage(line, "Too many fixity declarations");
    store.fixities[store.fixityCount++] = {t, static_cast<int16_t>(syntax)};
}

bool matchesPattern(const char* pattern, const char* str) { return match(pattern, str); }

// ---------------------------------------------------------------- lifecycle

namespace detail {

void installTexts() {
    TextState& store = texts();
    if (!store.store.allocate(TEXT_STORE_SIZE) || !store.sameHash.allocate(TEXT_STORE_SIZE) ||
        !store.fixities.allocate(FIXITY_CAPACITY))
        driver::errorMessage(0, "Cannot allocate run-time tables");
    store.used = 0;
    store.saveFloor = TEXT_STORE_SIZE;
    for (Text& entry : store.hash) entry = NO_TEXT;
    store.nextVar = FIRST_GENERATED_VAR;
    store.nextDict = -1;
    store.fixityCount = 0;
    store.savedExpr = NIL;
}

void resetTexts() {
    TextState& store = texts();
    if (store.savedExpr == NIL) store.saveFloor = TEXT_STORE_SIZE;
}

void markTextRoots() { texts().savedExpr = markLive(texts().savedExpr); }

// Strings interned after the mark are forgotten: their hash entries are
// cleared so that the next intern of the same string starts afresh.
void rollBackTexts(int used, Text nextVar, Text nextDict, int fixityCount) {
    TextState& store = texts();
    store.used = used;
    store.nextVar = nextVar;
    store.nextDict = nextDict;
    store.fixityCount = fixityCount;
    for (int h = 0; h < TEXT_HASH_SIZE; ++h) {
        Text offset = store.hash[h];
        if (offset >= used) offset = store.hash[h] = NO_TEXT;
        if (offset == NO_TEXT) continue;
        while (store.sameHash[offset] != NO_TEXT && store.sameHash[offset] < used) offset = store.sameHash[offset];
        store.sameHash[offset] = NO_TEXT;
        store.lastOfHash[h] = offset;
    }
}

}  // namespace detail

}  // namespace storage
