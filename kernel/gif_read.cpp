/*
 * Reads the first image of a GIF file into palette indices and its colour table. ReadGifPicture
 * loads the whole file into memory, and DecodeGifPicture then walks it with Reader, a
 * bounds-checked cursor. It reads the signature, the screen descriptor and the optional global
 * table, then skips extensions until the first image descriptor, whose optional local table
 * replaces the global one. That image's sub-blocks are joined into one buffer, and DecodeImageData
 * expands its LZW codes into an index vector sized exactly width * height. Any short read,
 * undefined code or pixel count mismatch gives false.
 */
#include "kernel/gif_read.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace relcam {

namespace {

// 256 << 20 is 268435456 bytes.
constexpr std::size_t MaxFileSize = 256u << 20;  // far beyond any picture of this program
// 64 << 20 is 67108864 pixels, checked before the index vector is allocated.
constexpr long long MaxPixels = 64ll << 20;      // likewise
constexpr std::uint8_t GlobalTableFlag = 0x80;   // in the screen's packed fields
constexpr std::uint8_t LocalTableFlag = 0x80;    // in the image's packed fields
constexpr std::uint8_t InterlaceFlag = 0x40;
constexpr std::uint8_t TableSizeBits = 0x07;
// GIF codes are at most 12 bits wide, so the dictionary never holds more than 4096 entries.
constexpr int MaxCodes = 4096;

// The bytes of a file, read front to back; every read past the end fails.
class Reader {
  public:
    // Only a reference is kept, so the vector must outlive the Reader.
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    bool Byte(std::uint8_t& value) {
        if (at_ >= bytes_.size()) {
            return false;
        }
        value = bytes_[at_++];
        return true;
    }
    bool Word(int& value) {
        std::uint8_t low = 0, high = 0;
        if (!Byte(low) || !Byte(high)) {
            return false;
        }
        // Little-endian: the bytes 0x34 then 0x12 give 0x1234.
        value = low | high << 8;
        return true;
    }
    bool Skip(std::size_t count) {
        // at_ never exceeds the size, so this subtraction can't wrap the way at_ + count could.
        if (bytes_.size() - at_ < count) {
            return false;
        }
        at_ += count;
        return true;
    }
    bool Table(int entries, std::array<std::uint8_t, 768>& colours) {
        // Callers pass 2 << n with n in 0..7, so at most 256 entries or 768 bytes.
        const std::size_t count = static_cast<std::size_t>(entries) * 3;
        if (bytes_.size() - at_ < count) {
            return false;
        }
        // Zeroing first pads a small table with black: a 4-entry table fills 12 bytes and leaves
        // 756 at zero.
        colours.fill(0);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), count, colours.begin());
        at_ += count;
        return true;
    }
    // Appends the data of a run of sub-blocks up to its terminator to out (when given).
    bool SubBlocks(std::vector<std::uint8_t>* out) {
        for (;;) {
            std::uint8_t count = 0;
            if (!Byte(count)) {
                return false;
            }
            // A zero count is the block terminator.
            if (count == 0) {
                return true;
            }
            if (bytes_.size() - at_ < count) {
                return false;
            }
            if (out != nullptr) {
                out->insert(out->end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                            bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
            }
            at_ += count;
        }
    }

  private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

// The LZW decoder: codes packed least significant bit first, widths growing from
// minimumCodeSize + 1 to 12 bits; the clear code starts the dictionary afresh.
struct Dictionary {
    std::array<std::uint16_t, MaxCodes> prefix{};
    std::array<std::uint8_t, MaxCodes> suffix{};
    std::array<std::uint8_t, MaxCodes> first{};  // first pixel of each string
    std::array<std::uint16_t, MaxCodes> length{};
};

bool DecodeImageData(const std::vector<std::uint8_t>& data, int minimumCodeSize,
                     std::vector<std::uint8_t>& pixels) {
    // With minimumCodeSize 8 the clear code is 256, the end code 257, the first free code 258 and
    // the starting width 9 bits.
    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;
    // The four arrays take 24576 bytes and are held on the heap rather than on the stack.
    const auto d = std::make_unique<Dictionary>();
    // Each code below the clear code is the one-pixel string of its own value.
    for (int c = 0; c < clearCode; ++c) {
        d->suffix[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
        d->first[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
        d->length[static_cast<std::size_t>(c)] = 1;
    }
    int width = minimumCodeSize + 1, next = endCode + 1, previous = -1;
    std::size_t bit = 0, written = 0;
    const std::size_t bits = data.size() * 8;
    // Bits left over after the last whole code are ignored.
    while (bit + static_cast<std::size_t>(width) <= bits) {
        int code = 0;
        for (int i = 0; i < width; ++i, ++bit) {
            // Bit bit % 8 of byte bit / 8 becomes bit i of the code, least significant first.
            code |= (data[bit / 8] >> (bit % 8) & 1) << i;
        }
        if (code == clearCode) {
            width = minimumCodeSize + 1;
            next = endCode + 1;
            previous = -1;
            continue;
        }
        if (code == endCode) {
            break;
        }
        // code == next is the string still being defined and is valid only after a previous code;
        // right after a clear (previous < 0) only a root code below the clear code may come.
        if (code > next || (code == next && previous < 0) || (code > endCode && previous < 0)) {
            return false;  // a code not yet defined
        }
        // Once next reaches 4096 the table is full: no entries are added and codes stay 12 bits
        // wide until a clear code.
        if (previous >= 0 && next < MaxCodes) {
            // The new string: the previous one and the first pixel of this one (of the new string
            // itself when the code is the one being defined).
            const auto p = static_cast<std::size_t>(previous);
            const auto n = static_cast<std::size_t>(next);
            d->prefix[n] = static_cast<std::uint16_t>(previous);
            // When the code is the one being defined, its string starts with the previous string,
            // so its last pixel is that string's first.
            d->suffix[n] = code == next ? d->first[p] : d->first[static_cast<std::size_t>(code)];
            d->first[n] = d->first[p];
            d->length[n] = static_cast<std::uint16_t>(d->length[p] + 1);
            ++next;
            // The width grows when the next free code no longer fits: at width 9, next reaching
            // 512 makes codes 10 bits wide.
            if (next == 1 << width && width < 12) {
                ++width;
            }
        }
        // The string of the code, written from its end backwards.
        const std::size_t count = d->length[static_cast<std::size_t>(code)];
        if (pixels.size() - written < count) {
            return false;  // more pixels than the image holds
        }
        int c = code;
        // Following the prefix chain gives the pixels last to first, so they fill the slot from
        // its end.
        for (std::size_t i = count; i-- > 0;) {
            pixels[written + i] = d->suffix[static_cast<std::size_t>(c)];
            c = d->prefix[static_cast<std::size_t>(c)];
        }
        written += count;
        previous = code;
    }
    // A stream that ends, with or without the end code, before every pixel is filled gives false.
    return written == pixels.size();
}

}  // namespace

bool DecodeGifPicture(const std::vector<std::uint8_t>& file, GifPicture& picture) {
    Reader in(file);
    std::uint8_t signature[6] = {};
    for (std::uint8_t& byte : signature) {
        if (!in.Byte(byte)) {
            return false;
        }
    }
    const std::string_view text(reinterpret_cast<const char*>(signature), 6);
    if (text != "GIF87a" && text != "GIF89a") {
        return false;
    }
    int screenWidth = 0, screenHeight = 0;
    std::uint8_t packed = 0, background = 0, aspect = 0;
    // The screen size, background and aspect are read only to move past them.
    if (!in.Word(screenWidth) || !in.Word(screenHeight) || !in.Byte(packed) ||
        !in.Byte(background) || !in.Byte(aspect)) {
        return false;
    }
    picture.colours.fill(0);
    // The low three bits n give 2 << n entries: 0 gives 2, 7 gives 256.
    if ((packed & GlobalTableFlag) != 0 &&
        !in.Table(2 << (packed & TableSizeBits), picture.colours)) {
        return false;
    }
    for (;;) {
        std::uint8_t block = 0;
        if (!in.Byte(block)) {
            return false;
        }
        if (block == '!') {  // an extension: its label, then sub-blocks
            // Skips the label byte, then discards the extension's sub-blocks.
            if (!in.Skip(1) || !in.SubBlocks(nullptr)) {
                return false;
            }
            continue;
        }
        if (block != ',') {
            return false;  // the trailer before any image, or garbage
        }
        int left = 0, top = 0;
        std::uint8_t imagePacked = 0, minimumCodeSize = 0;
        // The image's left and top are read and dropped; the picture takes the image's own size,
        // not the screen's.
        if (!in.Word(left) || !in.Word(top) || !in.Word(picture.width) ||
            !in.Word(picture.height) || !in.Byte(imagePacked)) {
            return false;
        }
        // A local table overwrites the global one already in picture.colours.
        if ((imagePacked & LocalTableFlag) != 0 &&
            !in.Table(2 << (imagePacked & TableSizeBits), picture.colours)) {
            return false;
        }
        const long long pixels = static_cast<long long>(picture.width) * picture.height;
        if ((imagePacked & InterlaceFlag) != 0 || pixels < 1 || pixels > MaxPixels ||
            !in.Byte(minimumCodeSize) || minimumCodeSize < 1 || minimumCodeSize > 8) {
            return false;
        }
        std::vector<std::uint8_t> data;
        if (!in.SubBlocks(&data)) {
            return false;
        }
        picture.indices.assign(static_cast<std::size_t>(pixels), 0);
        // Only the first image is decoded; nothing after its data is read.
        return DecodeImageData(data, minimumCodeSize, picture.indices);
    }
}

bool ReadGifPicture(std::string_view name, GifPicture& picture) {
    const std::string path(name);
    // Opened in binary mode, so no line-ending translation touches the bytes.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    std::size_t got = 0;
    // Reading stops before a chunk that would take the total past MaxFileSize.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 &&
           bytes.size() + got <= MaxFileSize) {
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    // Only a read that reached end-of-file without an error counts as whole.
    const bool whole = std::ferror(file) == 0 && std::feof(file) != 0;
    std::fclose(file);
    return whole && DecodeGifPicture(bytes, picture);
}

}  // namespace relcam
