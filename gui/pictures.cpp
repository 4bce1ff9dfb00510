// Tarn's own pictures: the toolbar's buttons and icons, the status bar's
// background, the cursors and the application icon.  The icons, cursors
// and the application icon are pixel pictures, one character a pixel (the
// palette below); the button frames and the status bar are made from their
// sizes.
//
// Every icon is 20 by 20 pixels: the "BUTTON" frame (26 by 25) holds it
// three pixels from its left and two from its top, as the toolbar draws it.
#include <cstdint>
#include <vector>

#include "gui/gui.h"

namespace gui {

using namespace platform;

namespace {

// Builds the toolbar, status bar, cursor and icon bitmaps in memory and hands them to the platform
// layer under fixed names. Character pictures pass through pixelsOf, which looks up each character
// with colourOf and yields a row-by-row vector of 0xRRGGBB values; frames, overlay and status bar
// fill such a vector by arithmetic instead. createBitmap turns the vector into a bitmap, and
// registerPictures ties the results to the names. applicationIconPixels stands apart: it returns
// the icon's pixels directly and needs no earlier registration.
constexpr int ICON_SIZE = 20;
// With the icon placed at (3, 2), it covers columns 3 to 22 and rows 2 to 21. The raised frame's
// shadow begins at column 23 and row 22, so the icon just clears it; a larger icon or a smaller
// frame would draw over the bevel.
constexpr int BUTTON_FRAME_WIDTH = 26, BUTTON_FRAME_HEIGHT = 25;
// The side of the square that holds a cursor picture. Both cursor pictures are 18 pixels wide,
// with 19 and 16 rows, and so fit. A new one must fit too, because the mask loop in
// registerCursorPicture stops at the end of the picture and not at the edge of the square.
constexpr int CURSOR_SIZE = 32;
// Red is in the high byte and blue in the low one, as in colourOf. LIGHT and DARK double as the
// mask values of a cursor: all bits set keeps what is under the pixel, no bits set lets the
// picture replace it.
constexpr std::uint32_t FACE = 0xC0C0C0, SHADOW = 0x808080, LIGHT = 0xFFFFFF, DARK = 0x000000;

// The palette of the pixel pictures; '.' is the button face (in cursors:
// no pixel).
std::uint32_t colourOf(char c) {
    // A character without a case here, a mistyped one included, gives the button face and no
    // error. In a cursor such a character still counts as drawn, since the mask tests for '.'
    // alone, so it would show as an opaque grey pixel.
    switch (c) {
    case 'k': return 0x000000;  // black
    case 'w': return 0xFFFFFF;  // white
    case 'g': return 0x808080;  // dark grey
    case 'l': return 0xE0E0E0;  // light grey
    case 'e': return 0x404040;  // near black
    case 'r': return 0x800000;  // dark red
    case 'R': return 0xE00000;  // red
    case 'n': return 0x007000;  // dark green
    case 'N': return 0x00C000;  // green
    case 'b': return 0x000080;  // dark blue
    case 'B': return 0x0040E0;  // blue
    case 'c': return 0x60A0FF;  // light blue
    case 's': return 0xB0D0FF;  // sky
    case 'y': return 0xFFE000;  // yellow
    case 'm': return 0x804000;  // dark brown
    case 'M': return 0xC08040;  // brown
    case 'p': return 0xFFA0A0;  // pink
    default: return FACE;
    }
}

// The templates below take the number of rows from the array's type, so the rows can be edited
// without keeping a count. Each icon has 20 strings of 20 characters; a short or absent row would
// leave button face in its place, and a surplus would be cut off.
const char* const HELP_PICTURE[] = {
    "....................",
    ".......kkkkkk.......",
    ".....kkBBBBBBkk.....",
    "....kBBBBBBBBBBk....",
    "...kBBBBwwwwBBBBk...",
    "..kBBBBwwwwwwBBBBk..",
    "..kBBBwwwBBwwwBBBk..",
    ".kBBBBwwBBBBwwBBBBk.",
    ".kBBBBBBBBBwwwBBBBk.",
    ".kBBBBBBBBwwwBBBBBk.",
    ".kBBBBBBBwwwBBBBBBk.",
    ".kBBBBBBBwwBBBBBBBk.",
    ".kBBBBBBBwwBBBBBBBk.",
    "..kBBBBBBBBBBBBBBk..",
    "..kBBBBBBwwBBBBBBk..",
    "...kBBBBBwwBBBBBk...",
    "....kBBBBBBBBBBk....",
    ".....kkBBBBBBkk.....",
    ".......kkkkkk.......",
    "....................",
};
// Registered as "SCRIPTMANBUTTON", not under the name of the array.
const char* const MODULES_PICTURE[] = {
    "....................",
    "..kkkkkkkkkkkk......",
    "..kwwwwwwwwwwk......",
    "..kwwwwwwwwwwk......",
    "..kwwwkkkkkkkkk.....",
    "..kwwwkwwwwwwwkk....",
    "..kwwwkwwwwwwwkwk...",
    "..kwwwkwwwwwwwkkkk..",
    "..kwwwkwwwwwwwwwwk..",
    "..kwwwkwggggggggwk..",
    "..kwwwkwwwwwwwwwwk..",
    "..kwwwkwggggggggwk..",
    "..kwwwkwwwwwwwwwwk..",
    "..kwwwkwgggggwwwwk..",
    "..kkkkkwwwwwwwwwwk..",
    "......kwggggggggwk..",
    "......kwwwwwwwwwwk..",
    "......kwwwwwwwwwwk..",
    "......kkkkkkkkkkkk..",
    "....................",
};
const char* const COPY_PICTURE[] = {
    "....................",
    "..kkkkkkkkkk........",
    "..kwwwwwwwwk........",
    "..kwggggggwk........",
    "..kwwwwwwwwk........",
    "..kwggggggwk........",
    "..kwwwwwkkkkkkkkkk..",
    "..kwggggkwwwwwwwwk..",
    "..kwwwwwkwggggggwk..",
    "..kwggggkwwwwwwwwk..",
    "..kwwwwwkwggggggwk..",
    "..kkkkkkkwwwwwwwwk..",
    "........kwggggggwk..",
    "........kwwwwwwwwk..",
    "........kwgggggwwk..",
    "........kwwwwwwwwk..",
    "........kwggggggwk..",
    "........kwwwwwwwwk..",
    "........kkkkkkkkkk..",
    "....................",
};
const char* const CUT_PICTURE[] = {
    "....................",
    "....k..........k....",
    "....kk........kk....",
    "....klk......klk....",
    ".....klk....klk.....",
    ".....kllk..kllk.....",
    "......kllkkllk......",
    ".......kllllk.......",
    "........kllk........",
    "........kkkk........",
    ".......kk..kk.......",
    "......kk....kk......",
    "...RRRR......RRRR...",
    "..RRrrRR....RRrrRR..",
    ".RRr..rRR..RRr..rRR.",
    ".RR....RR..RR....RR.",
    ".RRr..rRR..RRr..rRR.",
    "..RRrrRR....RRrrRR..",
    "...RRRR......RRRR...",
    "....................",
};
const char* const PASTE_PICTURE[] = {
    "....................",
    "........kkkk........",
    "...mmmmkwwwwkmmmm...",
    "..mMMMkggggggkMMMm..",
    "..mMMMkkkkkkkkMMMm..",
    "..mMMMMMMMMMMMMMMm..",
    "..mMMkkkkkkkkkkMMm..",
    "..mMMkwwwwwwwwkMMm..",
    "..mMMkwggggggwkMMm..",
    "..mMMkwwwwwwwwkMMm..",
    "..mMMkwggggggwkMMm..",
    "..mMMkwwwwwwwwkMMm..",
    "..mMMkwgggggwwkMMm..",
    "..mMMkwwwwwwwwkMMm..",
    "..mMMkwggggggwkMMm..",
    "..mMMkwwwwwwwwkMMm..",
    "..mMMkkkkkkkkkkMMm..",
    "..mMMMMMMMMMMMMMMm..",
    "..mmmmmmmmmmmmmmmm..",
    "....................",
};
const char* const HIERARCHY_PICTURE[] = {
    "....................",
    "....................",
    "......kkkkkkk.......",
    "......kyyyyyk.......",
    "......kyyyyyk.......",
    "......kyyyyyk.......",
    "......kkkkkkk.......",
    ".........k..........",
    ".........k..........",
    "...kkkkkkkkkkkkk....",
    "...k...........k....",
    "...k...........k....",
    "kkkkkkk.....kkkkkkk.",
    "kccccck.....kccccck.",
    "kccccck.....kccccck.",
    "kccccck.....kccccck.",
    "kkkkkkk.....kkkkkkk.",
    "....................",
    "....................",
    "....................",
};
// Registered as "DELETEBUTTON"; a search for the array's name won't find the places that use the
// bitmap.
const char* const CLEAR_PICTURE[] = {
    "....................",
    "...rr..........rr...",
    "..rRRr........rRRr..",
    ".rRRRRr......rRRRRr.",
    ".rRRRRRr....rRRRRRr.",
    "..rRRRRRr..rRRRRRr..",
    "...rRRRRRrrRRRRRr...",
    "....rRRRRRRRRRRr....",
    ".....rRRRRRRRRr.....",
    "......rRRRRRRr......",
    "......rRRRRRRr......",
    ".....rRRRRRRRRr.....",
    "....rRRRRRRRRRRr....",
    "...rRRRRRrrRRRRRr...",
    "..rRRRRRr..rRRRRRr..",
    ".rRRRRRr....rRRRRRr.",
    ".rRRRRr......rRRRRr.",
    "..rRRr........rRRr..",
    "...rr..........rr...",
    "....................",
};
const char* const RUN_PICTURE[] = {
    "....................",
    "....................",
    "....nnnn............",
    "....nNNnn...........",
    "....nNNNnnn.........",
    "....nNNNNNnn........",
    "....nNNNNNNnnn......",
    "....nNNNNNNNNnn.....",
    "....nNNNNNNNNNnnn...",
    "....nNNNNNNNNNNNn...",
    "....nNNNNNNNNNNNn...",
    "....nNNNNNNNNNnnn...",
    "....nNNNNNNNNnn.....",
    "....nNNNNNNnnn......",
    "....nNNNNNnn........",
    "....nNNNnnn.........",
    "....nNNnn...........",
    "....nnnn............",
    "....................",
    "....................",
};
const char* const STOP_PICTURE[] = {
    "....................",
    "......rrrrrrrr......",
    ".....rrwwwwwwrr.....",
    "....rrwRRRRRRwrr....",
    "...rrwRRRRRRRRwrr...",
    "..rrwRRRRRRRRRRwrr..",
    ".rrwRRRRRRRRRRRRwrr.",
    ".rwRRRRRRRRRRRRRRwr.",
    ".rwRRRRRRRRRRRRRRwr.",
    ".rwRRRwwwwwwwwRRRwr.",
    ".rwRRRwwwwwwwwRRRwr.",
    ".rwRRRRRRRRRRRRRRwr.",
    ".rwRRRRRRRRRRRRRRwr.",
    ".rrwRRRRRRRRRRRRwrr.",
    "..rrwRRRRRRRRRRwrr..",
    "...rrwRRRRRRRRwrr...",
    "....rrwRRRRRRwrr....",
    ".....rrwwwwwwrr.....",
    "......rrrrrrrr......",
    "....................",
};
const char* const OPTIONS_PICTURE[] = {
    "....................",
    "....................",
    "............kkkk....",
    "............kwgk....",
    "..eeeeeeeeeekwgkee..",
    "..wwwwwwwwwwkwgkww..",
    "............kwgk....",
    "............kkkk....",
    ".....kkkk...........",
    ".....kwgk...........",
    "..eeekwgkeeeeeeeee..",
    "..wwwkwgkwwwwwwwww..",
    ".....kwgk...........",
    ".....kkkk...........",
    ".........kkkk.......",
    ".........kwgk.......",
    "..eeeeeeekwgkeeeee..",
    "..wwwwwwwkwgkwwwww..",
    ".........kwgk.......",
    ".........kkkk.......",
};
const char* const EXIT_PICTURE[] = {
    "..kkkkkkkkk.........",
    ".kMMMMMMMMMk........",
    ".kMMMMMMMMMk........",
    ".kMMMMMMMMMk........",
    ".kMMMMMMMMMk.n......",
    ".kMMMMMMMMMknNn.....",
    ".kMMMMMMMMMknNNn....",
    ".kMMMMMMnnnnnNNNn...",
    ".kMMMMMnNNNNNNNNNn..",
    ".kMMMMMnNNNNNNNNNNn.",
    ".kMMMMMnNNNNNNNNNNn.",
    ".kMMMMMnNNNNNNNNNn..",
    ".kMMMMMMnnnnnNNNn...",
    ".kMMMMMMMMMknNNn....",
    ".kMMMMMMMMMknNn.....",
    ".kMMMMMMMMyk.n......",
    ".kMMMMMMMMyk........",
    ".kMMMMMMMMMk........",
    ".kMMMMMMMMMk........",
    "..kkkkkkkkk.........",
};
const char* const EDITOR_PICTURE[] = {
    "..kkkkkkkkkkk.......",
    ".kwwwwwwwwwwwk......",
    ".kwwwwwwwwwwwk..kkk.",
    ".kwwwwwwwwwwwk.kpppk",
    ".kwwggggggggwkkppppk",
    ".kwwwwwwwwwwwkpppppk",
    ".kwwwwwwwwwwkpppppk.",
    ".kwwgggggggkyppppk..",
    ".kwwwwwwwwkyyyppk...",
    ".kwwwwwwwkyyyyyk....",
    ".kwwggggkyyyyyk.....",
    ".kwwwwwkyyyyyk......",
    ".kwwwwkyyyyykk......",
    ".kwwgkyyyyykwk......",
    ".kwwkMyyyykwwk......",
    ".kwwkMMyykwwwk......",
    ".kwkMMMMkgggwk......",
    ".kwwkkkkwwwwwk......",
    ".kwkwwwwwwwwwk......",
    "..kkkkkkkkkkk.......",
};
const char* const RELOAD_PICTURE[] = {
    "........nNn.........",
    "........nNNnn.......",
    "........nNNNNn......",
    ".......nnNNNNNn.....",
    ".....nnNNNNNNNNn....",
    "....nNNNNNNNNNn.....",
    "...nNNNNNNNNNn......",
    "...nNNNNnNNnn..nn...",
    "..nNNNNnnNn...nNNn..",
    "..nNNNn..n...nNNNn..",
    "..nNNNn......nNNNn..",
    "..nNNNn......nNNNn..",
    "..nNNNn......nNNNn..",
    "..nNNNNn....nNNNNn..",
    "...nNNNNnnnnNNNNn...",
    "...nNNNNNNNNNNNNn...",
    "....nNNNNNNNNNNn....",
    ".....nnNNNNNNnn.....",
    ".......nnnnnn.......",
    "....................",
};
// The tip of the finger is at columns 5 and 6 of the first row, which is where the hot spot given
// in registerPictures points. If the drawing is moved, the hot spot has to move with it.
const char* const HAND_CURSOR_PICTURE[] = {
    ".....kk...........",
    "....kwwk..........",
    "....kwwk..........",
    "....kwwk..........",
    "....kwwk..........",
    "....kwwkkk........",
    "....kwwkwwkkk.....",
    "....kwwkwwkwwkk...",
    ".kk.kwwkwwkwwkwk..",
    "kwwkkwwwwwwwwkwwk.",
    "kwwwkwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwwwk.",
    "..kwwwwwwwwwwwwwk.",
    "..kwwwwwwwwwwwwwk.",
    "...kwwwwwwwwwwwk..",
    "...kwwwwwwwwwwwk..",
    "....kwwwwwwwwwk...",
    "....kwwwwwwwwwk...",
    "....kkkkkkkkkkk...",
};
// The '.' characters around the lid and the bin are see-through here, while the 'w' pixels inside
// are solid white.
const char* const GARBAGE_CURSOR_PICTURE[] = {
    "......kkkkkk......",
    "..kkkkkwwwwkkkkk..",
    ".kwwwwwwwwwwwwwwk.",
    ".kggggggggggggggk.",
    ".kkkkkkkkkkkkkkkk.",
    "..kwwgwwgwwgwwgk..",
    "..kwwgwwgwwgwwgk..",
    "..kwwgwwgwwgwwgk..",
    "..kwwgwwgwwgwwgk..",
    "..kwwgwwgwwgwwgk..",
    "..kwwgwwgwwgwwgk..",
    "..kwwgwwgwwgwwgk..",
    "..kwwgwwgwwgwwgk..",
    "..kwwgwwgwwgwwgk..",
    "...kwgwwgwwgwwk...",
    "...kkkkkkkkkkkk...",
};
// This picture is 32 by 32 and has no '.', so none of it falls back to the button face.
const char* const TARN_ICON_PICTURE[] = {
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "kllllllllllllllllllllllllllllllk",
    "kllllllllllllllllllllllllllllllk",
    "kllllllllllllllllllllllllllllllk",
    "ksssssssssssssssssssswwssssssssk",
    "ksssssssssssssssssssswwssssssssk",
    "kssssssssssssssssssswwwwsssssssk",
    "ksssssssswwsssssssswwwwwwssssssk",
    "kssssssswwwwsssssswwwwwwwwsssssk",
    "kssssssswwwwsssssseeeeeeeesssssk",
    "ksssssswwwwwwsssseeeeeeeeeessssk",
    "ksssssggggggggsseeeeeeeeeeeesssk",
    "kssssggggggggggseeeeeeeeeeeesssk",
    "ksssgggggggggggeeeeeeeeeeeeeessk",
    "ksssggggggggggeeeeeeeeeeeeeeeesk",
    "kssgggggggggggeeeeeeeeeeeeeeeesk",
    "ksgggggggggggeeeeeeeeeeeeeeeeeek",
    "kgggggggggggeeeeeeeeeeeeeeeeeeek",
    "kggggggggggeeeeeeeeeeeeeeeeeeeek",
    "knnnnnnnnnnnnnnnnnnnnnnnnnnnnnnk",
    "knnnnnnBBBBBBBBBBBBBBBBBBnnnnnnk",
    "kBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBk",
    "kBBBcccccBBBBBBccccBBBBBccccBBBk",
    "kBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBk",
    "kBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBk",
    "kBBBBBBBcccccBBBBBBcccccBBBBBBBk",
    "kBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBk",
    "kBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBk",
    "kBBccccBBBBBcccccBBBBBBcccccBBBk",
    "kBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBk",
    "kBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
};

// Pixel (x, y) lands at index y * width + x. In HELP_PICTURE the first 'k' of the second row is at
// x = 7, y = 1, so with a width of 20 it sets pixels[27] to black. The picture is never scaled:
// what reaches past width or height is cut off, and what it doesn't cover keeps FACE from the
// vector's construction.
template <size_t N>
std::vector<std::uint32_t> pixelsOf(const char* const (&rows)[N], int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width * height), FACE);
    // Two limits are needed, since a cursor picture has fewer rows than its square while a smaller
    // target may have fewer than the picture. The inner loop likewise stops at the string's end or
    // at the width, whichever comes first.
    for (size_t y = 0; y < N && static_cast<int>(y) < height; ++y)
        for (int x = 0; rows[y][x] && x < width; ++x)
            pixels[y * static_cast<size_t>(width) + static_cast<size_t>(x)] = colourOf(rows[y][x]);
    return pixels;
}

