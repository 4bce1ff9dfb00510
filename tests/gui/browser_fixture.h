// The interpreter with the real prelude loaded (or, for the tests of empty
// tables, nothing at all), an owner window for the browsers, a stand-in
// editor program (started by the driver's editor runner) and message boxes
// answered by a recorder; and a driver that runs steps inside a modal
// browser, one step per message, under a watchdog.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/browsers.h"
#include "platform/platform.h"
#include "storage/storage.h"

class BrowserTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { startInterpreter(true); }
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;
    static void startInterpreter(bool withPrelude);

    // Loads a script on top of the prelude; its file name.
    std::string load(const char* text);

    // Runs each step with the browser's dialog, in turn, while the browser
    // is open, then closes it with "C&lose".  A browser still open after
    // the watchdog's time fails the test and is closed.
    using Step = std::function<void(platform::HWND dialog)>;
    void browse(void (*open)(platform::HWND owner), std::vector<Step> steps);

    // A user's clicks on a button, on a list's row (once or twice) and
    // the text typed over a field's.
    static void command(platform::HWND dialog, int id);
    static void select(platform::HWND dialog, int list, int row);
    static void doubleClick(platform::HWND dialog, int list, int row);
    static void type(platform::HWND dialog, int field, const char* text);

    // What a list shows.
    static int count(platform::HWND dialog, int list);
    static int selection(platform::HWND dialog, int list);
    static std::string text(platform::HWND dialog, int list, int row);  // lists with strings
    static platform::LPARAM data(platform::HWND dialog, int list, int row);
    static platform::Rect lineBox(platform::HWND dialog, int list, int row);
    // A pixel of a list line, after the list has drawn itself.
    static platform::COLORREF linePixel(platform::HWND dialog, int list, int row, int x, int y);
    static int rowOfData(platform::HWND dialog, int list, platform::LPARAM value);
    static int rowOfText(platform::HWND dialog, int list, const std::string& value);

    static storage::Class classNamed(const char* name);
    static storage::Name nameNamed(const char* name);
    static storage::Tycon tyconNamed(const char* name);
    static std::string preludeFile();

    struct Edit {
        std::string file;
        int line;
    };
    static std::vector<Edit> edits;          // what the stand-in editor was asked, once browse returns
    static std::vector<std::string> boxes;   // message box texts
    platform::HWND owner = nullptr;

private:
    std::vector<std::string> files;
};

// The same with nothing loaded: no script has been read, so every table
// is empty but for what the interpreter builds in.
class EmptyTablesTest : public BrowserTest {
public:
    static void SetUpTestSuite() { startInterpreter(false); }
};

// The colour of a picture resource's pixel, as it is registered.
platform::COLORREF resourcePixel(const char* bitmap, int x, int y);
