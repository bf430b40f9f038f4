#include "kernel/gif_encoding.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstring>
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
    static constexpr int CodeBits = 12;
    static constexpr std::uint32_t CodeMask = (1u << CodeBits) - 1;
    static constexpr std::uint32_t NoExtension = ~0u;  // its pixel field matches no pixel

    void Clear() {
        slots_.fill(0);
        lastExtension_.fill(NoExtension);
    }

    // pixel << CodeBits | code of the string that last extended each prefix code.
    const std::uint32_t* LastExtensions() const { return lastExtension_.data(); }

    // The code of the string (prefix, pixel) from the hash table, or -1 when it has none; then
    // slot is where it belongs.
    int Find(int prefix, int pixel, std::size_t& slot) {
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
    static constexpr int SlotBits = 13;
    static constexpr std::size_t Slots = std::size_t{1} << SlotBits;

    void Remember(int prefix, int pixel, int code) {
        lastExtension_[static_cast<std::size_t>(prefix)] =
            static_cast<std::uint32_t>(pixel) << CodeBits | static_cast<std::uint32_t>(code);
    }

    std::array<std::uint32_t, Slots> slots_;
    std::array<std::uint32_t, 4096> lastExtension_;
};

// The strings of one colour repeated, c^k, that have codes: as the table is closed under
// prefixes they are c^1 .. c^longest(c). Inside a run of r pixels of colour c, a prefix c^k
// grows to c^(k + r) when the table has it, and otherwise to c^longest(c), whose extension by
// one more c is the next new string; so a long run costs one step per code given out instead
// of one lookup per pixel.
class RunStrings {
  public:
    // Left uninitialised like make_unique_for_overwrite, which not every C++ library has.
    RunStrings() : codes_(new std::uint16_t[256 * MaxLength]) {}

    void Clear() {
        for (int c = 0; c < 256; ++c) {
            longest_[static_cast<std::size_t>(c)] = 1;
            longestCode_[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(c);
        }
    }
    int Longest(int c) const { return longest_[static_cast<std::size_t>(c)]; }
    int LongestCode(int c) const { return longestCode_[static_cast<std::size_t>(c)]; }
    // The code of c^k, 2 <= k <= Longest(c).
    int Code(int c, int k) const { return codes_[static_cast<std::size_t>(c * MaxLength + k)]; }
    // Notes a new string (prefix, pixel) with its code: one longer run when prefix is the
    // longest run of that pixel.
    void Added(int prefix, int pixel, int code) {
        const auto c = static_cast<std::size_t>(pixel);
        if (longestCode_[c] == prefix) {
            const int k = ++longest_[c];
            longestCode_[c] = static_cast<std::uint16_t>(code);
            codes_[c * MaxLength + static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(code);
        }
    }

  private:
    static constexpr std::size_t MaxLength = 4096;  // more than the codes between two clears

    std::unique_ptr<std::uint16_t[]> codes_;  // by colour and length; read only where written
    std::array<std::uint16_t, 256> longest_{}, longestCode_{};
};

// How many of the count pixels at p equal c.
int RunLength(const std::uint8_t* p, int count, int c) {
    const std::uint64_t pattern = 0x0101010101010101ull * static_cast<std::uint8_t>(c);
    int n = 0;
    for (; n + 8 <= count; n += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p + n, sizeof word);
        if (const std::uint64_t differ = word ^ pattern; differ != 0) {
            // The pixel at the lowest address is the lowest byte on a little-endian machine.
            return n + std::countr_zero(differ) / 8;
        }
    }
    while (n < count && p[n] == c) {
        ++n;
    }
    return n;
}

// The compressor's state for one file: the string table, the code packer and the sub-block
// under construction. Pixels arrive one row at a time.
class Encoder {
  public:
    explicit Encoder(std::vector<std::uint8_t>& out) : out_(out) { ResetDictionary(); }

    // Codes are gathered in a 64-bit word that hands on four bytes at a time; the sub-block has
    // room for the three bytes that may spill past its 255.
    void WriteCode(int code) {
        bits_ |= static_cast<std::uint64_t>(code) << bitCount_;
        bitCount_ += codeWidth_;
        if (bitCount_ >= 32) {
            for (int i = 0; i < 4; ++i) {
                block_[static_cast<std::size_t>(blockCount_ + i)] =
                    static_cast<std::uint8_t>(bits_ >> (8 * i));
            }
            blockCount_ += 4;
            bits_ >>= 32;
            bitCount_ -= 32;
            if (blockCount_ >= SubBlockSize) {
                FlushFullBlock();
            }
        }
    }

