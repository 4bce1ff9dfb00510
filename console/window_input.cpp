// The console window as the console backend: the line editor with the
// history, keys out of the keyboard buffer, and the message pump.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "console/window.h"

namespace console {

using namespace platform;

namespace {

constexpr int ENTER = 13;
constexpr int ESCAPE = 27;
constexpr int BACKSPACE = 8;
constexpr int SELECTED_TEXT_SIZE = 1024;
// The evaluator pumps at every reduction.  Only every PUMP_INTERVAL-th call
// looks at the clock, and Qt's queue is looked at only when PUMP_PERIOD has
// passed since the last look.
constexpr int PUMP_INTERVAL = 1024;
constexpr auto PUMP_PERIOD = std::chrono::milliseconds(5);

HWND theConsole = nullptr;
// The console's state, kept here so that the pump needs no window lookup;
// the window clears it when it is destroyed.
ConsoleState* theState = nullptr;

ConsoleState* stateNow() { return theState; }

// Waits for input and dispatches it; a jump that a window procedure threw
// meanwhile (Stop, a command that restarts the command loop) goes on from
// here, outside Qt.
void waitAndDispatch() {
    waitMessage();
    rethrowPendingException();
}

// Keys are offered to the accelerators first, against the parent of the
// window that has the focus.
bool acceleratorFilter(const Msg& msg) {
    ConsoleState* s = stateNow();
    if (!s || !s->accelerators) return false;
    HWND target = getParent(getFocus());
    if (!target) target = getParent(theConsole);
    return translateAccelerator(target, s->accelerators, msg);
}

// ---------------------------------------------------------------- line editor

// The line editor keeps its position and length in the console state, where
// clicks, paste, cut and clear change them while keys are awaited.
struct LineEditor {
    HWND hwnd;
    ConsoleState* s;
    char* buffer;
    int history = -1;

    int position() const { return s->editPosition; }
    int length() const { return s->editLength; }
    void set(int position, int length) {
        s->editPosition = static_cast<std::int16_t>(position);
        s->editLength = static_cast<std::int16_t>(length);
    }
    void write(const char* text) { windowPutStr(hwnd, *s, text); }
    void blanks(int n) {
        for (int i = 0; i < n; ++i) windowPutChar(hwnd, *s, ' ');
    }
    void back(int n) {
        cursorBack(*s, n);
        positionCaret(hwnd, *s);
    }
    void forward(int n) {
        cursorForward(*s, n);
        positionCaret(hwnd, *s);
    }

