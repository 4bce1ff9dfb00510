// tarn_icon_file FILE SCALE: writes the application icon as a PNG file,
// each pixel SCALE pixels square, for the icon theme of the desktop that
// the installation puts the icon in.  The picture is the window's own
// (pictures.cpp), so the menu and the window show the same icon.  The PNG
// is written here, uncompressed (stored deflate blocks), so that building
// needs no image library.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gui/gui.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr size_t STORED_BLOCK = 65535;  // the most one stored deflate block holds

std::uint32_t crc32(const Bytes& data, size_t from) {
    static std::uint32_t table[256];
    if (table[1] == 0)
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    std::uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < data.size(); ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(const Bytes& data) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void putBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk: length, type, data, and the CRC of type and data.
void putChunk(Bytes& out, const char* type, const Bytes& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, crc32(out, start));
}

// The zlib stream of the raw data in stored (uncompressed) blocks.
Bytes zlibStored(const Bytes& raw) {
    Bytes out = {0x78, 0x01};
    size_t at = 0;
    do {
        size_t n = raw.size() - at < STORED_BLOCK ? raw.size() - at : STORED_BLOCK;
        bool last = at + n == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(n));
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        out.push_back(static_cast<std::uint8_t>(~n));
        out.push_back(static_cast<std::uint8_t>(~n >> 8));
        out.insert(out.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        at += n;
    } while (at < raw.size());
    putBigEndian(out, adler32(raw));
    return out;
}

Bytes pngOf(const std::vector<std::uint32_t>& pixels, int size, int scale) {
    const int side = size * scale;
    Bytes raw;
    for (int y = 0; y < side; ++y) {
        raw.push_back(0);  // no filter on this row
        for (int x = 0; x < side; ++x) {
            std::uint32_t p = pixels[static_cast<size_t>((y / scale) * size + x / scale)];
            raw.push_back(static_cast<std::uint8_t>(p >> 16));
            raw.push_back(static_cast<std::uint8_t>(p >> 8));
            raw.push_back(static_cast<std::uint8_t>(p));
        }
    }
    Bytes header;
    putBigEndian(header, static_cast<std::uint32_t>(side));
    putBigEndian(header, static_cast<std::uint32_t>(side));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, no interlace
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlibStored(raw));
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace

int main(int argc, char** argv) {
    const int scale = argc == 3 ? std::atoi(argv[2]) : 0;
    if (scale < 1) {
        std::fprintf(stderr, "Usage: tarn_icon_file FILE SCALE\n");
        return 2;
    }
    Bytes png = pngOf(gui::applicationIconPixels(), gui::APPLICATION_ICON_SIZE, scale);
    FILE* f = std::fopen(argv[1], "wb");
    bool ok = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