    void CompressRow(const std::uint8_t* row, int count) {
        int x = 0;
        int prefix = prefix_;
        if (!started_) {
            prefix = row[0];
            started_ = true;
            runColour_ = row[0];
            runLength_ = 1;
            x = 1;
        }
        if (runLength_ > 0 && x < count && row[x] == runColour_) {
            x = ExtendRun(row, x, count, prefix);  // the run at the end of the last row goes on
        }
        const std::uint32_t* lastExtension = strings_.LastExtensions();
        while (x < count) {
            runLength_ = 0;
            // Along strings seen before, a pixel costs one load: its prefix's last extension.
            int c = row[x];
            std::uint32_t last = lastExtension[prefix];
            while (last >> StringTable::CodeBits == static_cast<std::uint32_t>(c)) {
                prefix = static_cast<int>(last & StringTable::CodeMask);
                if (++x == count) {
                    break;
                }
                c = row[x];
                last = lastExtension[prefix];
            }
            if (x == count) {
                break;
            }
            std::size_t slot = 0;
            if (const int code = strings_.Find(prefix, c, slot); code >= 0) {
                prefix = code;
                ++x;
                continue;
            }
            AddString(slot, prefix, c);
            prefix = c;
            ++x;
            if (x < count && row[x] == c) {
                runColour_ = c;
                runLength_ = 1;
                x = ExtendRun(row, x, count, prefix);
            }
        }
        prefix_ = prefix;
    }

    // The last prefix and the end code at the width in force, then the partial bytes and the
    // partial sub-block.
    void Finish() {
        WriteCode(prefix_);
        WriteCode(EndCode);
        for (; bitCount_ > 0; bitCount_ -= 8) {
            block_[static_cast<std::size_t>(blockCount_++)] = static_cast<std::uint8_t>(bits_);
            bits_ >>= 8;
            if (blockCount_ == SubBlockSize) {
                FlushFullBlock();
            }
        }
        if (blockCount_ > 0) {
            out_.push_back(static_cast<std::uint8_t>(blockCount_));
            out_.insert(out_.end(), block_.begin(), block_.begin() + blockCount_);
        }
    }

  private:
    void ResetDictionary() {
        codeWidth_ = InitialCodeWidth;
        nextCode_ = FirstStringCode;
        limit_ = 512;
        strings_.Clear();
        runs_.Clear();
    }

    // Gives the string (prefix, pixel) the next code and writes the prefix's code; slot is the
    // one StringTable::Find named.
    void AddString(std::size_t slot, int prefix, int pixel) {
        strings_.Insert(slot, prefix, pixel, nextCode_);
        runs_.Added(prefix, pixel, nextCode_);
        WriteCode(prefix);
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

    // The prefix is the run runColour_^runLength_ and row[x] has the run's colour: takes in the
    // run's pixels up to the row's end or the next other colour, as the pixel-by-pixel loop
    // would, and returns the position after them, with prefix and runLength_ for what is left.
    int ExtendRun(const std::uint8_t* row, int x, int count, int& prefix) {
        const int c = runColour_;
        int k = runLength_;
        int pixels = RunLength(row + x, count - x, c);
        for (;;) {
            const int longest = runs_.Longest(c);
            if (k + pixels <= longest) {
                k += pixels;
                x += pixels;
                prefix = runs_.Code(c, k);
                break;
            }
            // c^k grows to the longest run with a code, and one more pixel c makes a new string
            // and starts the next prefix.
            const int taken = longest - k + 1;
            x += taken;
            pixels -= taken;
            const int longestCode = runs_.LongestCode(c);
            std::size_t slot = 0;
            strings_.Find(longestCode, c, slot);  // c^(longest + 1) has no code yet
            AddString(slot, longestCode, c);
            prefix = c;
            k = 1;
            if (pixels == 0) {
                break;
            }
        }
        runLength_ = k;
        return x;
    }

    // Hands on the first 255 bytes of the sub-block and keeps what spilled past them.
    void FlushFullBlock() {
        out_.push_back(static_cast<std::uint8_t>(SubBlockSize));
        out_.insert(out_.end(), block_.begin(), block_.begin() + SubBlockSize);
        blockCount_ -= SubBlockSize;
        std::copy_n(block_.begin() + SubBlockSize, blockCount_, block_.begin());
    }

    std::vector<std::uint8_t>& out_;
    StringTable strings_;
    RunStrings runs_;
    int codeWidth_ = InitialCodeWidth, nextCode_ = FirstStringCode, limit_ = 512;
    int prefix_ = 0;
    bool started_ = false;
    // When runLength_ > 0 the prefix is the run of runLength_ pixels of colour runColour_.
    int runColour_ = 0, runLength_ = 0;
    std::uint64_t bits_ = 0;
    int bitCount_ = 0;
    std::array<std::uint8_t, SubBlockSize + 3> block_{};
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
