#include "kernel/gif.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "kernel/gif_encoding.h"
#include "kernel/palette.h"

namespace relcam {

std::array<std::uint8_t, 768> GifColourTable{};
GifPixelSourceFn GifPixelSource = nullptr;

namespace {

constexpr int MaxImageWidth = 1280;
constexpr int MaxImageHeight = 1024;

constexpr std::string_view Signature = "GIF87a";

// Fibonacci hashing: 12 bits for the direct table, their top 10 for the probing one.
constexpr std::size_t ColourHash(ColourValue colour) {
    return (colour * 2654435761u) >> 20;
}
static_assert(ColourHash(0xFFFFFF) != ColourHash(0xFFFFFE));

// Colour value to palette index for SaveGif: the same answer as PointIndexAt (the lowest
// matching entry, 255 for none), through tables built from the palette when the save starts.
// The palette cannot change while a file is being written. A direct-mapped table answers most
// colours with one load, so a fine pattern of colours costs no mispredicted branches; a colour
// whose slot went to another entry's colour, or one of no entry, goes on to a hash table with
// linear probing.
class ColourLookup {
  public:
    void Build() {
        slots_.fill(Empty);
        for (int i = 255; i >= 0; --i) {
            const ColourValue colour = PaletteColours[static_cast<std::size_t>(i)];
            std::size_t h = ProbeHash(colour);
            while (slots_[h].index != Empty.index && slots_[h].colour != colour) {
                h = (h + 1) & Mask;
            }
            slots_[h] = {colour, i};  // lower indices overwrite higher ones
        }
        // A slot no entry takes holds a colour of another slot, which no query of it matches.
        direct_.fill(0xFFFFFFu << 8);
        direct_[Hash(0xFFFFFF)] = 0xFFFFFEu << 8;
        std::array<bool, DirectSize> taken{};
        for (int i = 0; i < 256; ++i) {
            const ColourValue colour = PaletteColours[static_cast<std::size_t>(i)];
            const std::size_t h = Hash(colour);
            if (colour <= 0xFFFFFF && !taken[h]) {  // the first entry of a colour comes first
                taken[h] = true;
                direct_[h] = colour << 8 | static_cast<std::uint32_t>(i);
            }
        }
    }

    std::uint8_t Find(ColourValue colour) const {
        const std::uint32_t entry = direct_[Hash(colour)];
        return entry >> 8 == colour ? static_cast<std::uint8_t>(entry) : Probe(colour);
    }

    // indices[x] = Find(colours[x]) for x = 0 .. count - 1. Most groups of eight neighbours
    // share one colour and take the answer of the group before.
    void FindRow(const ColourValue* colours, int count, std::uint8_t* indices) const {
        ColourValue last = ~colours[0];  // no first group matches it
        std::uint8_t index = 0;
        int x = 0;
        for (; x + 8 <= count; x += 8) {
            const std::uint64_t twice = last * 0x100000001ull;  // last in both halves
            std::uint64_t differ = 0;
            for (int i = 0; i < 8; i += 2) {
                std::uint64_t two = 0;
                std::memcpy(&two, colours + x + i, sizeof two);
                differ |= two ^ twice;
            }
            if (differ == 0) {
                std::memset(indices + x, index, 8);
                continue;
            }
            for (int i = 0; i < 8; ++i) {
                indices[x + i] = Find(colours[x + i]);
            }
            last = colours[x + 7];
            index = indices[x + 7];
        }
        for (; x < count; ++x) {
            indices[x] = Find(colours[x]);
        }
    }

  private:
    struct Slot {
        ColourValue colour;
        int index;
    };
    static constexpr std::size_t DirectSize = 4096;
    static constexpr std::size_t Size = 1024;  // at most 256 colours: short probe runs
    static constexpr std::size_t Mask = Size - 1;
    static constexpr Slot Empty{0, -1};
    static constexpr std::size_t Hash(ColourValue colour) { return ColourHash(colour); }
    static constexpr std::size_t ProbeHash(ColourValue colour) { return ColourHash(colour) >> 2; }

    std::uint8_t Probe(ColourValue colour) const {
        std::size_t h = ProbeHash(colour);
        while (slots_[h].index != Empty.index) {
            if (slots_[h].colour == colour) {
                return static_cast<std::uint8_t>(slots_[h].index);
            }
            h = (h + 1) & Mask;
        }
        return 255;
    }

