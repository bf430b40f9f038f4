#include "kernel/gif.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "kernel/palette.h"

namespace relcam {

std::array<std::uint8_t, 768> GifColourTable{};
GifPixelSourceFn GifPixelSource = nullptr;

namespace {

constexpr int MaxImageWidth = 1280;
constexpr int MaxImageHeight = 1024;

// Block bytes of the file.
constexpr std::uint8_t Signature[] = {'G', 'I', 'F', '8', '7', 'a'};
constexpr std::uint8_t ScreenPackedFields = 0xF7;  // global table, 8-bit colour, 256 entries
constexpr std::uint8_t BackgroundIndex = 0;
constexpr std::uint8_t PixelAspectRatio = 0;
constexpr std::uint8_t ImageSeparator = ',';
constexpr std::uint8_t ImagePackedFields = 0;  // no local table, not interlaced
constexpr std::uint8_t MinimumCodeSize = 8;
constexpr std::uint8_t BlockTerminator = 0;
constexpr std::uint8_t Trailer = ';';

// LZW with 8-bit pixels: codes 0..255 are the pixels themselves.
constexpr int ClearCode = 256;
constexpr int EndCode = 257;
constexpr int FirstStringCode = 258;
constexpr int InitialCodeWidth = 9;
constexpr int LargestCodeWidth = 12;
constexpr int HashTableSize = 5101;  // prime, so a probe sequence visits every slot
constexpr int HashShift = 4;
constexpr int SubBlockSize = 255;

// The compressor's state for one file: the string table, the code packer and the sub-block
// under construction. Pixels arrive one row at a time.
class Encoder {
  public:
    explicit Encoder(std::vector<std::uint8_t>& out) : out_(out) { ResetDictionary(); }

    void WriteCode(int code) {
        bits_ |= static_cast<std::uint32_t>(code) << bitCount_;
        bitCount_ += codeWidth_;
        while (bitCount_ >= 8) {
            AppendByte(static_cast<std::uint8_t>(bits_ & 0xFF));
            bits_ >>= 8;
            bitCount_ -= 8;
        }
    }

    void CompressRow(const std::uint8_t* row, int count) {
        int x = 0;
        if (!started_) {
            prefix_ = row[0];
            started_ = true;
            x = 1;
        }
        for (; x < count; ++x) {
            const int c = row[x];
            const int slot = Lookup(prefix_, c);
            if (code_[slot] >= 0) {
                prefix_ = code_[slot];
                continue;
            }
            code_[slot] = nextCode_;
            prefixOf_[slot] = prefix_;
            suffixOf_[slot] = static_cast<std::uint8_t>(c);
            WriteCode(prefix_);
            prefix_ = c;
            ++nextCode_;
            if (nextCode_ > limit_) {
                ++codeWidth_;
                if (codeWidth_ > LargestCodeWidth) {
                    // The dictionary is full after code 4095: start afresh.
                    codeWidth_ = LargestCodeWidth;
                    WriteCode(ClearCode);
                    ResetDictionary();
                } else {
                    limit_ *= 2;
                    if (codeWidth_ == LargestCodeWidth) {
                        limit_ = 4095;
                    }
                }
            }
        }
    }

    // The last prefix and the end code at the width in force, then the partial byte and the
    // partial sub-block.
    void Finish() {
        WriteCode(prefix_);
        WriteCode(EndCode);
        if (bitCount_ > 0) {
            AppendByte(static_cast<std::uint8_t>(bits_ & 0xFF));
            bits_ = 0;
            bitCount_ = 0;
        }
        if (blockCount_ > 0) {
            FlushBlock();
        }
    }

  private:
    void ResetDictionary() {
        codeWidth_ = InitialCodeWidth;
        nextCode_ = FirstStringCode;
        limit_ = 512;
        code_.fill(-1);
    }

    // Open addressing with a double-hash step; ends on the match or on the empty slot where
    // the string belongs.
    int Lookup(int prefix, int c) const {
        int h = (c << HashShift) ^ prefix;
        const int step = h == 0 ? 1 : HashTableSize - h;
        while (code_[h] >= 0 && (prefixOf_[h] != prefix || suffixOf_[h] != c)) {
            h -= step;
            if (h < 0) {
                h += HashTableSize;
            }
        }
        return h;
    }

    void AppendByte(std::uint8_t byte) {
        block_[blockCount_++] = byte;
        if (blockCount_ == SubBlockSize) {
            FlushBlock();
        }
    }

    void FlushBlock() {
        out_.push_back(static_cast<std::uint8_t>(blockCount_));
        out_.insert(out_.end(), block_.begin(), block_.begin() + blockCount_);
        blockCount_ = 0;
    }

