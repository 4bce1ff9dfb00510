// Until the browsers and the class hierarchy window are built, their
// commands say so.
#include "gui/browsers.h"

#include <string>

namespace gui {

using namespace platform;

namespace {

void notBuiltYet(HWND owner, const char* what) {
    std::string text = std::string(what) + " is not built yet in this version of Tarn.";
    messageBox(owner, text.c_str(), "Tarn", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

void browseClasses(HWND owner) { notBuiltYet(owner, "The class browser"); }
void browseNames(HWND owner) { notBuiltYet(owner, "The name browser"); }
void browseTycons(HWND owner) { notBuiltYet(owner, "The type constructor browser"); }
void showClassHierarchy(HWND owner) { notBuiltYet(owner, "The class hierarchy window"); }

}  // namespace gui