// The vector from pixelsOf is a temporary that lives until the end of the return statement, so its
// data stays valid throughout the createBitmap call. The caller gets the handle and has to
// register or delete it.
template <size_t N>
HBITMAP pictureOf(const char* const (&rows)[N], int size = ICON_SIZE) {
    return createBitmap(size, size, pixelsOf(rows, size, size).data());
}

// A cursor from a pixel picture in the top-left corner of its square:
// '.' and the rest of the square show what is under it.
template <size_t N>
void registerCursorPicture(const char* name, const char* const (&rows)[N], int hotX, int hotY) {
    // The undrawn pixels hold FACE here, not black, so this bitmap alone can't tell a background
    // pixel from a grey one. The mask made next carries that difference.
    std::vector<std::uint32_t> picture = pixelsOf(rows, CURSOR_SIZE, CURSOR_SIZE);
    std::vector<std::uint32_t> mask(picture.size(), LIGHT);
    // The mask starts out see-through everywhere and is darkened under the drawn pixels. For the
    // hand, row 0 darkens mask[5] and mask[6]; row 8 begins at x = 1, which is mask[8 * 32 + 1] =
    // mask[257]. Rows and columns beyond the picture stay see-through.
    for (size_t y = 0; y < N; ++y)
        for (int x = 0; rows[y][x]; ++x)
            if (rows[y][x] != '.') mask[y * CURSOR_SIZE + static_cast<size_t>(x)] = DARK;
    HBITMAP pic = createBitmap(CURSOR_SIZE, CURSOR_SIZE, picture.data());
    HBITMAP msk = createBitmap(CURSOR_SIZE, CURSOR_SIZE, mask.data());
    registerCursor(name, pic, msk, hotX, hotY);
    // The two bitmaps were made for this call and are deleted once the cursor is registered.
    // Bitmaps given to registerBitmap in registerPictures are not deleted there.
    deleteBitmap(pic);
    deleteBitmap(msk);
}

