#include "kernel/gif_encoding.h"

#include <sys/stat.h>

#include <memory>

namespace relcam::gif {

namespace {

constexpr std::uint8_t ImagePackedFields = 0;  // no local table, not interlaced
constexpr std::uint8_t MinimumCodeSize = 8;

// LZW with 8-bit pixels: codes 0..255 are the pixels themselves.
constexpr int ClearCode = 256;
constexpr int EndCode = 257;
constexpr int FirstStringCode = 258;
constexpr int InitialCodeWidth = 9;
constexpr int LargestCodeWidth = 12;
constexpr int SubBlockSize = 255;

// The string table: the code of each string (prefix code, pixel) given out since the last clear
// code. The codes live in a hash table with linear probing whose slot holds the string's key
// (prefix << 8 | pixel, 20 bits) above its code (12 bits), so a probe is one load; 0 marks an
// empty slot, as no string has a code below FirstStringCode. Twice as many slots as codes keep
// the probe runs short. In front of it each code remembers the last string that extended it:
// along a run of one colour, or a pattern seen before, the next string is found with one load
// and no hashing, which matters as every pixel waits for the lookup of the pixel before it.
class StringTable {
  public:
    void Clear() {
        slots_.fill(0);
        lastExtension_.fill(NoExtension);
    }

    // The code of the string (prefix, pixel), or -1 when it has none; then slot is where it
    // belongs.
    int Find(int prefix, int pixel, std::size_t& slot) {
        const std::uint32_t last = lastExtension_[static_cast<std::size_t>(prefix)];
        if (last >> CodeBits == static_cast<std::uint32_t>(pixel)) {
            return static_cast<int>(last & CodeMask);
        }
        const std::uint32_t key =
            static_cast<std::uint32_t>(prefix) << 8 | static_cast<std::uint32_t>(pixel);
        std::size_t h = (key * 2654435761u) >> (32 - SlotBits);  // Fibonacci hashing
        for (;;) {
            const std::uint32_t entry = slots_[h];
            if (entry == 0) {
                slot = h;
                return -1;
            }
            if (entry >> CodeBits == key) {
                const int code = static_cast<int>(entry & CodeMask);
                Remember(prefix, pixel, code);
                return code;
            }
            h = (h + 1) & (Slots - 1);
        }
    }
    // Gives the string (prefix, pixel) the code; slot is the one Find named.
    void Insert(std::size_t slot, int prefix, int pixel, int code) {
        const std::uint32_t key =
            static_cast<std::uint32_t>(prefix) << 8 | static_cast<std::uint32_t>(pixel);
        slots_[slot] = key << CodeBits | static_cast<std::uint32_t>(code);
        Remember(prefix, pixel, code);
    }

  private:
    static constexpr int CodeBits = 12;
    static constexpr std::uint32_t CodeMask = (1u << CodeBits) - 1;
    static constexpr int SlotBits = 13;
    static constexpr std::size_t Slots = std::size_t{1} << SlotBits;
    static constexpr std::uint32_t NoExtension = ~0u;  // its pixel field matches no pixel

    void Remember(int prefix, int pixel, int code) {
        lastExtension_[static_cast<std::size_t>(prefix)] =
            static_cast<std::uint32_t>(pixel) << CodeBits | static_cast<std::uint32_t>(code);
    }

    std::array<std::uint32_t, Slots> slots_;
    std::array<std::uint32_t, 4096> lastExtension_;  // pixel << CodeBits | code, by prefix
};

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
        int prefix = prefix_;
        for (; x < count; ++x) {
            const int c = row[x];
            std::size_t slot = 0;
            const int code = strings_.Find(prefix, c, slot);
            if (code >= 0) {
                prefix = code;
                continue;
            }
            strings_.Insert(slot, prefix, c, nextCode_);
            WriteCode(prefix);
            prefix = c;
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
        prefix_ = prefix;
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
        strings_.Clear();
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
    StringTable strings_;
    int codeWidth_ = InitialCodeWidth, nextCode_ = FirstStringCode, limit_ = 512;
    int prefix_ = 0;
    bool started_ = false;
    std::uint32_t bits_ = 0;
    int bitCount_ = 0;
    std::array<std::uint8_t, SubBlockSize> block_{};
    int blockCount_ = 0;
};

}  // namespace

void PutWord(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void AppendScreen(std::vector<std::uint8_t>& out, std::string_view signature, int width, int height,
                  const ColourTable& colours) {
    out.insert(out.end(), signature.begin(), signature.end());
    PutWord(out, width);
    PutWord(out, height);
    out.push_back(ScreenPackedFields);
    out.push_back(BackgroundIndex);
    out.push_back(PixelAspectRatio);
    out.insert(out.end(), colours.begin(), colours.end());
}

void AppendImage(std::vector<std::uint8_t>& out, int width, int height,
                 const std::function<const std::uint8_t*(int y)>& row) {
    out.push_back(ImageSeparator);
    PutWord(out, 0);  // image left
    PutWord(out, 0);  // image top
    PutWord(out, width);
    PutWord(out, height);
    out.push_back(ImagePackedFields);
    out.push_back(MinimumCodeSize);

    const auto encoder = std::make_unique<Encoder>(out);
    encoder->WriteCode(ClearCode);
    for (int y = 0; y < height; ++y) {
        encoder->CompressRow(row(y), width);
    }
    encoder->Finish();
    out.push_back(BlockTerminator);
}

bool OutputFile::Open(std::string_view name) {
    Discard();
    if (name.empty() || name.find('\0') != std::string_view::npos) {
        return false;
    }
    path_ = std::string(name);
    file_ = std::fopen(path_.c_str(), "wb");
    if (file_ == nullptr) {
        return false;
    }
    struct stat info {};
    regular_ = fstat(fileno(file_), &info) == 0 && S_ISREG(info.st_mode);
    failed_ = false;
    return true;
}

bool OutputFile::Write(const std::vector<std::uint8_t>& bytes) {
    if (file_ == nullptr || failed_) {
        return false;
    }
    failed_ = std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size();
    return !failed_;
}

bool OutputFile::Close() {
    if (file_ == nullptr) {
        return false;
    }
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (failed_ || !closed) {
        // No half-written file is left behind; a device or pipe of that name stays.
        if (regular_) {
            std::remove(path_.c_str());
        }
        return false;
    }
    return true;
}

void OutputFile::Discard() {
    if (file_ != nullptr) {
        failed_ = true;
        Close();
    }
}

}  // namespace relcam::gif
