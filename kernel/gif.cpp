#include "kernel/gif.h"

#include <algorithm>

#include "kernel/gif_encoding.h"
#include "kernel/palette.h"

namespace relcam {

std::array<std::uint8_t, 768> GifColourTable{};
GifPixelSourceFn GifPixelSource = nullptr;

namespace {

constexpr int MaxImageWidth = 1280;
constexpr int MaxImageHeight = 1024;

constexpr std::string_view Signature = "GIF87a";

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
    gif::AppendScreen(out, Signature, width, height, GifColourTable);
    std::array<std::uint8_t, MaxImageWidth> row{};
    gif::AppendImage(out, width, height, [&](int y) {
        for (int x = 0; x < width; ++x) {
            row[static_cast<std::size_t>(x)] = GifPixelSource(x0 + x, y0 + y);
        }
        return row.data();
    });
    out.push_back(gif::Trailer);
    return true;
}

bool WriteGifFile(std::string_view name, int x0, int y0, int x1, int y1) {
    std::vector<std::uint8_t> bytes;
    if (!EncodeGif(x0, y0, x1, y1, bytes)) {
        return false;
    }
    gif::OutputFile file;
    if (!file.Open(name)) {
        return false;
    }
    file.Write(bytes);
    return file.Close();  // removes the file when the write failed
}

bool WriteGifPicture(std::string_view name, int width, int height, const std::uint8_t* indices,
                     const std::array<std::uint8_t, 768>& colourTable) {
    if (width < 1 || height < 1 || indices == nullptr) {
        return false;
    }
    const int shownWidth = std::min(width, MaxImageWidth);
    const int shownHeight = std::min(height, MaxImageHeight);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(800 +
                  static_cast<std::size_t>(shownWidth) * static_cast<std::size_t>(shownHeight) / 2);
    gif::AppendScreen(bytes, Signature, shownWidth, shownHeight, colourTable);
    gif::AppendImage(bytes, shownWidth, shownHeight, [&](int y) {
        return indices + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    });
    bytes.push_back(gif::Trailer);
    gif::OutputFile file;
    if (!file.Open(name)) {
        return false;
    }
    file.Write(bytes);
    return file.Close();  // removes the file when the write failed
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