// A raised button (white light above and left, shadow below and right) or
// a pushed one (a thin shadow above and left), in a black frame whose
// corner pixels are left out.
HBITMAP buttonFrame(bool pushed) {
    const int w = BUTTON_FRAME_WIDTH, h = BUTTON_FRAME_HEIGHT;
    std::vector<std::uint32_t> p(static_cast<size_t>(w * h), FACE);
    auto at = [&](int x, int y) -> std::uint32_t& { return p[static_cast<size_t>(y * w + x)]; };
    // Both loops leave out the ends, so the pixels (0, 0), (25, 0), (0, 24) and (25, 24) keep the
    // face colour and the black outline looks rounded.
    for (int x = 1; x < w - 1; ++x) at(x, 0) = at(x, h - 1) = DARK;
    for (int y = 1; y < h - 1; ++y) at(0, y) = at(w - 1, y) = DARK;
    // A pushed button gets its one shadow line at row 1 and column 1, and nothing at the right or
    // bottom, so the face seems to lie below the frame.
    if (pushed) {
        for (int x = 1; x < w - 1; ++x) at(x, 1) = SHADOW;
        for (int y = 1; y < h - 1; ++y) at(1, y) = SHADOW;
    } else {
        // The light lines go in first and the shadows after them. The light row runs to x = 23 and
        // the light column to y = 22, where the two-pixel shadows then cover their last pixels.
        for (int x = 1; x < w - 2; ++x) at(x, 1) = LIGHT;
        for (int y = 1; y < h - 2; ++y) at(1, y) = LIGHT;
        for (int x = 1; x < w - 1; ++x) at(x, h - 2) = at(x, h - 3) = SHADOW;
        for (int y = 1; y < h - 1; ++y) at(w - 2, y) = at(w - 3, y) = SHADOW;
        // The pixels (23, 1) and (1, 22) are where light and shadow meet. Both have just been
        // painted with shadow, so this has to come after the loops; it gives them the face colour
        // to soften the join.
        at(w - 3, 1) = at(1, h - 3) = FACE;
    }
    return createBitmap(w, h, p.data());
}

