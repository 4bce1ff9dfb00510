// The browsers' pictures and the class hierarchy window's cursor, drawn
// into pixel arrays when they are first needed and registered as bitmap
// and cursor resources.
//
// A line's picture is 16 x 15 pixels: a coloured tile with a white letter,
// square for what lives among the types (classes, instances, type
// constructors) and round for what lives among the values (names,
// constructors, selectors, members, primitives).  Around the tile is the
// key colour, which the browsers replace by the line's background.
#include <cstdint>
#include <vector>

#include "gui/browser_resources.h"
#include "gui/browsers.h"

namespace gui {

using namespace platform;

namespace {

using Pixel = std::uint32_t;  // 0x00RRGGBB, as createBitmap takes them
constexpr Pixel KEY = 0x008080;
constexpr Pixel WHITE = 0xFFFFFF;
constexpr Pixel BLACK = 0x000000;

struct Canvas {
    int width, height;
    std::vector<Pixel> pixels;

    Canvas(int w, int h, Pixel background) : width(w), height(h), pixels(static_cast<size_t>(w * h), background) {}
    void set(int x, int y, Pixel c) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y * width + x)] = c;
    }
    Pixel at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    // The rectangle from (left, top) to (right, bottom), both included.
    void fill(int left, int top, int right, int bottom, Pixel c) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) set(x, y, c);
    }
    void frame(int left, int top, int right, int bottom, Pixel c) {
        for (int x = left; x <= right; ++x) set(x, top, c), set(x, bottom, c);
        for (int y = top; y <= bottom; ++y) set(left, y, c), set(right, y, c);
    }
    void line(int x0, int y0, int x1, int y1, Pixel c) {
        const int dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 > y0 ? y0 - y1 : y1 - y0;
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        for (int error = dx + dy;;) {
            set(x0, y0, c);
            if (x0 == x1 && y0 == y1) return;
            const int e2 = 2 * error;
            if (e2 >= dy) error += dy, x0 += sx;
            if (e2 <= dx) error += dx, y0 += sy;
        }
    }
    // A glyph of rows of '#' and '.', each '#' drawn as a scale x scale block.
    void glyph(const char* const* rows, int count, int x, int y, Pixel c, int scale = 1) {
        for (int r = 0; r < count; ++r)
            for (int k = 0; rows[r][k]; ++k)
                if (rows[r][k] == '#') fill(x + k * scale, y + r * scale, x + k * scale + scale - 1, y + r * scale + scale - 1, c);
    }
    HBITMAP bitmap() const { return createBitmap(width, height, pixels.data()); }
};

