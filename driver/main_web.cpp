// The interpreter of the web page (web/): the terminal console on the
// page's device, and ":edit" and ":find" opening the file in the page's
// editor.  The profile is the module's own: the page loads the module of
// the profile the user chose.
#include <emscripten.h>

#include "console/console.h"
#include "driver/driver.h"

namespace {

EM_JS(void, openInPageEditor, (const char* file, int line), {
    Module.tarnDevice.edit(file ? UTF8ToString(file) : "", line);
});

void openInPage(const char* file, int line) { openInPageEditor(file, line); }

}  // namespace

int main(int argc, char** argv) {
    driver::selectProfile(argc, argv);
    console::installTerminal();
    driver::setEditorOpen(openInPage);
    driver::interpreterMain(argc, argv);
}