// Combined with AND over an icon: every other light pixel turns to the
// button face, so that a button that cannot be pressed looks greyed.
HBITMAP disabledOverlay() {
    // A checkerboard: where x + y is even, LIGHT has all bits set and the icon's pixel passes
    // unchanged; where it is odd, FACE limits each colour byte to its top two bits. White becomes
    // 0xC0C0C0 there and the blue 0x0040E0 becomes 0x0040C0, while black stays black.
    std::vector<std::uint32_t> p(ICON_SIZE * ICON_SIZE);
    for (int y = 0; y < ICON_SIZE; ++y)
        for (int x = 0; x < ICON_SIZE; ++x) p[static_cast<size_t>(y * ICON_SIZE + x)] = (x + y) % 2 ? FACE : LIGHT;
    return createBitmap(ICON_SIZE, ICON_SIZE, p.data());
}

// The status bar's background, one column stretched to the bar's width:
// a shadow line and a light line along its top edge over the face; the
// separator is the same lines turned upright.
HBITMAP statusBar() {
    // The bitmap is one pixel wide, so the index is the row. STATUS_HEIGHT must be at least 2 for
    // the two edge lines.
    std::vector<std::uint32_t> p(STATUS_HEIGHT, FACE);
    p[0] = SHADOW;
    p[1] = LIGHT;
    return createBitmap(1, STATUS_HEIGHT, p.data());
}

