// tarn: the terminal front end.  It installs the terminal console, keeps
// the history of entered lines between sessions, and hands the command line
// to the interpreter, which never returns.
#include "console/console.h"
#include "driver/driver.h"

int main(int argc, char** argv) {
    driver::selectProfile(argc, argv);
    console::installTerminal();
    console::keepHistoryBetweenSessions();
    driver::interpreterMain(argc, argv);
}
