// tarn-gui: the windowed front end.  gui/entry.cpp does the work.
#include "driver/driver.h"
#include "gui/gui.h"

int main(int argc, char** argv) {
    // The profile is a program of its own: --large, or the profile the
    // options dialog saved, starts tarn-gui-large.  When the saved choice
    // cannot be followed (no large program beside this one) the standard
    // profile runs, as it would without the setting.
    driver::selectProfile(argc, argv);
    if (!storage::LARGE_PROFILE && gui::largeProfileSaved()) driver::startLargeProfile(argv);
    platform::initialise(argc, argv);
    return gui::winMain(argc, argv);
}
