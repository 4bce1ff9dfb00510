// tarn-gui: the windowed front end.  gui/entry.cpp does the work.
#include "gui/gui.h"

int main(int argc, char** argv) {
    platform::initialise(argc, argv);
    return gui::winMain(argc, argv);
}