// Letters five pixels wide and seven high.
struct Letter {
    const char* rows[7];
};
constexpr Letter LETTER_C = {{".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}};
constexpr Letter LETTER_I = {{".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}};
constexpr Letter LETTER_M = {{"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}};
constexpr Letter LETTER_N = {{"#...#", "##..#", "##..#", "#.#.#", "#..##", "#..##", "#...#"}};
constexpr Letter LETTER_P = {{"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}};
constexpr Letter LETTER_S = {{".###.", "#...#", "#....", ".###.", "....#", "#...#", ".###."}};
constexpr Letter LETTER_T = {{"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}};
constexpr Letter LETTER_D = {{"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}};
constexpr Letter LETTER_EQUALS = {{".....", ".....", "#####", ".....", "#####", ".....", "....."}};
constexpr Letter LETTER_LAMBDA = {{"##...", "..#..", "..#..", ".##..", ".#.#.", "#..#.", "#...#"}};

Pixel darker(Pixel c) {
    const Pixel r = (c >> 16) & 0xff, g = (c >> 8) & 0xff, b = c & 0xff;
    return ((r * 3 / 5) << 16) | ((g * 3 / 5) << 8) | (b * 3 / 5);
}

enum Shape { SQUARE, ROUND };

// A line's picture: the tile in columns and rows 1 to 13, the letter in its
// middle.
HBITMAP linePicture(Shape shape, Pixel colour, const Letter& letter) {
    Canvas c(16, 15, KEY);
    const Pixel edge = darker(colour);
    for (int y = 1; y <= 13; ++y)
        for (int x = 1; x <= 13; ++x) {
            const int dx = x - 7, dy = y - 7, d = dx * dx + dy * dy;
            const bool corner = (x == 1 || x == 13) && (y == 1 || y == 13);
            if (shape == SQUARE && !corner) c.set(x, y, x == 1 || x == 13 || y == 1 || y == 13 ? edge : colour);
            if (shape == ROUND && d <= 42) c.set(x, y, d > 30 ? edge : colour);
        }
    c.glyph(letter.rows, 7, 5, 4, WHITE);
    return c.bitmap();
}

// The browsers' own pictures: a card 32 pixels square with a motif.
Canvas card() {
    Canvas c(32, 32, 0xF4F4F0);
    c.frame(0, 0, 31, 31, 0x606060);
    c.frame(1, 1, 30, 30, WHITE);
    return c;
}

constexpr Pixel BOX_BLUE = 0x0000BE;  // the class hierarchy window's colour

// Three classes joined as the hierarchy window joins them.
HBITMAP classesPicture() {
    Canvas c = card();
    auto box = [&](int left, int top) {
        c.fill(left, top, left + 9, top + 6, WHITE);
        c.frame(left, top, left + 9, top + 6, BOX_BLUE);
        c.line(left + 2, top + 3, left + 7, top + 3, BOX_BLUE);
    };
    c.line(13, 15, 18, 8, BOX_BLUE);
    c.line(13, 15, 18, 23, BOX_BLUE);
    box(3, 12);
    box(19, 5);
    box(19, 20);
    return c.bitmap();
}

// A page of names under a magnifying glass.
HBITMAP namesPicture() {
    Canvas c = card();
    for (int y = 6; y <= 24; y += 6) c.line(5, y, y == 24 ? 14 : 21, y, 0x8080A0);
    constexpr Letter lambda = LETTER_LAMBDA;
    c.glyph(lambda.rows, 7, 15, 10, 0x7A2FA8, 2);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int dx = x - 12, dy = y - 13, d = dx * dx + dy * dy;
            if (d >= 36 && d <= 56) c.set(x, y, 0x303030);
        }
    for (int k = 0; k < 7; ++k) c.fill(17 + k, 18 + k, 18 + k, 19 + k, 0x704010);
    return c.bitmap();
}

// A type constructor over its constructors.
HBITMAP tyconsPicture() {
    Canvas c = card();
    constexpr Letter t = LETTER_T;
    c.fill(4, 4, 17, 19, 0x2E4FB0);
    c.glyph(t.rows, 7, 6, 5, WHITE, 2);
    for (int k = 0; k < 3; ++k) {
        const int top = 8 + k * 7;
        c.fill(20, top, 27, top + 4, 0xE07A10);
        c.line(18, top + 2, 19, top + 2, 0x606060);
    }
    return c.bitmap();
}

// A four-way arrow in black with a white rim; the hot spot is its middle.
void registerMoveCursor() {
    constexpr int SIZE = 32, MIDDLE = 15;
    Canvas shape(SIZE, SIZE, 0);  // 1 where the arrow is
    for (int k = -1; k <= 1; ++k) {
        shape.line(MIDDLE + k, 4, MIDDLE + k, 26, 1);
        shape.line(4, MIDDLE + k, 26, MIDDLE + k, 1);
    }
    for (int k = 0; k <= 4; ++k) {
        shape.line(MIDDLE - k, 3 + k, MIDDLE + k, 3 + k, 1);
        shape.line(MIDDLE - k, 27 - k, MIDDLE + k, 27 - k, 1);
        shape.line(3 + k, MIDDLE - k, 3 + k, MIDDLE + k, 1);
        shape.line(27 - k, MIDDLE - k, 27 - k, MIDDLE + k, 1);
    }
    Canvas picture(SIZE, SIZE, WHITE), mask(SIZE, SIZE, WHITE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            bool rim = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (x + dx >= 0 && y + dy >= 0 && x + dx < SIZE && y + dy < SIZE && shape.at(x + dx, y + dy)) rim = true;
            if (shape.at(x, y)) {
                picture.set(x, y, BLACK);
                mask.set(x, y, BLACK);
            } else if (rim) {
                mask.set(x, y, BLACK);
            }
        }
    registerCursor(MOVE_CLASS_CURSOR, picture.bitmap(), mask.bitmap(), MIDDLE, MIDDLE);
}

}  // namespace

void registerBrowserResources() {
    static bool done = false;
    if (done) return;
    done = true;
    registerBitmap(CLASS_BITMAP, linePicture(SQUARE, 0x2A5CC8, LETTER_C));
    registerBitmap(INSTANCE_BITMAP, linePicture(SQUARE, 0x1E8C5A, LETTER_I));
    registerBitmap(TYPECONS_BITMAP, linePicture(SQUARE, 0x3A40A8, LETTER_T));
    registerBitmap(NEWTYPE_BITMAP, linePicture(SQUARE, 0x9A6418, LETTER_N));
    registerBitmap(TYPESIN_BITMAP, linePicture(SQUARE, 0x607890, LETTER_EQUALS));
    registerBitmap(DATACONS_BITMAP, linePicture(ROUND, 0xD8700C, LETTER_D));
    registerBitmap(SELECTOR_BITMAP, linePicture(ROUND, 0x5A8A1A, LETTER_S));
    registerBitmap(MEMBER_BITMAP, linePicture(ROUND, 0x7A2FA8, LETTER_M));
    registerBitmap(PRIM_BITMAP, linePicture(ROUND, 0xC03030, LETTER_P));
    registerBitmap(NAME_BITMAP, linePicture(ROUND, 0x2C6EB4, LETTER_LAMBDA));
    registerBitmap(CLASSES_DIALOG_BITMAP, classesPicture());
    registerBitmap(NAMES_DIALOG_BITMAP, namesPicture());
    registerBitmap(TYCONS_DIALOG_BITMAP, tyconsPicture());
    registerMoveCursor();
}

}  // namespace gui
