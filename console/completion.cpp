// Tab completion for the terminal's line editor.  The console knows nothing
// of the names a line may use: the driver installs a hook that says where
// the word before the cursor begins and offers the words that may stand
// there.  What is offered is kept only while one completion is looked up.
#include <algorithm>

#include "console/console.h"
#include "console/terminal.h"

namespace console {

namespace {

struct State {
    Completer completer = nullptr;
    std::vector<std::string> offered;
};
State state;

constexpr int COLUMN_GAP = 2;  // blanks between the columns of a listing

}  // namespace

void setCompleter(Completer completer) { state.completer = completer; }

void offerCompletion(const char* word) { state.offered.emplace_back(word); }

namespace terminal {

Completions findCompletions(const char* line, int cursor) {
    Completions found;
    if (!state.completer) return found;
    state.offered.clear();
    int start = state.completer(line, cursor);
    found.asked = true;
    if (start >= 0 && start <= cursor) {
        const std::string typed(line + start, line + cursor);
        found.start = start;
        for (std::string& w : state.offered)
            if (w.compare(0, typed.size(), typed) == 0) found.words.push_back(std::move(w));
        std::sort(found.words.begin(), found.words.end());
        found.words.erase(std::unique(found.words.begin(), found.words.end()), found.words.end());
    }
    state.offered.clear();
    return found;
}

std::string commonPrefix(const std::vector<std::string>& words) {
    if (words.empty()) return "";
    std::string common = words.front();
    for (const std::string& w : words) {
        size_t n = 0;
        while (n < common.size() && n < w.size() && common[n] == w[n]) ++n;
        common.resize(n);
    }
    return common;
}

// As many columns as fit without touching the last column of the terminal,
// so that no row wraps unless one word is wider than the terminal.
std::string completionListing(const std::vector<std::string>& words, int width) {
    size_t longest = 0;
    for (const std::string& w : words) longest = std::max(longest, w.size());
    const int columnWidth = static_cast<int>(longest) + COLUMN_GAP;
    const int columns = std::max(1, (width - 1 + COLUMN_GAP) / columnWidth);
    const int count = static_cast<int>(words.size());
    const int rows = (count + columns - 1) / columns;
    std::string text;
    for (int r = 0; r < rows; ++r) {
        std::string row;
        for (int c = 0; c < columns && c * rows + r < count; ++c) {
            row.resize(static_cast<size_t>(columnWidth) * c, ' ');
            row += words[c * rows + r];
        }
        text += row + "\r\n";
    }
    return text;
}

}  // namespace terminal

}  // namespace console
