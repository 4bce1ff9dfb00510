// The help window: Tarn's own help text, one topic at a time, with a
// contents page whose entries lead to the topics.  It stands in for the
// help files "Tarn.Hlp" (the contents) and "Winhelp.Hlp" (help on help).
//
// A topic's text is written in a small markup, one line a line:
//   = Heading          a heading in bold
//   - item             an item of a list, wrapped with a hanging indent
//     code             two blanks: a line in the fixed font, not wrapped
//   @n text            a link to topic n
//   (empty)            the end of a paragraph
// and any other line belongs to the paragraph it stands in.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "gui/gui.h"

namespace gui {

using namespace platform;

namespace {

// Shows built-in help texts in a single scrollable window and lets the reader move between them by
// clicking. Choosing a topic runs a layout pass that parses its markup once and turns it into a
// flat list of positioned text runs. Painting and hit testing then work from that list and never
// look at the markup. The list, the scroll position and the fonts sit in one shared state object,
// so the code supports one help window at a time. The fonts must exist before a layout, since
// wrapping measures with them; a change of topic or window size builds the list again, while
// scrolling only shifts the offset at which it is drawn.
constexpr const char* HELP_WINDOW_CLASS = "TarnHelpWindow";
constexpr const char* HELP_TITLE = "Tarn Help";
constexpr int HELP_WIDTH = 600, HELP_HEIGHT = 520;
// Kept free on the left and right of the text, above its first line and below its last one.
constexpr int MARGIN = 14;
constexpr int SCROLL_STEP = 16;  // pixels a line of the scroll bar moves
constexpr COLORREF LINK_COLOUR = rgb(0, 0, 192);

// The title serves both as the link on the contents page and as the bold heading of the topic
// itself. The text may be null only for entry 0, because layoutTopic reads it without a check.
struct Topic {
    const char* title;
    const char* text;
};

// The position in this table is the topic's number: the @n links in the texts, Line::link and
// showHelp rely on it. Entry 0 must stay the contents page and entry 1 the help on help. A topic
// inserted in the middle shifts those after it, so links such as "@5 Options" must then be
// renumbered; one added at the end disturbs nothing.
const Topic topics[] = {
    {"Contents", nullptr},
    {"Using help",
     "This window shows Tarn's help, one topic at a time. The contents page lists every topic: click a "
     "title to read it, and click Contents at the top of a topic to go back.\n"
     "\n"
     "= Moving around\n"
     "- The scroll bar, the mouse wheel, the arrow keys, Page Up and Page Down move through a long topic; "
     "Home and End go to its start and its end.\n"
     "- Backspace goes back to the contents.\n"
     "- Escape closes the window. F1 in Tarn's main window opens it again at the contents.\n"
     "\n"
     "The help window does not stop you working: Tarn's main window goes on reading and evaluating "
     "while it is open."},
    {"Getting started",
     "Tarn is an interpreter for Haskell 1.4. It reads Haskell scripts, checks and compiles them, and "
     "then evaluates the expressions you type at its prompt.\n"
     "\n"
     "= A first session\n"
     "When Tarn starts, it loads the prelude, the script that defines the standard types, classes and "
     "functions, and shows the prompt:\n"
     "  Prelude>\n"
     "Type an expression and press Enter to see its value:\n"
     "  Prelude> map (*2) [1..5]\n"
     "  [2,4,6,8,10]\n"
     "\n"
     "= Loading your own script\n"
     "Write your definitions in a file with the extension .hs (or .lhs for a literate script) and load "
     "it with the command :load, or with the Module Manager (F10), or by dropping the file on Tarn's "
     "window:\n"
     "  Prelude> :load Squares.hs\n"
     "  Main> squares 4\n"
     "After you change the file in your editor, press F9 (Reload) and Tarn reads again every script "
     "that changed. The Run button reloads and then evaluates main.\n"
     "\n"
     "= Leaving\n"
     "The command :quit, the Exit button or closing the window ends Tarn.\n"
     "\n"
     "@3 The console\n"
     "@4 Commands at the prompt"},
    {"The console",
     "The console is the large area of the window, where Tarn writes and where you type. It keeps twice "
     "as many lines as it shows; the scroll bars move over them.\n"
     "\n"
     "= Editing the line you type\n"
     "- Left and Right move in the line; Home and End go to its start and end.\n"
     "- Backspace and Delete remove a character; Escape clears the line.\n"
     "- Insert switches between inserting and overwriting; the caret is half as tall while you overwrite.\n"
     "- Up and Down bring back the lines you entered before (the last fifteen).\n"
     "\n"
     "= Selecting text\n"
     "Drag with the left mouse button to select text on the console. Copy (Ctrl+C or Ctrl+Insert) puts "
     "it on the clipboard. Paste (Ctrl+V or Shift+Insert) puts the clipboard's text into the line you "
     "are typing. Cut and Clear work on a selection inside that line.\n"
     "\n"
     "= The right mouse button\n"
     "Click the right button on a selection for a menu of what to do with it:\n"
     "- Evaluate: type the selection as an expression.\n"
     "- Info, Find, Type: the commands :info, :find and :type on it.\n"
     "- Load file: add the file it names to the loaded scripts.\n"
     "- Edit file: start the editor on it.\n"
     "\n"
     "= Stopping a program\n"
     "Ctrl+Break or the Stop button interrupts the program that runs and returns to the prompt."},
    {"Commands at the prompt",
     "A line that does not start with a colon is an expression to evaluate. The other commands start "
     "with a colon, and any of them may be shortened to the colon and its first letter (:l for :load).\n"
     "  :load <files>      load scripts, replacing all but the prelude\n"
     "  :load              keep only the prelude\n"
     "  :also <files>      load more scripts\n"
     "  :reload            read again the scripts that changed\n"
     "  :project <file>    load the scripts a project file lists\n"
     "  :edit <file>       edit a file\n"
     "  :edit              edit the last script (at an error's line)\n"
     "  :module <module>   evaluate in that module\n"
     "  :type <expr>       print the type of an expression\n"
     "  :info <names>      describe classes, types and values\n"
     "  :names [pattern]   list the names in scope\n"
     "  :find <name>       edit the script that defines a name\n"
     "  :set <options>     set options (see Options)\n"
     "  :set               show the options and their meaning\n"
     "  :!command          run a shell command\n"
     "  :cd <directory>    change the current directory\n"
     "  :gc                collect garbage now\n"
     "  :?                 list the commands\n"
     "  :quit              leave Tarn\n"
     "\n"
     "@5 Options"},
    {"Options",
     "Options change how Tarn works. The Options button (or the menu Options, Set) shows them all in "
     "one dialog; the command :set changes them at the prompt, and :set alone lists them.\n"
     "\n"
     "= Toggles\n"
     "A toggle is a letter, switched on with + and off with -, for example :set +st.\n"
     "  s   show the reductions and cells an evaluation used\n"
     "  t   show the type after the value\n"
     "  f   stop an evaluation at its first error\n"
     "  g   show the cells each garbage collection recovered\n"
     "  l   read scripts as literate scripts by default\n"
     "  e   warn about errors in literate scripts\n"
     "  .   show dots while a script is read\n"
     "  w   always show which scripts are loaded\n"
     "  k   show kind errors in full\n"
     "  u   show values with the class Show\n"
     "  i   load the scripts a script imports\n"
     "\n"
     "= Settings\n"
     "  -hnum   the heap size in cells (from the next start)\n"
     "  -pstr   the prompt; %s stands for the module's name\n"
     "  -rstr   the name of the last expression's value ($$)\n"
     "  -Pstr   the search path for scripts, directories separated by ;\n"
     "  -Estr   the editor; %s stands for the file and %d for the line\n"
     "Without -E the editor is the one VISUAL names, else EDITOR, else vi; one that runs in a terminal "
     "opens in the desktop's terminal (x-terminal-emulator). An editor set with -E is started just as "
     "it is written.\n"
     "\n"
     "= Kept between runs\n"
     "When you close the Options dialog, Tarn saves the options and the console's size in the settings "
     "file Tarn.ini (in the directory tarn of your configuration directory, usually ~/.config/tarn). "
     "The toggles and the heap size are read from it at every start."},
    {"The toolbar and the menus",
     "The buttons down the left side of the window do what these menu items do:\n"
     "- Help (F1): this help.\n"
     "- Module Manager (F10): the list of loaded scripts.\n"
     "- Reload (F9): read again the scripts that changed.\n"
     "- Copy, Cut, Paste and Clear: the clipboard and the console's selection.\n"
     "- Run: reload, then evaluate main.\n"
     "- Stop: interrupt the program that runs.\n"
     "- Text Editor: edit the last script, at the line of the last error.\n"
     "- Options: the options dialog.\n"
     "- Hierarchy: a window that draws the classes and their superclasses.\n"
     "- Exit: leave Tarn.\n"
     "\n"
     "The status bar at the bottom says what the button or menu item under the pointer does, and on its "
     "right which file the editor would open.\n"
     "\n"
     "The menu Browse lists the names, type constructors and classes that are defined now."},
    {"The Module Manager",
     "The Module Manager (F10) shows the scripts Tarn has loaded, the prelude first.\n"
     "- Add chooses another script to load.\n"
     "- Remove takes the selected script out of the list (the prelude stays).\n"
     "- Clear takes out every script but the prelude.\n"
     "- Edit (or a double click) starts the editor on the selected script.\n"
     "Ok loads the scripts as the list now says, reading again every script from the first one that "
     "changed; Cancel leaves everything as it was."},
    {"Keys",
     "  F1              help contents\n"
     "  F9              reload the scripts\n"
     "  F10             the Module Manager\n"
     "  Ctrl+C          copy the selection\n"
     "  Ctrl+X          cut the selection\n"
     "  Ctrl+V          paste\n"
     "  Ctrl+Delete     clear the selection\n"
     "  Ctrl+Break      stop the program that runs\n"
     "  Up, Down        the lines entered before\n"
     "  Insert          insert or overwrite"},
};
// Taken from the table, so a new topic appears on the contents page and becomes a valid link
// target without further changes.
constexpr int TOPIC_COUNT = static_cast<int>(std::size(topics));

// The values index HelpState::fonts, so a new style needs a larger array there and a font made in
// WM_CREATE.
enum Style { BODY, BOLD, FIXED, LINK };

// One run of text drawn in one style on one row. The coordinates are pixels from the top of the
// unscrolled topic; paint and click subtract the scroll offset themselves, so scrolling leaves the
// runs untouched.
struct Line {
    int x, y;
    std::string text;
    Style style;
    // It is -1 for the other styles, and click looks at it only when the style is LINK.
    int link;  // the topic a LINK leads to
};

// The runs are valid only for the topic and client width of the last layout. The fonts belong to
// the window: WM_CREATE makes them and WM_DESTROY deletes them.
struct HelpState {
    int topic = 0;
    std::vector<Line> lines;
    int height = 0;   // of the laid-out topic, in pixels
    int scroll = 0;   // scroll bar position, in SCROLL_STEP lines
    HFONT fonts[4] = {};
    // Starting values only; WM_CREATE replaces them with heights measured from the fonts.
    int lineHeight = 16, fixedHeight = 16;
};
HelpState help;

// By the Windows convention for these fields, a positive height asks for the height of the whole
// character cell and a negative one for that of the characters alone. The caller owns the font and
// must delete it.
HFONT makeFont(bool fixed, int weight, bool underline) {
    LogFont lf;
    lf.height = fixed ? 15 : -13;
    lf.width = fixed ? 7 : 0;
    lf.weight = weight;
    lf.underline = underline;
    lf.pitchAndFamily = fixed ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS;
    lf.faceName = fixed ? "Courier New" : "Arial New";
    return createFont(lf);
}

// ---------------------------------------------------------------- layout

struct Layout {
    // Borrowed from layout for measuring only; nothing is drawn during a layout.
    HDC hdc;
    int width;  // where text must end
    // The top of the next row. It only grows, and its final value gives the height of the topic.
    int y = MARGIN;

