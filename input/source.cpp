// The four character sources of the lexer (console line, script file,
// project file, string in memory), the character advance with its line and
// column counting, the line reader of the two file modes with the literate
// filter, white space and comments, the token buffer, and the subsystem's
// control entry.
#include <strings.h>

#include <cstring>

#include "console/console.h"
#include "driver/driver.h"
#include "input/detail.h"
#include "input/input.h"
#include "static/declarations.h"

namespace input {

namespace detail {

unsigned char charClass[256];

State& state() {
    static State s;
    return s;
}

namespace {

bool classesFilled = false;

void addClass(int from, int to, unsigned char bits) {
    for (int c = from; c <= to; ++c) charClass[c] |= bits;
}
void addClass(const char* members, unsigned char bits) {
    for (const char* p = members; *p; ++p) charClass[static_cast<unsigned char>(*p)] |= bits;
}

// ------------------------------------------------------------ file lines

bool isBeginEndLine(const State& s, const char* marker) {
    size_t n = std::strlen(marker);
    if (s.lineLength < static_cast<int>(n) || std::memcmp(s.line, marker, n) != 0) return false;
    for (int i = static_cast<int>(n); i < s.lineLength; ++i)
        if (!hasClass(static_cast<unsigned char>(s.line[i]), SPACE)) return false;
    return true;
}

void replaceLineByNewline(State& s) {
    s.line[0] = '\n';
    s.lineLength = 1;
}

// Reads the next line of the file (at most 999 bytes; a longer line comes
// as several) and applies the "#!" rule and, in a literate script, the
// code-block rules.  Lines are read one character ahead of the lexer, so
// the code-block errors name the line before the offending one.  The pump
// runs once per line, so that reading a huge file can be interrupted.
bool readLine() {
    console::consolePumpMessages();
    State& s = state();
    int n = 0;
    while (n < LINE_BUFFER_SIZE - 1) {
        int c = std::getc(s.file);
        if (c == EOF) break;
        s.line[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (n == 0) return false;
    s.lineLength = n;
    s.linePos = 0;
    if (n > 1 && s.line[0] == '#' && s.line[1] == '!') replaceLineByNewline(s);
    if (s.literate) {
        if (isBeginEndLine(s, "\\begin{code}")) {
            if (s.inCodeBlock) driver::errorMessage(s.row, "\\begin{code} encountered inside code block");
            s.inCodeBlock = true;
            replaceLineByNewline(s);
        } else if (isBeginEndLine(s, "\\end{code}")) {
            if (!s.inCodeBlock) driver::errorMessage(s.row, "\\end{code} encountered outside code block");
            s.inCodeBlock = false;
            replaceLineByNewline(s);
        }
    }
    return true;
}

int nextFileChar() {
    State& s = state();
    if (s.linePos >= s.lineLength && !readLine()) return END_OF_INPUT;
    return static_cast<unsigned char>(s.line[s.linePos++]);
}

int nextStringChar() {
    State& s = state();
    if (*s.stringNext == '\0') return END_OF_INPUT;
    return static_cast<unsigned char>(*s.stringNext++);
}

// ------------------------------------------------------------ literate filter

// With the warning toggle on, a program line directly after a text line,
// or the reverse, is reported; blank and code-block lines separate them.
void recordLine(LineClass c) {
    State& s = state();
    if (!driver::toggle('e')) return;
    if ((c == BIRD_LINE && s.previousLine == TEXT_LINE) || (c == TEXT_LINE && s.previousLine == BIRD_LINE))
        driver::errorMessage(s.row, "Program line next to comment");
    s.previousLine = c;
}

// Line-start processing of a literate script: classifies each new line and
// consumes text lines whole, so the lexer sees program text only.
void literateNewline() {
    State& s = state();
    do {
        nextChar();
        if (s.inCodeBlock && s.curChar != END_OF_INPUT) {
            recordLine(CODE_LINE);
            ++s.programLines;
            return;
        }
        if (s.curChar == '>' && s.column == 1) {
            recordLine(BIRD_LINE);
            nextChar();
            ++s.programLines;
            return;
        }
        while (s.curChar == ' ' || s.curChar == '\t') nextChar();
        if (s.curChar == '\n' || s.curChar == END_OF_INPUT) {
            recordLine(BLANK_LINE);
        } else {
            recordLine(TEXT_LINE);
            while (s.curChar != '\n' && s.curChar != END_OF_INPUT) nextChar();
        }
    } while (s.curChar != END_OF_INPUT);
    if (s.programLines == 0 && driver::toggle('e'))
        driver::errorMessage(s.row, "Empty script - perhaps you forgot the `%c's?", '>');
}

// Literate mode from the extension: "hs" never, "lhs" and "verb" always,
// anything else as the default toggle says.
bool literateByName(const char* name) {
    const char* base = std::strrchr(name, '/');
    base = base ? base + 1 : name;
    const char* dot = std::strrchr(base, '.');
    if (!dot) return driver::toggle('l');
    const char* ext = dot + 1;
    if (strcasecmp(ext, "hs") == 0) return false;
    if (strcasecmp(ext, "lhs") == 0 || strcasecmp(ext, "verb") == 0) return true;
    return driver::toggle('l');
}

// Opens a script or project file for reading, or returns nullptr.  Only a
// regular file will do: a directory has no text, a device such as
// /dev/zero never ends, and a FIFO would wait for a writer.
FILE* openRegularFile(const char* name) { return console::openFileStream(name, "r", true); }

void openFile(FILE* f, Mode mode) {
    State& s = state();
    s.mode = mode;
    s.file = f;
    s.curChar = ' ';
    s.peekChar = '\n';  // the first line goes through line-start processing
    s.column = 1;
    s.row = 0;
    s.lineLength = s.linePos = 0;
    s.charCount = 0;
    s.literate = false;
    s.inCodeBlock = false;
    s.programLines = 0;
    s.previousLine = NO_LINE;
}

void skipNestedComment() {
    State& s = state();
    int startRow = s.row;
    nextChar();
    nextChar();
    int depth = 1;
    while (depth > 0) {
        if (s.curChar == END_OF_INPUT) driver::errorMessage(startRow, "Unterminated nested comment {- ...");
        if (s.curChar == '{' && s.peekChar == '-') {
            ++depth;
            nextChar();
            nextChar();
        } else if (s.curChar == '-' && s.peekChar == '}') {
            --depth;
            nextChar();
            nextChar();
        } else if (s.curChar == '\n') {
            skipNewline();
        } else {
            nextChar();
        }
    }
}

}  // namespace

void fillCharClasses() {
    if (classesFilled) return;
    std::memset(charClass, 0, sizeof charClass);
    addClass('0', '9', DIGIT);
    addClass('a', 'z', LOWER_CASE);
    addClass(223, 246, LOWER_CASE);
    addClass(248, 255, LOWER_CASE);
    addClass('A', 'Z', UPPER_CASE);
    addClass(192, 214, UPPER_CASE);
    addClass(216, 222, UPPER_CASE);
    addClass(":!#$%&*+./<=>?@\\^|-~", SYMBOL);
    addClass(161, 191, SYMBOL);
    addClass(215, 215, SYMBOL);
    addClass(247, 247, SYMBOL);
    addClass(' ', ' ', SPACE);
    addClass(160, 160, SPACE);
    addClass(9, 13, SPACE);
    for (int c = 0; c < 256; ++c) {
        if (charClass[c] & (DIGIT | LOWER_CASE | UPPER_CASE)) charClass[c] |= IDENT_PART;
        if (charClass[c] & (DIGIT | LOWER_CASE | UPPER_CASE | SYMBOL)) charClass[c] |= PRINT;
    }
    addClass("'_", IDENT_PART);
    addClass("(),;[]_`{} '\"", PRINT);
    classesFilled = true;
}

// The character advance: moves the position past curChar, then reads the
// next lookahead from the source.  Reaching the end of input closes it.
void nextChar() {
    State& s = state();
    if (s.curChar == END_OF_INPUT) return;
    if (s.curChar == '\n') {
        ++s.row;
        s.column = 1;
        if (s.mode == SCRIPT_FILE) driver::soFar(s.charCount);
    } else if (s.curChar == '\t') {
        s.column += TAB_WIDTH - ((s.column - 1) % TAB_WIDTH);
    } else {
        ++s.column;
    }
    s.curChar = s.peekChar;
    ++s.charCount;
    if (s.curChar == END_OF_INPUT) {
        s.column = 0;
        if (s.mode == SCRIPT_FILE) driver::goalDone();
        closeInput();
        return;
    }
    switch (s.mode) {
    case CONSOLE:
        console::consolePumpMessages();
        if (s.curChar == '\n') {
            s.peekChar = END_OF_INPUT;  // a console command is exactly one line
        } else {
            int c = console::streamGetChar(stdin);
            s.peekChar = c == EOF ? END_OF_INPUT : (c & 0xff);
        }
        break;
    case STRING: s.peekChar = nextStringChar(); break;
    case SCRIPT_FILE:
    case PROJECT_FILE: s.peekChar = nextFileChar(); break;
    case NO_INPUT: s.peekChar = END_OF_INPUT; break;
    }
}

void skipNewline() {
    State& s = state();
    if (s.literate && s.mode == SCRIPT_FILE)
        literateNewline();
    else
        nextChar();
}

void skipWhitespace() {
    State& s = state();
    while (s.curChar != END_OF_INPUT) {
        if (s.curChar == '\n') {
            skipNewline();
        } else if (hasClass(s.curChar, SPACE)) {
            nextChar();
        } else if (s.curChar == '{' && s.peekChar == '-') {
            skipNestedComment();
        } else if (s.curChar == '-' && s.peekChar == '-') {
            while (s.curChar != '\n' && s.curChar != END_OF_INPUT) nextChar();
            if (s.curChar == '\n') skipNewline();
        } else {
            break;
        }
    }
}

void startToken() { state().tokenLength = 0; }

void storeTokenChar(int c) {
    State& s = state();
    if (s.tokenLength < TOKEN_LIMIT) s.tokenBuffer[s.tokenLength] = static_cast<char>(c);
    ++s.tokenLength;
}

const char* endToken() {
    State& s = state();
    if (s.tokenLength > TOKEN_LIMIT) driver::errorMessage(s.row, "Maximum token length (%d) exceeded", TOKEN_LIMIT);
    s.tokenBuffer[s.tokenLength] = '\0';
    return s.tokenBuffer;
}

}  // namespace detail

using namespace detail;

void openConsoleInput(const char* prompt) {
    console::consolePrintf("%s", prompt);
    console::streamFlush(stdout);
    State& s = state();
    fillCharClasses();
    s.mode = CONSOLE;
    s.file = nullptr;
    s.literate = false;
    s.curChar = ' ';
    s.peekChar = ' ';
    s.column = -1;  // the two blanks are consumed before the first typed character
    s.row = 0;
}

void openScriptInput(const char* name, long size) {
    closeInput();
    FILE* f = openRegularFile(name);
    if (!f) driver::errorMessage(0, "Unable to open file \"%s\"", name);
    openFile(f, SCRIPT_FILE);
    state().literate = literateByName(name);
    driver::setGoal("Parsing", size);
}

void openProjectInput(const char* name) {
    closeInput();
    FILE* f = openRegularFile(name);
    if (!f) driver::errorMessage(0, "Unable to open project file \"%s\"", name);
    openFile(f, PROJECT_FILE);
}

void openStringInput(const char* text) {
    closeInput();
    fillCharClasses();
    State& s = state();
    s.mode = STRING;
    s.file = nullptr;
    s.literate = false;
    s.stringNext = text;
    s.curChar = nextStringChar();
    s.peekChar = s.curChar == END_OF_INPUT ? END_OF_INPUT : nextStringChar();
    s.column = 1;
    s.row = 1;
    if (s.curChar == END_OF_INPUT) {
        s.column = 0;
        s.mode = NO_INPUT;
    }
}

void closeInput() {
    State& s = state();
    switch (s.mode) {
    case CONSOLE:
        while (s.curChar != END_OF_INPUT) nextChar();
        break;
    case SCRIPT_FILE:
    case PROJECT_FILE:
        if (s.file) std::fclose(s.file);
        s.file = nullptr;
        break;
    default: break;
    }
    s.mode = NO_INPUT;
}

namespace {

void markRoots() {
    State& s = state();
    s.parsedExpression = storage::markLive(s.parsedExpression);
    s.importNames = storage::markLive(s.importNames);
    s.tokenValue = storage::markLive(s.tokenValue);
    markTokens();
    markBuiltins();
}

}  // namespace

void control(int code) {
    State& s = state();
    switch (code) {
    case driver::INSTALL:
        fillCharClasses();
        installTokens();
        installBuiltins();
        [[fallthrough]];
    case driver::RESET:
        closeInput();
        s.curChar = s.peekChar = END_OF_INPUT;
        s.parsedExpression = storage::NIL;
        s.importNames = storage::NIL;
        s.tokenValue = storage::NIL;
        s.layoutDepth = -1;
        s.openPending = s.justInserted = s.firstToken = false;
        analysis::clearDeclarations();
        break;
    case driver::MARK: markRoots(); break;
    case driver::SAVE_IMAGE:
    case driver::RESTORE_IMAGE:
        storage::imageValue("input.repeatText", s.repeatText);
        storage::imageValue("input.tokenValue", s.tokenValue);
        storage::imageValue("input.parsedExpression", s.parsedExpression);
        storage::imageValue("input.importNames", s.importNames);
        storage::imageValue("input.reserved", reserved());
        imageBuiltins();
        break;
    case driver::BREAK:
        if (s.mode == CONSOLE) {
            s.curChar = END_OF_INPUT;
            s.mode = NO_INPUT;
        }
        break;
    case driver::EXIT:
        closeInput();
        s.parsedExpression = s.importNames = s.tokenValue = storage::NIL;
        forgetTokens();
        forgetBuiltins();
        break;
    default: break;
    }
}

}  // namespace input
