// The editor as a windowed front end starts it: runEditor returns at once,
// the editor gets its argument vector all the same, a program that cannot
// be started is still reported, and an editor that has ended is collected.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "driver/driver.h"
#include "driver/internal.h"
#include "test_console.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string readFile(const std::string& name) {
    std::ifstream f(name);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The error text the call reported, or "" when it returned.
template <typename F>
std::string errorOf(F&& f) {
    testing_console::install();
    try {
        f();
    } catch (const driver::RecoveryJump&) {
        return testing_console::capture().out;
    }
    return "";
}

class DetachedEditor : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/tarn_editor_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        // Takes its time, then writes its arguments one a line and ends.
        script = dir + "/slow";
        std::ofstream(script) << "#!/bin/sh\nsleep 1\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n";
        chmod(script.c_str(), 0755);
        driver::setEditorWaits(false);
    }
    void TearDown() override {
        driver::setEditorWaits(true);
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    std::string dir, script;
};

TEST_F(DetachedEditor, StartsAndGoesOn) {
    std::string setting = "-E\"" + script + " -l%d %s\"";
    ASSERT_EQ(errorOf([&] { driver::applyOptionString(setting.c_str()); }), "");
    Clock::time_point start = Clock::now();
    ASSERT_EQ(errorOf([] { driver::runEditor(12, "it's a b.hs"); }), "");
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    std::string args;
    for (int i = 0; i < 100 && (args = readFile(script + ".args")).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(args, "-l12\nit's a b.hs\n");

    // Once it has ended it is collected: no child is left to wait for.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    driver::reapEditors();
    int status;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(DetachedEditor, MissingProgramIsReported) {
    std::string setting = "-E" + dir + "/nosuch";
    ASSERT_EQ(errorOf([&] { driver::applyOptionString(setting.c_str()); }), "");
    EXPECT_EQ(errorOf([] { driver::runEditor(0, "a.hs"); }),
              "ERROR: Unable to start editor \"" + dir + "/nosuch\": No such file or directory\n");
}

}  // namespace
