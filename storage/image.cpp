// The saved image's file: a buffer of tagged areas written by SAVE_IMAGE
// and read back by RESTORE_IMAGE, the whole file read or written at once.
//
// Layout: the magic word, the key's length and the key, then one record per
// area (the hash of its tag, its length, its bytes), then a checksum of
// everything before it.  Nothing of a file is used before its length, its
// key and its checksum have been checked, and each area is checked again
// against the tag and the length the restoring step asks for, so that a
// damaged, truncated or foreign file is refused rather than trusted.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "storage/storage.h"

namespace storage {

namespace {

constexpr char MAGIC[8] = {'T', 'a', 'r', 'n', 'I', 'm', 'g', '1'};

struct ImageState {
    std::vector<unsigned char> bytes;     // the image being saved
    std::unique_ptr<unsigned char[]> read;  // the file being restored ...
    size_t size = 0;                        // ... and its length
    size_t next = 0;      // the next area to restore
    size_t end = 0;       // where the areas end (the checksum follows)
    bool saving = false;
};
ImageState image;

void put(const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    image.bytes.insert(image.bytes.end(), b, b + n);
}

uint32_t tagHash(const char* tag) {
    uint32_t h = 2166136261u;
    for (const char* p = tag; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    return h;
}

uint64_t mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

}  // namespace

// Eight bytes at a step; every step is a bijection of the running value,
// so a change confined to one word always changes the result.
uint64_t imageChecksum(const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    uint64_t h = 0x9e3779b97f4a7c15ULL ^ n;
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xc4ceb9fe1a85ec53ULL;
        h ^= h >> 29;
    }
    uint64_t tail = 0;
    if (n > 0) std::memcpy(&tail, p, n);
    return mix(h ^ tail ^ (static_cast<uint64_t>(n) << 56));
}

bool imageSaving() { return image.saving; }

void imageArea(const char* tag, void* base, size_t bytes) {
    uint32_t hash = tagHash(tag);
    uint64_t length = bytes;
    if (image.saving) {
        put(&hash, sizeof hash);
        put(&length, sizeof length);
        put(base, bytes);
        return;
    }
    uint32_t savedHash;
    uint64_t savedLength;
    if (image.end - image.next < sizeof savedHash + sizeof savedLength) throw ImageRejected{};
    const unsigned char* b = image.read.get();
    std::memcpy(&savedHash, b + image.next, sizeof savedHash);
    std::memcpy(&savedLength, b + image.next + sizeof savedHash, sizeof savedLength);
    size_t at = image.next + sizeof savedHash + sizeof savedLength;
    if (savedHash != hash || savedLength != length || image.end - at < bytes) throw ImageRejected{};
    if (bytes > 0) std::memcpy(base, b + at, bytes);
    image.next = at + bytes;
}

void beginImageSave(const std::string& key) {
    image = ImageState{};
    image.saving = true;
    put(MAGIC, sizeof MAGIC);
    uint64_t length = key.size();
    put(&length, sizeof length);
    put(key.data(), key.size());
}

bool writeImageFile(const std::string& path) {
    uint64_t sum = imageChecksum(image.bytes.data(), image.bytes.size());
    put(&sum, sizeof sum);
    std::string temporary = path + ".new" + std::to_string(static_cast<long>(getpid()));
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const unsigned char* p = image.bytes.data();
    size_t left = image.bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<size_t>(n);
    }
    bool written = ::close(fd) == 0 && left == 0;
    // The rename puts the whole file in place at once: a Tarn starting
    // meanwhile sees the old image or the new one, never half of one.
    if (written && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

bool readImageFile(const std::string& path, const std::string& key) {
    image = ImageState{};
    // Without blocking: something other than a file in the image's place
    // (a FIFO with no writer) is passed over instead of waited for.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    size_t header = sizeof MAGIC + sizeof(uint64_t) + key.size();
    size_t trailer = sizeof(uint64_t);
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) >= header + trailer;
    if (ok) {
        // Every byte is read over: the buffer is not zeroed first.
        image.size = static_cast<size_t>(st.st_size);
        image.read.reset(new unsigned char[image.size]);
        ok = ::read(fd, image.read.get(), image.size) == static_cast<ssize_t>(image.size);
    }
    ::close(fd);
    if (ok) {
        const unsigned char* b = image.read.get();
        uint64_t keyLength;
        std::memcpy(&keyLength, b + sizeof MAGIC, sizeof keyLength);
        ok = std::memcmp(b, MAGIC, sizeof MAGIC) == 0 && keyLength == key.size() &&
             std::memcmp(b + sizeof MAGIC + sizeof keyLength, key.data(), key.size()) == 0;
    }
    if (ok) {
        image.end = image.size - trailer;
        uint64_t sum;
        std::memcpy(&sum, image.read.get() + image.end, sizeof sum);
        ok = sum == imageChecksum(image.read.get(), image.end);
    }
    if (!ok) {
        endImage();
        return false;
    }
    image.next = header;
    return true;
}

bool imageFullyRead() { return !image.saving && image.next == image.end && image.end > 0; }

void endImage() { image = ImageState{}; }

}  // namespace storage