    // Measures with the same font that paint will use for this style, so a line that fits here
    // also fits when drawn. The font stays selected in hdc, which is why each measurement selects
    // its own first.
    int textWidth(Style style, const std::string& s) {
        selectFont(hdc, help.fonts[style]);
        return getTextExtent(hdc, s.c_str(), static_cast<int>(s.size())).cx;
    }
    // Leaves y alone, so that several runs can share a row; the caller moves y down when the row
    // is complete.
    void add(int x, const std::string& text, Style style, int link = -1) {
        help.lines.push_back({x, y, text, style, link});
    }
    // Words wrapped from x to the width, following lines indented to indent.
    void paragraph(const std::string& text, Style style, int x, int indent) {
        // Greedy wrapping: words collect in this string until the next one would pass the right
        // edge, then the line is placed and the word starts a new one. With a width of 586 and x
        // at 14, a line may measure up to 572 pixels; at 573 its last word moves down.
        std::string line;
        size_t i = 0;
        while (i < text.size()) {
            // After the last word find returns npos, which min turns into the length of the text;
            // i then becomes one more than that and the loop ends.
            const size_t end = std::min(text.find(' ', i), text.size());
            const std::string word = text.substr(i, end - i);
            const std::string candidate = line.empty() ? word : line + " " + word;
            // The test for an empty line lets a word wider than the window stand on a row of its
            // own; without it an empty run would be placed ahead of such a word.
            if (!line.empty() && x + textWidth(style, candidate) > width) {
                add(x, line, style);
                y += help.lineHeight;
                x = indent;
                line = word;
            } else {
                line = candidate;
            }
            i = end + 1;
        }
        if (!line.empty()) add(x, line, style);
        // Moves past the last row even if nothing was placed, so an empty text still takes up one
        // line.
        y += help.lineHeight;
    }
};

void layoutContents(Layout& l) {
    l.add(MARGIN, "Tarn Help: Contents", BOLD);
    l.y += help.lineHeight * 2;
    // Starts at 1 because the contents page does not list itself.
    for (int t = 1; t < TOPIC_COUNT; ++t) {
        l.add(MARGIN + 16, topics[t].title, LINK, t);
        // The 4 extra pixels lie outside the area click tests, which is one lineHeight tall, so
        // neighbouring links never overlap.
        l.y += help.lineHeight + 4;
    }
}

// Reads the markup line by line. Plain lines are gathered and wrapped together as one paragraph; a
// line of any other kind first places what was gathered and then adds its own runs below it.
void layoutTopic(Layout& l, const Topic& topic) {
    l.add(MARGIN, "Contents", LINK, 0);
    l.y += help.lineHeight + 8;
    l.add(MARGIN, topic.title, BOLD);
    l.y += help.lineHeight * 2;
    std::string paragraph;
    // Must run before another kind of line uses l.y, or the gathered words would land below text
    // that follows them. It does nothing when no words are waiting, so successive list items or
    // code lines get no extra space between them.
    auto endParagraph = [&] {
        if (paragraph.empty()) return;
        l.paragraph(paragraph, BODY, MARGIN, MARGIN);
        paragraph.clear();
    };
    const char* p = topic.text;
    while (*p) {
        const char* nl = std::strchr(p, '\n');
        // The last line of a topic has no newline; its length then comes from strlen, and the next
        // statement leaves p on the terminating zero, which ends the loop.
        const std::string line(p, nl ? static_cast<size_t>(nl - p) : std::strlen(p));
        p = nl ? nl + 1 : p + line.size();
        if (line.empty()) {
            endParagraph();
            l.y += help.lineHeight / 2;
        } else if (line.compare(0, 2, "= ") == 0) {
            endParagraph();
            // Adds to the gap of an empty line before the heading: with a lineHeight of 18 the two
            // halves of 9 make one full line of space.
            l.y += help.lineHeight / 2;
            l.add(MARGIN, line.substr(2), BOLD);
            l.y += help.lineHeight + 2;
        } else if (line.compare(0, 2, "- ") == 0) {
            endParagraph();
            // The marker is placed without moving y, so the item's first line shares its row. The
            // marker stands at x = 18 and the text at 32, and wrapped lines start at 32 too, which
            // gives the hanging indent.
            l.add(MARGIN + 4, "\x95", BODY);
            l.paragraph(line.substr(2), BODY, MARGIN + 18, MARGIN + 18);
        } else if (line.compare(0, 2, "  ") == 0) {
            endParagraph();
            // Only the two markup blanks are removed; further blanks stay, and in the fixed font
            // they keep the columns of the command and key tables aligned.
            l.add(MARGIN + 8, line.substr(2), FIXED);
            l.y += help.fixedHeight;
        } else if (line[0] == '@') {
            endParagraph();
            // atoi stops at the blank: "@3 The console" gives 3, and the link text is what follows
            // the blank. Without a number it gives 0, which the check below rejects.
            const int target = std::atoi(line.c_str() + 1);
            const size_t space = line.find(' ');
            // Keeps numbers outside the table from ever becoming a link. A rejected line places no
            // text but still takes up its row.
            if (target > 0 && target < TOPIC_COUNT && space != std::string::npos)
                l.add(MARGIN, line.substr(space + 1), LINK, target);
            l.y += help.lineHeight + 4;
        } else {
            // A newline inside a paragraph counts as a blank, so the places where the source text
            // breaks its lines do not show.
            paragraph += paragraph.empty() ? line : " " + line;
        }
    }
    // Places a paragraph that ends with the text, where no other line follows to trigger it.
    endParagraph();
}

// Rebuilds the runs for the current topic and client width, then fits the scroll bar to the
// result. It must be called after any change of topic or size. It keeps the scroll position where
// it can; showTopic resets that beforehand.
void layout(HWND hwnd) {
    Rect client;
    getClientRect(hwnd, &client);
    help.lines.clear();
    HDC hdc = getDC(hwnd);
    // In a very narrow window the right edge stays at 28 pixels, to the right of the left margin.
    Layout l{hdc, std::max(client.right - MARGIN, 2 * MARGIN)};
    if (help.topic == 0)
        layoutContents(l);
    else
        layoutTopic(l, topics[help.topic]);
    releaseDC(hwnd, hdc);
    help.height = l.y + MARGIN;
    // Rounded up so that the last pixels can be reached: a topic of 601 pixels in a client area of
    // 520 needs (81 + 15) / 16 = 6 steps, where 5 would show only 80 of the 81 hidden pixels. A
    // topic that fits gives 0.
    const int steps = std::max(0, (help.height - client.bottom + SCROLL_STEP - 1) / SCROLL_STEP);
    // A taller or wider window can need fewer steps than before; the old position must not lie
    // past the new end.
    help.scroll = std::min(help.scroll, steps);
    setScrollRange(hwnd, SB_VERT, 0, steps, true);
    setScrollPos(hwnd, SB_VERT, help.scroll, true);
    invalidateRect(hwnd, nullptr, true);
}

// ---------------------------------------------------------------- window

void paint(HWND hwnd) {
    // Fills the background itself before drawing, so callers may invalidate the window without
    // asking for an erase.
    PaintStruct ps;
    HDC hdc = beginPaint(hwnd, &ps);
    Rect client;
    getClientRect(hwnd, &client);
    fillRect(hdc, &client, stockBrush(WHITE_BRUSH));
    setBkMode(hdc, TRANSPARENT);
    const int offset = help.scroll * SCROLL_STEP;
    for (const Line& line : help.lines) {
        const int y = line.y - offset;
        // Skips runs that lie wholly above or below the area to repaint. Both are in client
        // coordinates, since the scroll offset is already taken off y.
        if (y + help.lineHeight < ps.paint.top || y > ps.paint.bottom) continue;
        selectFont(hdc, help.fonts[line.style]);
        setTextColor(hdc, line.style == LINK ? LINK_COLOUR : rgb(0, 0, 0));
        textOut(hdc, line.x, y, line.text.c_str(), static_cast<int>(line.text.size()));
    }
    endPaint(hwnd, &ps);
}

void scrollTo(HWND hwnd, int position) {
    // The limits come from the scroll bar as layout last set it, so callers may pass positions
    // below 0 or past the end and need no checks of their own.
    int low = 0, high = 0;
    getScrollRange(hwnd, SB_VERT, &low, &high);
    position = std::clamp(position, low, high);
    // At either end a repeated key or wheel step changes nothing and causes no repaint.
    if (position == help.scroll) return;
    help.scroll = position;
    setScrollPos(hwnd, SB_VERT, position, true);
    // No erase is asked for because paint covers the client area in white anyway; erasing first
    // would only add flicker.
    invalidateRect(hwnd, nullptr, false);
    updateWindow(hwnd);
}

// One step less than the window holds, so that a strip of the old page stays in view: a client
// height of 480 gives 30 - 1 = 29 steps. The minimum of 1 keeps paging possible in a tiny window.
int pageSteps(HWND hwnd) {
    Rect client;
    getClientRect(hwnd, &client);
    return std::max(1, client.bottom / SCROLL_STEP - 1);
}

void showTopic(HWND hwnd, int topic) {
    // Every change of topic passes through here, so this clamp is what keeps the index into topics
    // valid in layout.
    help.topic = std::clamp(topic, 0, TOPIC_COUNT - 1);
    // Must come before layout, which copies the position to the scroll bar.
    help.scroll = 0;
    layout(hwnd);
    updateWindow(hwnd);
}

// Takes client coordinates and follows the link under them, if there is one. Runs do not store
// their width, so each link is measured again in the font it is drawn with.
void click(HWND hwnd, int x, int y) {
    const int offset = help.scroll * SCROLL_STEP;
    for (const Line& line : help.lines) {
        if (line.style != LINK) continue;
        HDC hdc = getDC(hwnd);
        selectFont(hdc, help.fonts[LINK]);
        const int width = getTextExtent(hdc, line.text.c_str(), static_cast<int>(line.text.size())).cx;
        releaseDC(hwnd, hdc);
        // With scroll at 2 the offset is 32, so a link laid out at y = 50 is hit from y = 18 on,
        // for lineHeight rows. The function must return straight after showTopic, because the new
        // layout clears the very list this loop walks through.
        if (x >= line.x && x < line.x + width && y >= line.y - offset && y < line.y - offset + help.lineHeight)
            return showTopic(hwnd, line.link);
    }
}

LRESULT HELPWNDPROC(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        // The fonts and heights must be ready before the first layout, which measures and spaces
        // the text with them.
        help.fonts[BODY] = makeFont(false, FW_NORMAL, false);
        help.fonts[BOLD] = makeFont(false, FW_BOLD, false);
        help.fonts[FIXED] = makeFont(true, FW_NORMAL, false);
        help.fonts[LINK] = makeFont(false, FW_NORMAL, true);
        HDC hdc = getDC(hwnd);
        TextMetrics tm;
        selectFont(hdc, help.fonts[BODY]);
        getTextMetrics(hdc, &tm);
        // The 2 extra pixels open up the running text; lines in the fixed font go without them and
        // sit closer together.
        help.lineHeight = tm.height + tm.externalLeading + 2;
        selectFont(hdc, help.fonts[FIXED]);
        getTextMetrics(hdc, &tm);
        help.fixedHeight = tm.height + tm.externalLeading;
        releaseDC(hwnd, hdc);
        return 0;
    }
    case WM_DESTROY:
        // Set to null after deletion, so that no handle of a deleted font remains in the shared
        // state, which outlives the window.
        for (HFONT& f : help.fonts) {
            if (f) deleteFont(f);
            f = nullptr;
        }
        help.lines.clear();
        // Clears the handle only if it still names this window, so a handle to another one would
        // be kept.
        if (ui.help == hwnd) ui.help = nullptr;
        return 0;
    // The line breaks depend on the width, so a new size needs a full layout and not just a
    // repaint.
    case WM_SIZE: layout(hwnd); return 0;
    case WM_PAINT: paint(hwnd); return 0;
    case WM_VSCROLL:
        switch (lowWord(wParam)) {
        case SB_LINEUP: scrollTo(hwnd, help.scroll - 1); break;
        case SB_LINEDOWN: scrollTo(hwnd, help.scroll + 1); break;
        case SB_PAGEUP: scrollTo(hwnd, help.scroll - pageSteps(hwnd)); break;
        case SB_PAGEDOWN: scrollTo(hwnd, help.scroll + pageSteps(hwnd)); break;
        case SB_THUMBPOSITION:
        // Handling the tracking code as well makes the text follow the thumb while it is dragged.
        // The high word is already a position in SCROLL_STEP units, as that is how layout set the
        // range.
        case SB_THUMBTRACK: scrollTo(hwnd, highWord(wParam)); break;
        case SB_TOP: scrollTo(hwnd, 0); break;
        // 1 << 14 is simply a large position; scrollTo cuts it down to the end of the range.
        case SB_BOTTOM: scrollTo(hwnd, 1 << 14); break;
        default: break;
        }
        return 0;
    case WM_KEYDOWN:
        switch (static_cast<int>(wParam)) {
        case VK_UP: scrollTo(hwnd, help.scroll - 1); break;
        case VK_DOWN: scrollTo(hwnd, help.scroll + 1); break;
        case VK_PRIOR: scrollTo(hwnd, help.scroll - pageSteps(hwnd)); break;
        case VK_NEXT: scrollTo(hwnd, help.scroll + pageSteps(hwnd)); break;
        case VK_HOME: scrollTo(hwnd, 0); break;
        case VK_END: scrollTo(hwnd, 1 << 14); break;
        // Also works on the contents page itself, where it returns to the top.
        case VK_BACK: showTopic(hwnd, 0); break;
        case VK_ESCAPE: destroyWindow(hwnd); break;
        default: break;
        }
        return 0;
    case WM_LBUTTONDOWN: click(hwnd, lowSigned(lParam), highSigned(lParam)); return 0;
    default: return defWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

// Opens the window, or reuses the one already open and only switches its topic. The user hears a
// beep if the class or the window cannot be created.
void showHelp(HelpTopic topic) {
    static bool registered = false;
    if (!registered) {
        WindowClass wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.proc = HELPWNDPROC;
        wc.icon = loadIcon("Tarn");
        wc.background = stockBrush(WHITE_BRUSH);
        wc.className = HELP_WINDOW_CLASS;
        // The flag keeps the result, so a failed registration is tried again at the next call,
        // while a successful one is not repeated.
        registered = registerClass(wc);
        if (!registered) return messageBeep(0);
    }
    if (!isWindow(ui.help)) {
        Rect r;
        // A new window opens a little inside the main one: with the main window at (100, 80) it
        // appears at (140, 120).
        getWindowRect(ui.main, &r);
        ui.help = createWindow(HELP_WINDOW_CLASS, HELP_TITLE, WS_OVERLAPPEDWINDOW | WS_VSCROLL, r.left + 40,
                               r.top + 40, HELP_WIDTH, HELP_HEIGHT, ui.main, nullptr, 0);
        if (!ui.help) return messageBeep(0);
    }
    // Lays the topic out before the window is shown, so it does not appear empty first. Any value
    // other than HELP_ON_HELP leads to the contents.
    showTopic(ui.help, topic == HELP_ON_HELP ? 1 : 0);
    showWindow(ui.help, SW_SHOW);
    setFocus(ui.help);
}

void closeHelp() {
    // Does nothing for a window that is already gone, so it may be called at any time and more
    // than once. WM_DESTROY normally clears the handle; the assignment below also covers one that
    // had gone stale.
    if (isWindow(ui.help)) destroyWindow(ui.help);
    ui.help = nullptr;
}

// The topic shown now and its title, for tests.
int helpTopic() { return isWindow(ui.help) ? help.topic : -1; }

}  // namespace gui
