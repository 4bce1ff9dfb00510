// The console's font on hosts without the face it asks for, when the
// system's "fixed" font is proportional: the host's fonts are replaced by a
// fontconfig set-up of our own before the windowing layer starts.
//   TARN_FONT_HOST=proportional-monospace  "monospace" names a proportional
//                                          face, a fixed-pitch one exists
//   TARN_FONT_HOST=no-fixed-pitch          the host has no fixed-pitch face
// Whatever the host, the glyphs keep to whole-pixel cells: none reaches
// into its neighbours, none is cut by them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console_fixture.h"

using namespace platform;

namespace {

// A glyph's ink in the columns of the pixel rows of a console row, as a
// string of '#' (not background) and '.'.
std::string inkOf(HWND console, int left, int right, int top, int bottom) {
    std::string ink;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) ink.push_back(getPixel(console, x, y) == rgb(255, 255, 255) ? '.' : '#');
        ink.push_back('\n');
    }
    return ink;
}

}  // namespace

TEST_F(ConsoleTest, EveryGlyphKeepsToItsCell) {
    EXPECT_EQ(state().charWidth, 7);
    // Both palettes' glyphs of the ANSI set that have ink.
    std::string glyphs;
    for (int c = 33; c < 127; ++c) glyphs.push_back(static_cast<char>(c));
    for (int c = 0xa1; c <= 0xff; ++c) glyphs.push_back(static_cast<char>(c));
    const int w = state().charWidth;
    int row = 1;
    for (size_t i = 0; i < glyphs.size(); i += 20, row += 2) {
        // Alone, two cells apart, on one row; between two wide glyphs on the next.
        at(1, row);
        std::string alone, crowded;
        for (size_t k = i; k < std::min(glyphs.size(), i + 20); ++k) {
            alone += std::string(" ") + glyphs[k] + " ";
            crowded += std::string("W") + glyphs[k] + "W";
        }
        put(alone.c_str());
        at(1, row + 1);
        put(crowded.c_str());
        updateWindow(console);
        for (size_t k = i; k < std::min(glyphs.size(), i + 20); ++k) {
            const int column = 3 * static_cast<int>(k - i) + 2;
            const Rect cellAlone = cellBox(column, row), cellCrowded = cellBox(column, row + 1);
            // Nothing of it in the blank cells beside it.
            EXPECT_TRUE(cellIsBlank(column - 1, row) && cellIsBlank(column + 1, row))
                << "glyph 0x" << std::hex << (static_cast<unsigned char>(glyphs[k]) + 0) << " overflows its cell";
            // The same picture with neighbours drawn over both sides.
            EXPECT_EQ(inkOf(console, cellAlone.left, cellAlone.left + w, cellAlone.top, cellAlone.bottom),
                      inkOf(console, cellCrowded.left, cellCrowded.left + w, cellCrowded.top, cellCrowded.bottom))
                << "glyph 0x" << std::hex << (static_cast<unsigned char>(glyphs[k]) + 0) << " is cut by its neighbours";
        }
    }
    // Eighty columns are eighty cells.
    at(80, 1);
    EXPECT_EQ(cellBox(80, 1).left, console::CELL_MARGIN + 79 * w);
}

TEST(FontFallback, AFixedPitchRequestIsLaidOutInCells) {
    LogFont lf;
    lf.height = 15;
    lf.width = 7;
    lf.pitchAndFamily = FIXED_PITCH | FF_MODERN;
    lf.faceName = "No Such Face";
    HFONT font = createFont(lf);
    HDC dc = createCompatibleDC(nullptr);
    HFONT old = selectFont(dc, font);
    TextMetrics tm;
    getTextMetrics(dc, &tm);
    EXPECT_TRUE(tm.fixedPitch);
    EXPECT_EQ(tm.aveCharWidth, 7);
    EXPECT_EQ(getTextExtent(dc, "WiWi", 4).cx, 28);
    selectFont(dc, old);
    deleteDC(dc);
    deleteFont(font);
}

// ---------------------------------------------------------------- the host's fonts

namespace {

std::filesystem::path fontDirectory;

// A fontconfig set-up with only the given faces, "monospace" bound to the
// proportional one.
bool makeFontHost(const std::string& host) {
    char pattern[] = "/tmp/tarn-fonts-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    fontDirectory = pattern;
    const std::filesystem::path faces = fontDirectory / "faces";
    std::filesystem::create_directory(faces);
    std::filesystem::create_symlink(TARN_SANS_FONT, faces / "sans.ttf");
    if (host == "proportional-monospace")
        std::filesystem::create_symlink(TARN_MONO_FONT, faces / "mono.ttf");
    else if (host != "no-fixed-pitch")
        return false;
    std::ofstream conf(fontDirectory / "fonts.conf");
    conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
         << "  <dir>" << faces.string() << "</dir>\n"
         << "  <cachedir>" << (fontDirectory / "cache").string() << "</cachedir>\n"
         << "  <alias binding=\"strong\"><family>monospace</family>"
         << "<prefer><family>DejaVu Sans</family></prefer></alias>\n"
         << "</fontconfig>\n";
    conf.close();
    setenv("FONTCONFIG_FILE", (fontDirectory / "fonts.conf").c_str(), 1);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const char* host = std::getenv("TARN_FONT_HOST");
    if (!host || !makeFontHost(host)) {
        std::fprintf(stderr, "set TARN_FONT_HOST to proportional-monospace or no-fixed-pitch\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::initialise(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(fontDirectory, ignored);
    return status;
}
