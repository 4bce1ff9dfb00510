// The settings file "Tarn.ini": the option string and the console's size,
// kept between runs.
//
//   [Tarn]
//   Options=-s -t +f -g ... -h28000 -p"%s> " ...
//   Profile=large             (or standard, the default)
//   [Screen]
//   Rows=25
//   Columns=80
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/driver.h"
#include "gui/gui.h"
#include "gui/profile.h"

namespace gui {

using namespace platform;

namespace {

// Room for the whole option string the options dialog can make (four
// settings of up to 300 characters each, quoted): a shorter limit would cut
// off the end of a string Tarn itself wrote, and the cut word would be an
// error at the next start.
constexpr int OPTIONS_LENGTH = 4096;

// Sizes a console can be made with; a value outside them, or no number at
// all, counts as missing.
constexpr int MIN_ROWS = 5, MAX_ROWS = 100;
constexpr int MIN_COLUMNS = 20, MAX_COLUMNS = 250;

constexpr const char* LARGE_PROFILE_VALUE = "large";
constexpr const char* STANDARD_PROFILE_VALUE = "standard";
constexpr int PROFILE_LENGTH = 16;

int sizeSetting(const char* key, int fallback, int low, int high, const std::string& file) {
    const int value = getProfileInt("Screen", key, fallback, file);
    return value >= low && value <= high ? value : fallback;
}

}  // namespace

// $XDG_CONFIG_HOME/tarn/Tarn.ini, else ~/.config/tarn/Tarn.ini.  A relative
// XDG_CONFIG_HOME is no valid setting and is passed over.
std::string settingsFileName() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/tarn/Tarn.ini";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const struct passwd* pw = getpwuid(getuid());
        home = pw && pw->pw_dir ? pw->pw_dir : "/tmp";
    }
    return std::string(home) + "/.config/tarn/Tarn.ini";
}

void readSettings() {
    const std::string file = settingsFileName();
    static char options[OPTIONS_LENGTH];
    getProfileString("Tarn", "Options", "", options, sizeof options, file);
    ui.settingsOptions = options;
    ui.rows = sizeSetting("Rows", DEFAULT_ROWS, MIN_ROWS, MAX_ROWS, file);
    ui.columns = sizeSetting("Columns", DEFAULT_COLUMNS, MIN_COLUMNS, MAX_COLUMNS, file);
    ui.largeProfile = largeProfileSaved();
}

// Any value but "large" (and no value) is the standard profile.
bool largeProfileSaved() {
    char profile[PROFILE_LENGTH];
    getProfileString("Tarn", "Profile", "", profile, sizeof profile, settingsFileName());
    return std::strcmp(profile, LARGE_PROFILE_VALUE) == 0;
}

void writeSettings() {
    const std::string file = settingsFileName();
    char number[16];
    writeProfileString("Tarn", "Options", driver::optionsToText(), file);
    writeProfileString("Tarn", "Profile", ui.largeProfile ? LARGE_PROFILE_VALUE : STANDARD_PROFILE_VALUE, file);
    std::snprintf(number, sizeof number, "%d", ui.rows);
    writeProfileString("Screen", "Rows", number, file);
    std::snprintf(number, sizeof number, "%d", ui.columns);
    writeProfileString("Screen", "Columns", number, file);
    if (!writeProfileString(nullptr, nullptr, nullptr, file)) {
        const std::string text = "The settings could not be saved in \"" + file + "\": " + profileError();
        messageBox(ui.main, text.c_str(), APPLICATION_TITLE, MB_ICONEXCLAMATION | MB_OK);
    }
}

}  // namespace gui
