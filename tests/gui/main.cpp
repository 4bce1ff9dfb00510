// The test program: the windowing layer runs on the offscreen platform, so
// nothing needs a display.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/platform.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::initialise(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
