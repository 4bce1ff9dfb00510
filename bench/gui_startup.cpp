// gui_startup: the time from starting the windowed front end to its first
// painted prompt.  The front end runs as tarn-gui does; a timer on a hidden
// window of its own notices the prompt, has every window paint what is
// pending, and prints the time since TARN_BENCH_T0 (CLOCK_REALTIME in
// nanoseconds, set by the caller just before it starts the program, so that
// loading the program and its libraries counts too), then quits.
//   TARN_BENCH_T0=$(date +%s%N) QT_QPA_PLATFORM=offscreen build/bench/gui_startup
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/window.h"
#include "gui/gui.h"
#include "platform/platform.h"

using namespace platform;

namespace {

long long startNs = 0;

long long nowNs() {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

bool promptShown() {
    console::ConsoleState* s = console::consoleStateOf(gui::ui.console);
    if (!s || !s->lineInputActive || s->cursorColumn < 3) return false;
    const char* cells = console::cellChars(*s) + console::cellIndex(*s, 1, s->cursorRow);
    return cells[s->cursorColumn - 3] == '>' && cells[s->cursorColumn - 2] == ' ';
}

LRESULT watcher(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER || !promptShown()) return defWindowProc(hwnd, message, wParam, lParam);
    updateWindow(gui::ui.main);
    updateWindow(gui::ui.console);
    std::printf("tarn-gui start-up to the first painted prompt: %.1f ms\n", (nowNs() - startNs) / 1e6);
    std::fflush(stdout);
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    const char* t0 = std::getenv("TARN_BENCH_T0");
    startNs = t0 ? std::atoll(t0) : nowNs();
    platform::initialise(argc, argv);
    WindowClass wc;
    wc.proc = watcher;
    wc.className = "TarnBenchWatcher";
    registerClass(wc);
    HWND w = createWindow("TarnBenchWatcher", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, 0);
    setTimer(w, 1, 1);
    return gui::winMain(argc, argv);
}