    // Shows the buffer's contents with the editing position at its start.
    void display() {
        buffer[LINE_LENGTH] = '\0';
        const int len = static_cast<int>(std::strlen(buffer));
        set(0, len);
        write(buffer);
        back(len);
    }
    void erase() {
        back(position());
        blanks(length());
        back(length());
        buffer[0] = '\0';
    }
    void recall(int slot) {
        erase();
        std::strncpy(buffer, historyLine(slot), LINE_LENGTH);
        buffer[LINE_LENGTH] = '\0';
        history = slot;
        display();
    }
    void backspace() {
        const int p = position(), len = length();
        if (len <= 0 || p < 1) return;
        std::memmove(buffer + p - 1, buffer + p, static_cast<size_t>(len - p + 1));
        back(1);
        write(buffer + p - 1);
        blanks(1);
        back(len - p + 1);
        set(p - 1, len - 1);
    }
    void deleteAt() {
        const int p = position(), len = length();
        if (p >= len || buffer[p] == '\0') return;
        std::memmove(buffer + p, buffer + p + 1, static_cast<size_t>(len - p));
        write(buffer + p);
        blanks(1);
        back(len - p);
        set(p, len - 1);
    }
    void type(int c) {
        const int p = position();
        int len = length();
        if ((s->insertMode && len + 1 > LINE_LENGTH) || p >= LINE_LENGTH) return;
        if (s->insertMode) {
            std::memmove(buffer + p + 1, buffer + p, static_cast<size_t>(len - p + 1));
            ++len;
        }
        if (buffer[p] != '\0') {
            buffer[p] = static_cast<char>(c);
        } else {
            buffer[p] = static_cast<char>(c);
            buffer[p + 1] = '\0';
            if (!s->insertMode) ++len;
        }
        write(buffer + p);
        back(len - p - 1);
        set(p + 1, len);
    }
};

bool isTypable(int key) { return key >= ' ' && key <= 0xff && key != 0x7f; }

// Line input stays marked active exactly while a line is being read, also
// when a jump leaves the editor from inside the pump.
struct LineInputScope {
    HWND hwnd;
    ConsoleState* s;
    int oldCaret;
    LineInputScope(HWND h, ConsoleState* state, char* buffer) : hwnd(h), s(state) {
        oldCaret = setCaretWanted(hwnd, *s, 1);
        s->lineInputActive = 1;
        s->inputStartColumn = s->cursorColumn;
        s->inputStartRow = s->cursorRow;
        s->linePointer = buffer;
    }
    ~LineInputScope() {
        if (consoleStateOf(hwnd) != s) return;  // the window went while the line was read
        s->lineInputActive = 0;
        s->linePointer = nullptr;
        setCaretWanted(hwnd, *s, oldCaret);
    }
    LineInputScope(const LineInputScope&) = delete;
    LineInputScope& operator=(const LineInputScope&) = delete;
};

// ---------------------------------------------------------------- backend entries

void backendPutChar(int ch, bool) {
    if (ConsoleState* s = stateNow()) {
        windowPutChar(theConsole, *s, ch);
        return;
    }
    // No window any more (the program is ending): the text goes to the
    // process's output so that it is not lost.
    std::fputc(ch, stdout);
}

void backendFlush() {
    if (!stateNow()) std::fflush(stdout);
}

void backendSetAttribute(int foreground, int background, bool bright) {
    if (ConsoleState* s = stateNow()) {
        s->foreground = static_cast<std::int16_t>(foreground & 7);
        s->background = static_cast<std::int16_t>(background & 7);
        s->bright = bright ? 1 : 0;
    }
}

const Backend windowBackend = {
    backendPutChar, backendFlush, backendSetAttribute, windowReadLine,     windowGetKey,
    windowPump,     PUMP_INTERVAL, windowSelectedText, windowClearScreen, ProgramOutput::CONSOLE,
};

}  // namespace

// Enter ends the line; the newline that follows on the screen stands for
// the echo of a terminal.
bool windowReadLine(char* buffer) {
    ConsoleState* s = stateNow();
    if (!s) return false;
    HWND hwnd = theConsole;
    LineInputScope scope(hwnd, s, buffer);
    LineEditor ed{hwnd, s, buffer};
    ed.display();
    for (;;) {
        // The whole code: characters are 0..255 and editing keys negative,
        // so that a typed 0xD2..0xDD is never taken for an editing key.
        const int key = windowGetKey();
        if (consoleStateOf(hwnd) != s) return false;
        switch (key) {
        case ENTER:
            ed.forward(ed.length() - ed.position() + 1);
            windowPutChar(hwnd, *s, '\n');
            scrollCursorIntoView(hwnd, *s);
            return true;
        case ESCAPE:
            ed.erase();
            ed.display();
            break;
        case BACKSPACE: ed.backspace(); break;
        case KEY_DELETE: ed.deleteAt(); break;
        case KEY_LEFT:
            if (ed.position() > 0) {
                ed.back(1);
                ed.set(ed.position() - 1, ed.length());
            }
            break;
        case KEY_RIGHT:
            if (ed.position() < ed.length() && buffer[ed.position()] != '\0') {
                ed.forward(1);
                ed.set(ed.position() + 1, ed.length());
            }
            break;
        case KEY_HOME:
            ed.back(ed.position());
            ed.set(0, ed.length());
            break;
        case KEY_END:
            ed.forward(ed.length() - ed.position());
            ed.set(ed.length(), ed.length());
            break;
        case KEY_UP:
            if (ed.history < HISTORY_LINES - 1 && historyLine(ed.history + 1)[0] != '\0') ed.recall(ed.history + 1);
            break;
        case KEY_DOWN:
            if (ed.history > 0) ed.recall(ed.history - 1);
            break;
        default:
            // Characters are typed as on the terminal: the printable ones,
            // codes from 128 up included.  Other control codes and the
            // editing keys the editor does not know are ignored.
            if (isTypable(key)) ed.type(key);
            break;
        }
        // A key that edits the line shows where it is edited, also when
        // the view was scrolled away from it.
        scrollCursorIntoView(hwnd, *s);
    }
}

// The oldest waiting key; Insert toggles the insert mode on the way.
int windowGetKey() {
    for (;;) {
        ConsoleState* s = stateNow();
        if (!s) return EOF;
        while (s->keyCount == 0) {
            feedTypedText(theConsole, *s);
            waitAndDispatch();
            s = stateNow();
            if (!s) return EOF;
        }
        const int code = s->keyboard[0];
        --s->keyCount;
        std::memmove(s->keyboard, s->keyboard + 1, sizeof(std::int16_t) * static_cast<size_t>(s->keyCount));
        if (code == KEY_INSERT) {
            toggleInsertMode(theConsole, *s);
            continue;
        }
        return code;
    }
}

int windowPump() {
    static auto lastLook = std::chrono::steady_clock::time_point{};
    const auto now = std::chrono::steady_clock::now();
    if (now - lastLook >= PUMP_PERIOD) {
        lastLook = now;
        pumpMessages();
        rethrowPendingException();
    }
    return theState && theState->keyCount > 0 ? 1 : 0;
}

const char* windowSelectedText() {
    static char text[SELECTED_TEXT_SIZE];
    ConsoleState* s = stateNow();
    if (!s || !s->selectionExists) return nullptr;
    const int first = cellIndex(*s, s->selStartColumn, s->selStartRow);
    const int last = cellIndex(*s, s->selEndColumn, s->selEndRow);
    int n = 0;
    for (int i = first; i <= last && n < SELECTED_TEXT_SIZE - 1; ++i) text[n++] = cellChars(*s)[i];
    text[n] = '\0';
    return text;
}

void windowClearScreen() {
    if (ConsoleState* s = stateNow()) clearScreenOf(theConsole, *s);
}

HWND consoleWindow() { return theState ? theConsole : nullptr; }

void consoleWindowGone(HWND hwnd) {
    if (hwnd != theConsole) return;
    theConsole = nullptr;
    theState = nullptr;
}

void installWindowConsole(HWND hwnd) {
    theConsole = hwnd;
    theState = consoleStateOf(hwnd);
    setMessageFilter(acceleratorFilter);
    installBackend(&windowBackend);
}

void typeText(HWND hwnd, const char* text) {
    ConsoleState* s = consoleStateOf(hwnd);
    if (!s || !text) return;
    s->typed += text;
    feedTypedText(hwnd, *s);
}

// Posted, not sent, so that the text keeps its place among the messages
// already waiting; the marker behind each part tells when it has arrived,
// and only then is the room for the next part known.
void feedTypedText(HWND hwnd, ConsoleState& s) {
    if (s.typedInFlight || s.typedNext >= s.typed.size()) return;
    const int room = KEYBOARD_BUFFER_LIMIT - s.keyCount;
    if (room <= 0) return;
    const std::size_t end = std::min(s.typed.size(), s.typedNext + static_cast<std::size_t>(room));
    for (; s.typedNext < end; ++s.typedNext) {
        const unsigned char c = static_cast<unsigned char>(s.typed[s.typedNext]);
        postMessage(hwnd, WM_CHAR, c == '\n' ? ENTER : c, 1);
    }
    if (s.typedNext == s.typed.size()) {
        s.typed.clear();
        s.typedNext = 0;
    }
    s.typedInFlight = 1;
    postMessage(hwnd, WM_TYPEDPART, 0, 0);
}

}  // namespace console
