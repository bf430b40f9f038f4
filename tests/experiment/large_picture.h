// The large picture (544 x 352) rendered whole, and its pixels: for the tests that compare two
// pictures pixel by pixel, where pixels on an edge may round either way.
#pragma once

#include <cstdint>
#include <vector>

#include "experiment/picture_setup.h"
#include "experiment/renderer.h"

namespace relcam::testing {

constexpr int Width = LargePictureWidth, Height = LargePictureHeight;

inline std::vector<std::uint8_t> Render(const PictureSetup& s) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(s.Width) * s.Height);
    RenderPicture(s, PixelSink{pixels.data(), s.Width}, 2);
    return pixels;
}

inline std::uint8_t At(const std::vector<std::uint8_t>& p, int x, int y) {
    return p[static_cast<std::size_t>(y) * Width + x];
}

// A pixel on an edge: one of its eight neighbours shows something else.
inline bool OnEdge(const std::vector<std::uint8_t>& p, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < Width && ny < Height && At(p, nx, ny) != At(p, x, y)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace relcam::testing
