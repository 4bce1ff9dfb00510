// tarn: the terminal front end.  It installs the terminal console and hands
// the command line to the interpreter, which never returns.
#include "console/console.h"
#include "driver/driver.h"

int main(int argc, char** argv) {
    console::installTerminal();
    driver::interpreterMain(argc, argv);
}
