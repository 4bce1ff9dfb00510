// tarn-run: the terminal console and the program runner.
#include "console/console.h"
#include "driver/driver.h"

int main(int argc, char** argv) {
    console::installTerminal();
    driver::runProgram(argc, argv);
}
