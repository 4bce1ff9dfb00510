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
#include <utility>
#include <vector>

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
        driver::setEditorShow([](std::vector<std::string>&, bool) {});
    }
    void TearDown() override {
        driver::setEditorShow(nullptr);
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

// The front end's EditorShow sees whether the setting is the user's and
// what it changes is what is started.
TEST_F(DetachedEditor, TheFrontEndMayChangeWhatIsStarted) {
    static bool users;
    static std::string wrapper;
    wrapper = script;
    driver::setEditorShow([](std::vector<std::string>& args, bool usersSetting) {
        users = usersSetting;
        args.insert(args.begin(), wrapper);
    });
    setenv("EDITOR", "inner-editor", 1);
    driver::setOptionDefaults();
    ASSERT_EQ(errorOf([] { driver::runEditor(3, "a.hs"); }), "");
    EXPECT_FALSE(users);
    std::string args;
    for (int i = 0; i < 100 && (args = readFile(script + ".args")).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(args, "inner-editor\na.hs\n");

    // A setting given with -E, or a new one from the options dialog, is
    // the user's; the dialog's unchanged default stays the default.
    driver::setOptionDefaults();
    driver::setEditorCommand("inner-editor");
    EXPECT_FALSE(driver::editorIsUsers());
    driver::setEditorCommand("other-editor");
    EXPECT_TRUE(driver::editorIsUsers());
    driver::setOptionDefaults();
    ASSERT_EQ(errorOf([] { driver::applyOptionString("-Einner-editor"); }), "");
    EXPECT_TRUE(driver::editorIsUsers());
    unsetenv("EDITOR");
    driver::setOptionDefaults();
}

// The default editor: EDITOR, else vi; where the front end shows the
// editor in a window of its own, VISUAL comes first.
TEST(EditorDefault, VisualComesFirstOnlyWhereTheEditorIsShown) {
    struct Case {
        bool shown;
        const char* visual;
        const char* editor;
        const char* setting;
    };
    const Case cases[] = {
        {false, "gvim", "nano", "nano"}, {false, "gvim", nullptr, "vi"}, {true, "gvim", "nano", "gvim"},
        {true, nullptr, "nano", "nano"}, {true, "", "nano", "nano"},     {true, nullptr, nullptr, "vi"},
    };
    for (const Case& c : cases) {
        driver::setEditorShow(c.shown ? [](std::vector<std::string>&, bool) {} : driver::EditorShow{});
        for (auto [name, value] : {std::pair{"VISUAL", c.visual}, std::pair{"EDITOR", c.editor}})
            value ? setenv(name, value, 1) : unsetenv(name);
        driver::setOptionDefaults();
        EXPECT_STREQ(driver::editorCommand(), c.setting) << c.shown << " " << (c.visual ? c.visual : "-");
        EXPECT_FALSE(driver::editorIsUsers());
    }
    driver::setEditorShow(nullptr);
    unsetenv("VISUAL");
    unsetenv("EDITOR");
    driver::setOptionDefaults();
}

TEST_F(DetachedEditor, MissingProgramIsReported) {
    std::string setting = "-E" + dir + "/nosuch";
    ASSERT_EQ(errorOf([&] { driver::applyOptionString(setting.c_str()); }), "");
    EXPECT_EQ(errorOf([] { driver::runEditor(0, "a.hs"); }),
              "ERROR: Unable to start editor \"" + dir + "/nosuch\": No such file or directory\n");
}

}  // namespace
