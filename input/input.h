// Input: the lexer over its four sources (console line, script file, project
// file, string in memory), the layout rule and literate scripts, the parser
// and the parse-time checks.  The command loop uses the console source and
// the three command-line readers declared here; the printers use the
// unlexing services.
#pragma once

#include <cstdio>

#include "storage/storage.h"

namespace driver {
struct CommandEntry;
}

namespace input {

constexpr int TOKEN_LIMIT = 500;  // characters kept of one token or argument
constexpr int PARSER_STACK_LIMIT = 150;

// ---------------------------------------------------------------- sources

// Opening one replaces the previous one.  openScriptInput starts the
// "Parsing" progress display with the given file size as its goal.
void openConsoleInput(const char* prompt);
void openScriptInput(const char* name, long size);
void openProjectInput(const char* name);
void openStringInput(const char* text);
void closeInput();

// ---------------------------------------------------------------- command lines

// readCommandWord returns a command code of the driver's table;
// readFileArgument returns nullptr when the line has no further argument;
// readRestOfLine returns the rest of the line, leading blanks and tabs
// removed.  Results live in the token buffer until the next read.
int readCommandWord(const driver::CommandEntry* table, char start, char escape);
// The command code of a command word as readCommandWord finds it: an entry
// of the table equal to the word, or, for a word of `start` and one letter,
// the first entry whose second character is that letter.
int matchCommand(const driver::CommandEntry* table, const char* word, char start);
const char* readFileArgument();
const char* readRestOfLine();

// ---------------------------------------------------------------- parsing

// Parses the named script as one module: imports are handed to
// driver::chaseImports as soon as they are read (which may end the parse
// early so that the loader reads them first), type, class, instance,
// default and primitive declarations go to static analysis as they are
// reduced, and the value declarations are left in analysis::valueDecls().
void parseScript(const char* name, long size);

// Parses the rest of the console line opened by the command loop as an
// expression; the result is parsedExpression(), also saved as the last
// expression that the repeat string stands for.
void parseExpression();
storage::Cell parsedExpression();

// The module names imported by the script being parsed, last first.
storage::Cell importNames();

// Prelude entities that the parser builds into trees.  The subsystems that
// create them (the built-in types, the predefined names) register them at
// INSTALL; until then the parser uses an identifier of the same name.
enum class Builtin {
    ARROW_TYPE,        // the function type constructor ->
    LIST_TYPE,         // the list type constructor []
    UNIT_TYPE,         // the unit type ()
    UNIT_CON,          // the unit value ()
    NIL_CON,           // the empty list []
    FLIP,              // right sections
    NEGATE,            // unary minus
    ENUM_FROM,         // [a ..]
    ENUM_FROM_THEN,    // [a, b ..]
    ENUM_FROM_TO,      // [a .. b]
    ENUM_FROM_THEN_TO, // [a, b .. c]
};
constexpr int BUILTIN_COUNT = 11;
void setBuiltin(Builtin which, storage::Cell entity);
storage::Cell builtin(Builtin which);

// ---------------------------------------------------------------- unlexing

// A character in source form (the given quote and the backslash escaped,
// other non-printing characters by their escape names or decimal codes),
// in a small static buffer valid until the next call.
bool isPrintChar(int c);
const char* charToSource(int c, int quote);
// Prints text as it is when it is all printing characters other than blank
// and '"', otherwise between double quotes with characters in source form.
void textToSource(FILE* stream, const char* text);

// RESET, MARK, INSTALL, EXIT and BREAK for the input subsystem.
void control(int code);

}  // namespace input
