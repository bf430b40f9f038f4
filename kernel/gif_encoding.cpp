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
