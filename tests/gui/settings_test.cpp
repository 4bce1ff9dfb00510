// The settings file's reader and writer: the old INI format, matched
// without regard to case, every line Tarn does not know kept as it was,
// and files that are missing, empty, binary or huge handled sanely.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "gui/profile.h"

using namespace gui;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/tarn-settings-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        base = dir;
        // Each test its own file: the reader keeps what it read.
        static int serial = 0;
        file = base + "/sub/Tarn" + std::to_string(++serial) + ".ini";
    }
    void TearDown() override { std::system(("rm -rf '" + base + "'").c_str()); }
    void put(const std::string& text) {
        mkdir((base + "/sub").c_str(), 0755);
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string disk() const {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string value(const char* section, const char* key, int size = 300) const {
        std::string buffer(static_cast<size_t>(size), '\0');
        const int n = getProfileString(section, key, "<none>", buffer.data(), size, file);
        return buffer.substr(0, static_cast<size_t>(n));
    }
    std::string base, file;
};

}  // namespace

TEST_F(SettingsTest, AMissingFileGivesTheDefaultsAndIsMadeWithItsDirectory) {
    EXPECT_EQ(value("Tarn", "Options"), "<none>");
    EXPECT_EQ(getProfileInt("Screen", "Rows", 25, file), 25);
    EXPECT_TRUE(writeProfileString("Tarn", "Options", "+t -s", file));
    EXPECT_TRUE(writeProfileString("Screen", "Rows", "30", file));
    EXPECT_EQ(disk(), "") << "written before the flush";
    EXPECT_TRUE(writeProfileString(nullptr, nullptr, nullptr, file));
    EXPECT_EQ(disk(), "[Tarn]\nOptions=+t -s\n\n[Screen]\nRows=30\n");
}

TEST_F(SettingsTest, NamesMatchWithoutCaseAndEveryOtherLineIsKept) {
    const std::string before =
        "; Tarn's settings\r\n[ tarn ]\r\n  OPTIONS =  -s +t  \r\nColour=blue\r\n\r\n[Other]\r\nRows=99\r\n# end";
    put(before);
    EXPECT_EQ(value("TARN", "options"), "-s +t");
    EXPECT_EQ(value("Tarn", "Options", 4), "-s ") << "read up to the length given";
    EXPECT_EQ(getProfileInt("Other", "rows", 0, file), 99);
    EXPECT_EQ(value("Screen", "Rows"), "<none>") << "a key of another section";
    writeProfileString("Tarn", "Options", "+k", file);
    writeProfileString("Tarn", "Editor", "vi", file);
    writeProfileString("Screen", "Columns", "100", file);
    ASSERT_TRUE(writeProfileString(nullptr, nullptr, nullptr, file));
    // A new key goes after the section's last line that is not blank, a new
    // section after a blank line at the end.
    EXPECT_EQ(disk(),
              "; Tarn's settings\r\n[ tarn ]\r\nOptions=+k\nColour=blue\r\nEditor=vi\n\r\n[Other]\r\nRows=99\r\n# end\n"
              "\n[Screen]\nColumns=100\n");
}

TEST_F(SettingsTest, EmptyBinaryAndHugeFiles) {
    put("");
    EXPECT_EQ(value("Tarn", "Options"), "<none>");
    // Bytes that are no text around a line that is a setting.
    const std::string binary = std::string("\x00\xff\xfe[\x01\n", 6) + "[Screen]\nRows=40\n" + std::string("\x00\x80=\x00\n", 5);
    file += "b";
    put(binary);
    EXPECT_EQ(getProfileInt("Screen", "Rows", 25, file), 40);
    writeProfileString("Screen", "Rows", "41", file);
    ASSERT_TRUE(writeProfileString(nullptr, nullptr, nullptr, file));
    std::string expected = binary;
    expected.replace(expected.find("Rows=40"), 7, "Rows=41");
    EXPECT_EQ(disk(), expected);
    // A file far larger than any settings file is neither read nor replaced.
    file += "h";
    const std::string huge = "[Screen]\nRows=50\n" + std::string(PROFILE_SIZE_LIMIT + 10, 'x');
    put(huge);
    EXPECT_EQ(getProfileInt("Screen", "Rows", 25, file), 25);
    writeProfileString("Screen", "Rows", "60", file);
    EXPECT_FALSE(writeProfileString(nullptr, nullptr, nullptr, file));
    EXPECT_NE(std::string(profileError()), "");
    EXPECT_EQ(disk().size(), huge.size());
}

TEST_F(SettingsTest, NumbersOutOfReachAreMissing) {
    put("[Screen]\nRows=abc\nColumns=99999999999\nHeight=-12x\n");
    EXPECT_EQ(getProfileInt("Screen", "Rows", 25, file), 25);
    EXPECT_EQ(getProfileInt("Screen", "Columns", 80, file), 80);
    EXPECT_EQ(getProfileInt("Screen", "Height", 0, file), -12);
}

TEST_F(SettingsTest, AFileThatCannotBeWrittenSaysWhy) {
    put("not a directory");  // the file stands where the directory would go
    file += "/Tarn.ini";
    writeProfileString("Tarn", "Options", "+t", file);
    EXPECT_FALSE(writeProfileString(nullptr, nullptr, nullptr, file));
    EXPECT_NE(std::string(profileError()), "");
}
