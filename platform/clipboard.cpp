// The clipboard, plain text only.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/internal.h"

namespace platform {

// ---------------------------------------------------------------- clipboard

namespace {
// One record serves the whole process. The text is kept here because getClipboardText returns a
// bare pointer that needs an owner.
struct ClipboardState {
    bool open = false;
    std::string text;  // what getClipboardText handed out, valid while open
};
ClipboardState clip;

// The window code's clipboard text ends its lines with "\r\n"; the host's
// with "\n".
std::string toHost(const char* text) {
    std::string r;
    // A "\r" is dropped just before "\n", so a lone one survives. Reading p[1] at the last
    // character meets the terminator.
    for (const char* p = text; *p; ++p)
        if (!(p[0] == '\r' && p[1] == '\n')) r.push_back(*p);
    return r;
}
std::string fromHost(const std::string& text) {
    std::string r;
    r.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A "\r" is added just where none precedes, so "a\nb" becomes "a\r\nb" while "a\r\nb"
        // stays as it is.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) r.push_back('\r');
        r.push_back(text[i]);
    }
    return r;
}
}  // namespace

bool openClipboard(HWND) {
    // A second open fails until closeClipboard is called.
    if (clip.open || !QGuiApplication::clipboard()) return false;
    clip.open = true;
    return true;
}

void closeClipboard() {
    clip.open = false;
    // From here on the pointer from getClipboardText is invalid.
    clip.text.clear();
    clip.text.shrink_to_fit();
}

void emptyClipboard() {
    if (clip.open) QGuiApplication::clipboard()->clear();
}

bool setClipboardText(const char* text) {
    if (!clip.open || !text) return false;
    std::string host = toHost(text);
    QGuiApplication::clipboard()->setText(ansiToQt(host.data(), static_cast<int>(host.size())));
    return true;
}

const char* getClipboardText() {
    if (!clip.open) return nullptr;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) return nullptr;
    // Replaces the text of an earlier call, whose pointer must no longer be used.
    clip.text = fromHost(qtToAnsi(data->text()));
    return clip.text.c_str();
}

// Needs no open clipboard. Empty text counts as none.
bool isClipboardTextAvailable() {
    QClipboard* c = QGuiApplication::clipboard();
    if (!c) return false;
    const QMimeData* data = c->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

}  // namespace platform
