/*
 * Builds the two run palettes once from the kernel's colours, in every form the live view needs,
 * and answers lookups both ways. Index to Qt pixel serves ColourImage, index to GIF bytes serves
 * files, and a sorted copy leads from a colour back to its index.
 */
#include "window/live_view_palette.h"

#include <algorithm>

#include "kernel/palette.h"

namespace relcam {

namespace {

LivePalette MakeLivePalette(bool grey) {
    LivePalette p;
    p.colours = RunPaletteColours(grey);
    for (std::size_t i = 0; i < 256; ++i) {
        const ColourValue c = p.colours[i];
        // A ColourValue holds red in its low byte, then green, then blue: 0x336699 gives red 0x99,
        // green 0x66 and blue 0x33.
        const int red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
        p.rgb[i] = qRgb(red, green, blue);
        p.gifTable[3 * i] = static_cast<std::uint8_t>(red);
        p.gifTable[3 * i + 1] = static_cast<std::uint8_t>(green);
        p.gifTable[3 * i + 2] = static_cast<std::uint8_t>(blue);
        p.byColour[i] = {c, static_cast<std::uint8_t>(i)};
    }
    // A colour held by several entries keeps its first index: the stable sort leaves the lower
    // index in front.
    std::stable_sort(p.byColour.begin(), p.byColour.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return p;
}

}  // namespace

std::uint8_t LivePalette::IndexOf(ColourValue colour) const {
    const auto found = std::lower_bound(byColour.begin(), byColour.end(), colour,
                                        [](const std::pair<ColourValue, std::uint8_t>& entry,
                                           ColourValue wanted) { return entry.first < wanted; });
    // lower_bound finds the first entry not below the colour; only an exact match counts, and
    // anything else gives 255.
    return found != byColour.end() && found->first == colour ? found->second : 255;
}

const LivePalette& RunPalette(bool grey) {
    // Static locals are built once, on the first call, with thread-safe initialisation; after that
    // both palettes are only read.
    static const LivePalette colour = MakeLivePalette(false), greyScale = MakeLivePalette(true);
    return grey ? greyScale : colour;
}

QImage ColourImage(const std::uint8_t* indices, int width, int height, const LivePalette& palette) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint8_t* row = indices + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            line[x] = palette.rgb[row[x]];
        }
    }
    return image;
}

}  // namespace relcam
