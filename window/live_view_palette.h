// The run palettes as the live view uses them: one table per palette (colour or grey) with the
// kernel's colours, the same colours as Qt pixels and as a GIF colour table, and the way back
// from a colour to its palette index. Built once, read from any thread.
#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "kernel/gif_encoding.h"
#include "kernel/surface.h"

namespace relcam {

struct LivePalette {
    std::array<ColourValue, 256> colours{};
    std::array<QRgb, 256> rgb{};  // colours[i] as a Qt pixel
    gif::ColourTable gifTable{};  // red, green, blue of each entry

    ColourValue operator[](std::size_t index) const { return colours[index]; }
    // The first index of a colour, as the runs read their pictures back for a GIF file; 255 for
    // a colour the palette lacks.
    std::uint8_t IndexOf(ColourValue colour) const;

    // (colour, first index) sorted by colour, for IndexOf.
    std::array<std::pair<ColourValue, std::uint8_t>, 256> byColour{};
};

// The palette the runs draw with: grey scale or the colour spectrum. The tables live as long as
// the program.
const LivePalette& RunPalette(bool grey);

// The picture of width x height palette indices (row by row) in the palette's colours, RGB32.
QImage ColourImage(const std::uint8_t* indices, int width, int height, const LivePalette& palette);

}  // namespace relcam
