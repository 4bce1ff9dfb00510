// The command-line readers used by the command loop and the project-file
// loader, and the unlexing services that write characters and texts back
// in source form.
#include <cstring>

#include "console/console.h"
#include "driver/driver.h"
#include "input/detail.h"
#include "input/input.h"

namespace input {

using namespace detail;

namespace detail {

// Escape names of character and string literals, searched in this order.
const EscapeName escapeNameTable[ESCAPE_NAME_COUNT] = {
    {"a", 7},     {"b", 8},     {"f", 12},    {"n", 10},    {"r", 13},    {"t", 9},     {"\\", 92},
    {"\"", 34},   {"'", 39},    {"v", 11},    {"NUL", 0},   {"SOH", 1},   {"STX", 2},   {"ETX", 3},
    {"EOT", 4},   {"ENQ", 5},   {"ACK", 6},   {"BEL", 7},   {"BS", 8},    {"HT", 9},    {"LF", 10},
    {"VT", 11},   {"FF", 12},   {"CR", 13},   {"SO", 14},   {"SI", 15},   {"DLE", 16},  {"DC1", 17},
    {"DC2", 18},  {"DC3", 19},  {"DC4", 20},  {"NAK", 21},  {"SYN", 22},  {"ETB", 23},  {"CAN", 24},
    {"EM", 25},   {"SUB", 26},  {"ESC", 27},  {"FS", 28},   {"GS", 29},   {"RS", 30},   {"US", 31},
    {"SP", 32},   {"DEL", 127},
};

}  // namespace detail

namespace {

// Stops at a newline, unlike skipWhitespace, because the callers here take the newline as the end
// of the command.
void skipBlanks() {
    State& s = state();
    while (s.curChar == ' ' || s.curChar == '\t') nextChar();
}

}  // namespace

// Consumes the command word only, leaving the arguments for readFileArgument or readRestOfLine. A
// blank line and the end of input get codes of their own, before any table search.
int readCommandWord(const driver::CommandEntry* table, char start, char escape) {
    State& s = state();
    skipBlanks();
    if (s.curChar == '\n') return driver::NOCMD;
    if (s.curChar == END_OF_INPUT) return driver::QUIT;
    if (s.curChar == escape) {
        nextChar();
        return driver::SYSTEM;
    }
    // With ':' as start and '!' as escape, ":!ls" is consumed up to "ls", just as "!ls" is.
    if (s.curChar == start && s.peekChar == escape) {
        nextChar();
        nextChar();
        return driver::SYSTEM;
    }
    startToken();
    // A line that does not begin with the start character leaves the token empty and its text
    // unread, so matchCommand is given an empty word.
    if (s.curChar == start) {
        while (s.curChar != END_OF_INPUT && !hasClass(s.curChar, SPACE)) {
            storeTokenChar(s.curChar);
            nextChar();
        }
    }
    return matchCommand(table, endToken(), start);
}

// The table ends at an entry with null text, and its order matters: the first entry that fits
// wins. With ':' as start, ":l" takes the first entry whose second character is 'l', even if a
// later one is exactly ":l".
int matchCommand(const driver::CommandEntry* table, const char* word, char start) {
    size_t length = std::strlen(word);
    for (const driver::CommandEntry* e = table; e->text; ++e) {
        if (std::strcmp(e->text, word) == 0) return e->code;
        if (length == 2 && word[0] == start && e->text[0] != '\0' && e->text[1] == word[1]) return e->code;
    }
    return driver::BADCMD;
}

// One blank-separated argument; a double-quoted section is read as a
// string literal, escapes and gaps included.
const char* readFileArgument() {
    State& s = state();
    // Arguments in a project file may be spread over several lines with comments between them;
    // elsewhere the newline ends the list.
    if (s.mode == PROJECT_FILE)
        skipWhitespace();
    else
        skipBlanks();
    // Null means no argument is left; a quoted empty argument comes back as an empty string
    // instead.
    if (s.curChar == END_OF_INPUT || s.curChar == '\n') return nullptr;
    startToken();
    // Quotes may open in mid-argument: ab"c d"e gives the single argument abc de.
    while (s.curChar != END_OF_INPUT && !hasClass(s.curChar, SPACE)) {
        if (s.curChar != '"') {
            storeTokenChar(s.curChar);
            nextChar();
            continue;
        }
        nextChar();
        while (s.curChar != '"') {
            if (s.curChar == END_OF_INPUT) driver::errorMessage(s.row, "a closing quote, '\"', was expected");
            int c = readLiteralChar(STRING_MODE);
            if (c != NO_CHARACTER) storeTokenChar(c);
        }
        nextChar();
    }
    // The result lies in the shared token buffer, so it holds only until the next token is
    // started.
    return endToken();
}

// Trailing blanks are kept, and an empty rest gives an empty string, not null.
const char* readRestOfLine() {
    State& s = state();
    skipBlanks();
    startToken();
    while (s.curChar != END_OF_INPUT && s.curChar != '\n') {
        storeTokenChar(s.curChar);
        nextChar();
    }
    return endToken();
}

bool isPrintChar(int c) {
    fillCharClasses();
    return hasClass(c & 0xff, PRINT);
}

// The result is overwritten by the next call. Only the given quote is escaped, so '"' stays bare
// when quote is '\''.
const char* charToSource(int c, int quote) {
    static char buffer[8];
    c &= 0xff;
    if (isPrintChar(c)) {
        if (c == quote || c == '\\')
            std::snprintf(buffer, sizeof buffer, "\\%c", c);
        else
            std::snprintf(buffer, sizeof buffer, "%c", c);
        return buffer;
    }
    // The first entry for a code wins: 7 becomes \a, not \BEL.
    for (const EscapeName& e : escapeNames()) {
        if (e.code == c) {
            std::snprintf(buffer, sizeof buffer, "\\%s", e.name);
            return buffer;
        }
    }
    // Codes without a name are written in decimal, such as \160.
    std::snprintf(buffer, sizeof buffer, "\\%d", c);
    return buffer;
}

// Text without spaces, double quotes or unprintable characters goes out bare, backslashes
// undoubled, which suits readFileArgument: it interprets escapes only inside quotes.
void textToSource(FILE* stream, const char* text) {
    bool plain = true;
    for (const char* p = text; *p && plain; ++p) {
        int c = static_cast<unsigned char>(*p);
        plain = isPrintChar(c) && !hasClass(c, SPACE) && c != '"';
    }
    if (plain) {
        console::streamPrintf(stream, "%s", text);
        return;
    }
    console::streamPutChar('"', stream);
    for (const char* p = text; *p; ++p) console::streamPrintf(stream, "%s", charToSource(static_cast<unsigned char>(*p), '"'));
    console::streamPutChar('"', stream);
}

}  // namespace input