// Two columns wide, with the left column at the even indexes and the right one at the odd. Row 0
// is shadow in both columns and row 1 is light in both, so the bar's edge lines run on unbroken
// across the separator; from row 2 down it is shadow on the left and light on the right.
HBITMAP statusBarSeparator() {
    std::vector<std::uint32_t> p(2 * STATUS_HEIGHT);
    for (int y = 0; y < STATUS_HEIGHT; ++y) {
        p[static_cast<size_t>(2 * y)] = y == 1 ? LIGHT : SHADOW;
        p[static_cast<size_t>(2 * y + 1)] = y == 0 ? SHADOW : LIGHT;
    }
    return createBitmap(2, STATUS_HEIGHT, p.data());
}

}  // namespace

// The names are what ties the pictures to their users, so a name changed here has to change
// wherever it is looked up. registerResources calls this as its last step.
void registerPictures() {
    registerBitmap("BUTTON", buttonFrame(false));
    registerBitmap("PUSHEDBUTTON", buttonFrame(true));
    registerBitmap("DISABLED", disabledOverlay());
    registerBitmap("STATUSBAR", statusBar());
    registerBitmap("STATUSBARSEP", statusBarSeparator());
    registerBitmap("HELPBUTTON", pictureOf(HELP_PICTURE));
    registerBitmap("SCRIPTMANBUTTON", pictureOf(MODULES_PICTURE));
    registerBitmap("RELOADBUTTON", pictureOf(RELOAD_PICTURE));
    registerBitmap("COPYBUTTON", pictureOf(COPY_PICTURE));
    registerBitmap("CUTBUTTON", pictureOf(CUT_PICTURE));
    registerBitmap("PASTEBUTTON", pictureOf(PASTE_PICTURE));
    registerBitmap("DELETEBUTTON", pictureOf(CLEAR_PICTURE));
    registerBitmap("RUNBUTTON", pictureOf(RUN_PICTURE));
    registerBitmap("STOPBUTTON", pictureOf(STOP_PICTURE));
    registerBitmap("EDITBUTTON", pictureOf(EDITOR_PICTURE));
    registerBitmap("OPTIONSBUTTON", pictureOf(OPTIONS_PICTURE));
    registerBitmap("HIERARCHYBUTTON", pictureOf(HIERARCHY_PICTURE));
    registerBitmap("EXITBUTTON", pictureOf(EXIT_PICTURE));
    // The last two numbers are the hot spot, counted from the top-left corner of the picture: the
    // fingertip for the hand, and a point near the middle of the 18 by 16 bin.
    registerCursorPicture("HANDCURSOR", HAND_CURSOR_PICTURE, 5, 0);
    registerCursorPicture("GARBAGECURSOR", GARBAGE_CURSOR_PICTURE, 8, 8);
    // The size is passed because the default is that of a toolbar icon, which would keep just the
    // top-left 20 by 20 pixels. The about box has an SS_ICON item with the same text, "Tarn". The
    // bitmap is deleted here after registration, as with the cursors.
    HBITMAP icon = pictureOf(TARN_ICON_PICTURE, APPLICATION_ICON_SIZE);
    registerIcon("Tarn", icon);
    deleteBitmap(icon);
}

// A fresh vector of APPLICATION_ICON_SIZE squared values, row by row from the top, which the
// caller owns. It is worked out from the same picture as the registered icon, so an edit to the
// picture changes both.
std::vector<std::uint32_t> applicationIconPixels() {
    return pixelsOf(TARN_ICON_PICTURE, APPLICATION_ICON_SIZE, APPLICATION_ICON_SIZE);
}

}  // namespace gui
