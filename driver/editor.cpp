// The editor: ":edit", ":find", and the last file to edit that they and the
// editor button open.  The editor setting is a program, optionally followed
// by words in which "%d" stands for a line, "%s" for the file and "%%" for
// '%'.  It is split into words and the program started directly with them,
// never through a shell, so a file name with blanks or shell characters
// stays one argument.
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "driver/driver.h"
#include "driver/internal.h"
#include "input/input.h"
#include "storage/storage.h"

namespace driver {

using namespace storage;

namespace {

struct State {
    std::string lastEditFile;  // empty: none
    int lastEditLine = 0;
    EditorShow show = nullptr;  // none: wait for the editor
    EditorOpen open = nullptr;  // none: start the editor as a program
    // Editors started without waiting that have not been collected yet.
    struct Running {
        pid_t pid;
        std::string program;
    };
    std::vector<Running> running;
};
State state;

// The setting's words: blanks and tabs separate them, and a part in double
// quotes keeps its blanks (a program whose path has one).
std::vector<std::string> settingWords(const char* setting) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (const char* p = setting; *p; ++p) {
        if (*p == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (*p == ' ' || *p == '\t')) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += *p;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

bool hasPlaceholder(const std::string& word) {
    return word.find("%d") != std::string::npos || word.find("%s") != std::string::npos;
}

// "%d" the line, "%s" the file, "%%" one '%'; a '%' before anything else
// is dropped and the character after it kept.
std::string expandWord(const std::string& word, int line, const char* file, bool& namedFile) {
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            out += word[i];
            continue;
        }
        if (i + 1 >= word.size()) break;
        char c = word[i + 1];
        if (c == 'd') {
            out += std::to_string(line);
            ++i;
        } else if (c == 's') {
            out += file ? file : "";
            namedFile = true;
            ++i;
        } else if (c == '%') {
            out += '%';
            ++i;
        }
    }
    return out;
}

// The editor's argument vector.  With a file, a line and a template that
// names the file, the template's words filled in follow the program.
// Otherwise the words that hold a "%d" or "%s" are left out, since there is
// nothing to put in them, and the file follows the rest; words without
// them are options such as "-nw" that the editor needs in any case.
std::vector<std::string> editorArguments(const std::vector<std::string>& words, int line, const char* file) {
    std::vector<std::string> args{words[0]};
    bool namedFile = false;
    if (file && line != 0 && words.size() > 1) {
        for (size_t i = 1; i < words.size(); ++i) args.push_back(expandWord(words[i], line, file, namedFile));
        if (namedFile) return args;
        args.resize(1);
    }
    for (size_t i = 1; i < words.size(); ++i)
        if (!hasPlaceholder(words[i])) args.push_back(expandWord(words[i], line, file, namedFile));
    if (file) args.push_back(file);
    return args;
}

// Starts the editor and returns its process id.  It gets Tarn's standard
// input only when that is a terminal: a piped session's next lines are
// commands for Tarn, not text for the editor.
pid_t startEditor(const std::vector<std::string>& args) {
    int error = 0;
    pid_t pid = startProgram(args, NO_OUTPUT, error);
    if (pid == 0) errorMessage(0, "Unable to start editor \"%s\": %s", args[0].c_str(), std::strerror(error));
    return pid;
}

// The editor ran to its end; anything but a clean exit is worth a word, as
// the edit may not have been saved: the word, or "" for a clean exit.  The
// session goes on either way.
std::string editorEndWarning(const std::string& program, int status) {
    char text[200] = "";
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        std::snprintf(text, sizeof text, "Warning: Editor \"%s\" ended with exit status %d", program.c_str(),
                      WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        std::snprintf(text, sizeof text, "Warning: Editor \"%s\" was ended by signal %d (%s)", program.c_str(),
                      WTERMSIG(status), strsignal(WTERMSIG(status)));
    return text;
}

void reportEditorEnd(const std::string& program, int status) {
    const std::string warning = editorEndWarning(program, status);
    if (!warning.empty()) console::streamPrintf(stderr, "%s\n", warning.c_str());
}

// The script a name or type constructor came from, at its line.
void editDefinition(int script, int line) {
    if (script < 0 || script >= scriptsRead()) internalError("editDefinition");
    runEditor(line, scriptFileName(script));
}

}  // namespace

void setLastEdit(const char* name, int line) {
    state.lastEditFile = name ? name : "";
    state.lastEditLine = line;
    showEditFile(lastEditFile());
}

const char* lastEditFile() { return state.lastEditFile.empty() ? nullptr : state.lastEditFile.c_str(); }
int lastEditLine() { return state.lastEditLine; }

void setEditorShow(EditorShow show) { state.show = show; }
void setEditorOpen(EditorOpen open) { state.open = open; }

std::string defaultEditor() {
    const char* names[] = {state.show ? "VISUAL" : nullptr, "EDITOR"};
    for (const char* name : names) {
        const char* value = name ? std::getenv(name) : nullptr;
        if (value && *value) return value;
    }
    return "vi";
}

int runEditor(int line, const char* file) {
    const char* setting = editorCommand();
    std::vector<std::string> words = setting ? settingWords(setting) : std::vector<std::string>{};
    if (words.empty()) errorMessage(0, "Tarn is not configured to use an editor");
    if (state.open) {
        state.open(file, line);
        return 0;
    }
    std::vector<std::string> args = editorArguments(words, line, file);
    console::streamFlush(stdout);
    console::streamFlush(stderr);
    reapEditors();
    if (state.show) {
        state.show(args, editorIsUsers());
        state.running.push_back({startEditor(args), args[0]});
        return 0;
    }
    {
        // While the editor runs in the foreground it has the terminal; Tarn
        // gets it back in the state it lent it, also when the start fails.
        TerminalLent lent;
        pid_t pid = startEditor(args);
        reportEditorEnd(args[0], waitForProgram(pid));
    }
    // A break typed while the editor ran was meant for the editor.
    dropBreakRequests();
    return 0;
}

void editLast() {
    std::string file = state.lastEditFile;  // the editor must not see it change
    runEditor(state.lastEditLine, file.empty() ? nullptr : file.c_str());
}

int reapEditors() {
    std::vector<std::string> warnings;
    for (size_t i = 0; i < state.running.size();) {
        int status = 0;
        const pid_t got = waitpid(state.running[i].pid, &status, WNOHANG);
        if (got == 0 || (got < 0 && errno == EINTR)) {
            ++i;
            continue;
        }
        if (got > 0) warnings.push_back(editorEndWarning(state.running[i].program, status));
        state.running.erase(state.running.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The list is settled before a box is shown: the box's own loop may
    // call this again.
    for (const std::string& w : warnings)
        if (!w.empty()) showMessageBox(w.c_str());
    return static_cast<int>(state.running.size());
}

// :edit [file]
void editCommand() {
    if (const char* word = input::readFileArgument()) {
        std::string name = withSlashes(word);
        if (input::readFileArgument()) errorMessage(0, "Multiple filenames not permitted");
        setLastEdit(name.c_str(), 0);
    }
    editLast();
}

// :find name -- a type constructor first, then a value; classes are not
// looked up.  The prelude's own definitions are found like any other.
void findCommand() {
    const char* word = input::readFileArgument();
    if (!word) errorMessage(0, "No name specified");
    std::string text = word;
    // "(op)" is the operator op, as ":info" reads it.
    if (text.size() > 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
    if (input::readFileArgument()) errorMessage(0, "Multiple names not permitted");
    setCurrentModule(currentEvaluationModule());
    addScriptMark(nullptr);
    Text t = internText(text.c_str());
    if (Tycon tc = findTycon(t); tc != NIL) return editDefinition(scriptOfTycon(tc), tycon(tc).line);
    if (Name n = findName(t); n != NIL) return editDefinition(scriptOfName(n), name(n).line);
    errorMessage(0, "No current definition for name \"%s\"", text.c_str());
}

}  // namespace driver