    std::vector<std::uint8_t>& out_;
    std::array<int, HashTableSize> code_;
    std::array<int, HashTableSize> prefixOf_{};
    std::array<std::uint8_t, HashTableSize> suffixOf_{};
    int codeWidth_ = InitialCodeWidth, nextCode_ = FirstStringCode, limit_ = 512;
    int prefix_ = 0;
    bool started_ = false;
    std::uint32_t bits_ = 0;
    int bitCount_ = 0;
    std::array<std::uint8_t, SubBlockSize> block_{};
    int blockCount_ = 0;
};

void PutWord(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Colour value to palette index for SaveGif: the same answer as PointIndexAt (the lowest
// matching entry, 255 for none), through a table built from the palette when the save starts.
// The palette cannot change while a file is being written.
class ColourLookup {
  public:
    void Build() {
        slots_.fill(Empty);
        for (int i = 255; i >= 0; --i) {
            const ColourValue colour = PaletteColours[static_cast<std::size_t>(i)];
            std::size_t h = Hash(colour);
            while (slots_[h].index != Empty.index && slots_[h].colour != colour) {
                h = (h + 1) & Mask;
            }
            slots_[h] = {colour, i};  // lower indices overwrite higher ones
        }
    }

    std::uint8_t Find(ColourValue colour) const {
        std::size_t h = Hash(colour);
        while (slots_[h].index != Empty.index) {
            if (slots_[h].colour == colour) {
                return static_cast<std::uint8_t>(slots_[h].index);
            }
            h = (h + 1) & Mask;
        }
        return 255;
    }

  private:
    struct Slot {
        ColourValue colour;
        int index;
    };
    static constexpr std::size_t Size = 1024;  // at most 256 colours: short probe runs
    static constexpr std::size_t Mask = Size - 1;
    static constexpr Slot Empty{0, -1};
    static std::size_t Hash(ColourValue colour) { return (colour * 2654435761u) >> 22; }

    std::array<Slot, Size> slots_{};
};

ColourLookup saveLookup;

std::uint8_t SavedPointIndexAt(int x, int y) {
    return saveLookup.Find(DrawingCanvas ? DrawingCanvas->GetPixel(x, y) : 0);
}

}  // namespace

void ResetGifUnit() {
    GifColourTable.fill(0);
    GifPixelSource = nullptr;
}

bool EncodeGif(int x0, int y0, int x1, int y1, std::vector<std::uint8_t>& out) {
    out.clear();
    const long long fullWidth = static_cast<long long>(x1) - x0 + 1;
    const long long fullHeight = static_cast<long long>(y1) - y0 + 1;
    if (fullWidth < 1 || fullHeight < 1 || GifPixelSource == nullptr) {
        return false;  // nothing to encode
    }
    // A larger rectangle is cut to its top-left part.
    const int width = static_cast<int>(std::min<long long>(fullWidth, MaxImageWidth));
    const int height = static_cast<int>(std::min<long long>(fullHeight, MaxImageHeight));

    out.reserve(800 + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) / 2);
    out.insert(out.end(), std::begin(Signature), std::end(Signature));
    PutWord(out, width);  // logical screen
    PutWord(out, height);
    out.push_back(ScreenPackedFields);
    out.push_back(BackgroundIndex);
    out.push_back(PixelAspectRatio);
    out.insert(out.end(), GifColourTable.begin(), GifColourTable.end());
    out.push_back(ImageSeparator);
    PutWord(out, 0);  // image left
    PutWord(out, 0);  // image top
    PutWord(out, width);
    PutWord(out, height);
    out.push_back(ImagePackedFields);
    out.push_back(MinimumCodeSize);

    const auto encoder = std::make_unique<Encoder>(out);
    encoder->WriteCode(ClearCode);
    std::array<std::uint8_t, MaxImageWidth> row{};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            row[static_cast<std::size_t>(x)] = GifPixelSource(x0 + x, y0 + y);
        }
        encoder->CompressRow(row.data(), width);
    }
    encoder->Finish();
    out.push_back(BlockTerminator);
    out.push_back(Trailer);
    return true;
}

bool WriteGifFile(std::string_view name, int x0, int y0, int x1, int y1) {
    if (name.empty() || name.find('\0') != std::string_view::npos) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!EncodeGif(x0, y0, x1, y1, bytes)) {
        return false;
    }
    const std::string path(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    struct stat info {};
    const bool regular = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        // No half-written picture is left behind; a device or pipe of that name stays.
        if (regular) {
            std::remove(path.c_str());
        }
        return false;
    }
    return true;
}

bool SaveGif(std::string_view name, int x0, int y0, int x1, int y1) {
    for (std::size_t i = 0; i < 256; ++i) {
        GifColourTable[3 * i] = PaletteBytes[i].red;
        GifColourTable[3 * i + 1] = PaletteBytes[i].green;
        GifColourTable[3 * i + 2] = PaletteBytes[i].blue;
    }
    // The pixels are read back as PointIndexAt reads them, through a table of the palette.
    saveLookup.Build();
    GifPixelSource = SavedPointIndexAt;
    const bool saved = WriteGifFile(name, x0, y0, x1, y1);
    GifPixelSource = PointIndexAt;
    return saved;
}

}  // namespace relcam
