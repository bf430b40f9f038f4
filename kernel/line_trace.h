// Bresenham's line as the surfaces draw it: the pixels from the start point up to, not
// including, the end point, handed one by one to a plot function.
#pragma once

#include <cstdlib>

namespace relcam {

// Calls plot(x, y) for every pixel of the line that lies on a width x height surface. The error
// terms are 64-bit, so any int coordinates are safe; once the line is outside and moving away
// from the surface, nothing more is traced.
template <class Plot>
void TraceLine(int x1, int y1, int x2, int y2, int width, int height, Plot plot) {
    long long x = x1, y = y1;
    const long long dx = std::llabs(static_cast<long long>(x2) - x1);
    const long long dy = -std::llabs(static_cast<long long>(y2) - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    long long error = dx + dy;
    while (x != x2 || y != y2) {
        if (x >= 0 && x < width && y >= 0 && y < height) {
            plot(static_cast<int>(x), static_cast<int>(y));
        } else if ((x < 0 && sx < 0) || (x >= width && (sx > 0 || dx == 0)) || (y < 0 && sy < 0) ||
                   (y >= height && (sy > 0 || dy == 0))) {
            return;  // outside and moving away from the surface: nothing more to draw
        }
        const long long twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

}  // namespace relcam
