// tarn-run: the terminal console and the program runner.
#include "console/console.h"
#include "driver/driver.h"

int main(int argc, char** argv) {
    driver::selectProfile(argc, argv);
    console::installTerminal();
    driver::runProgram(argc, argv);
}