    std::array<Slot, Size> slots_{};
    std::array<std::uint32_t, DirectSize> direct_{};  // colour << 8 | index
};

// The size of the picture of the rectangle (x0, y0)..(x1, y1) once it is cut to the largest
// picture; false for an empty rectangle.
bool CutSize(int x0, int y0, int x1, int y1, int& width, int& height) {
    const long long fullWidth = static_cast<long long>(x1) - x0 + 1;
    const long long fullHeight = static_cast<long long>(y1) - y0 + 1;
    if (fullWidth < 1 || fullHeight < 1) {
        return false;
    }
    // A larger rectangle is cut to its top-left part.
    width = static_cast<int>(std::min<long long>(fullWidth, MaxImageWidth));
    height = static_cast<int>(std::min<long long>(fullHeight, MaxImageHeight));
    return true;
}

// One GIF87a picture of width x height (already cut) whose row y the function gives.
void EncodePicture(int width, int height, const gif::ColourTable& colours,
                   const std::function<const std::uint8_t*(int y)>& row,
                   std::vector<std::uint8_t>& out) {
    out.reserve(800 + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) / 2);
    gif::AppendScreen(out, Signature, width, height, colours);
    gif::AppendImage(out, width, height, row);
    out.push_back(gif::Trailer);
}

bool WriteBytes(std::string_view name, const std::vector<std::uint8_t>& bytes) {
    gif::OutputFile file;
    if (!file.Open(name)) {
        return false;
    }
    file.Write(bytes);
    return file.Close();  // removes the file when the write failed
}

}  // namespace

void ResetGifUnit() {
    GifColourTable.fill(0);
    GifPixelSource = nullptr;
}

bool EncodeGif(int x0, int y0, int x1, int y1, std::vector<std::uint8_t>& out) {
    out.clear();
    int width = 0, height = 0;
    if (!CutSize(x0, y0, x1, y1, width, height) || GifPixelSource == nullptr) {
        return false;  // nothing to encode
    }
    std::array<std::uint8_t, MaxImageWidth> row{};
    EncodePicture(
        width, height, GifColourTable,
        [&](int y) {
            for (int x = 0; x < width; ++x) {
                row[static_cast<std::size_t>(x)] = GifPixelSource(x0 + x, y0 + y);
            }
            return row.data();
        },
        out);
    return true;
}

bool WriteGifFile(std::string_view name, int x0, int y0, int x1, int y1) {
    std::vector<std::uint8_t> bytes;
    return EncodeGif(x0, y0, x1, y1, bytes) && WriteBytes(name, bytes);
}

bool WriteGifPicture(std::string_view name, int width, int height, const std::uint8_t* indices,
                     const std::array<std::uint8_t, 768>& colourTable) {
    if (width < 1 || height < 1 || indices == nullptr) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    EncodePicture(
        std::min(width, MaxImageWidth), std::min(height, MaxImageHeight), colourTable,
        [&](int y) {
            return indices + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        },
        bytes);
    return WriteBytes(name, bytes);
}

bool SaveGif(std::string_view name, int x0, int y0, int x1, int y1) {
    for (std::size_t i = 0; i < 256; ++i) {
        GifColourTable[3 * i] = PaletteBytes[i].red;
        GifColourTable[3 * i + 1] = PaletteBytes[i].green;
        GifColourTable[3 * i + 2] = PaletteBytes[i].blue;
    }
    GifPixelSource = PointIndexAt;
    int width = 0, height = 0;
    if (!CutSize(x0, y0, x1, y1, width, height)) {
        return false;
    }
    // The pixels are read back a row at a time and turned into indices as PointIndexAt does,
    // through a table of the palette.
    ColourLookup lookup;
    lookup.Build();
    std::array<ColourValue, MaxImageWidth> colours{};
    std::array<std::uint8_t, MaxImageWidth> row{};
    std::vector<std::uint8_t> bytes;
    EncodePicture(
        width, height, GifColourTable,
        [&](int y) {
            if (DrawingCanvas != nullptr) {
                DrawingCanvas->GetRowPixels(x0, y0 + y, colours.data(), width);
            }
            lookup.FindRow(colours.data(), width, row.data());
            return row.data();
        },
        bytes);
    return WriteBytes(name, bytes);
}

}  // namespace relcam
