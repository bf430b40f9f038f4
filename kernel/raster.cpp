#include "kernel/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kernel/line_trace.h"
#include "kernel/utf8.h"

namespace relcam {

Raster::Raster(int width, int height, ColourValue fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

void Raster::SetPixel(int x, int y, ColourValue colour) {
    if (x >= 0 && x < width_ && y >= 0 && y < height_) {
        pixels_[static_cast<std::size_t>(y) * width_ + x] = colour;
    }
}

ColourValue Raster::GetPixel(int x, int y) const {
    if (x >= 0 && x < width_ && y >= 0 && y < height_) {
        return pixels_[static_cast<std::size_t>(y) * width_ + x];
    }
    return 0;
}

void Raster::SetRowPixels(int x, int y, const ColourValue* colours, int count) {
    const RowSpan on = RowSpanOnSurface(x, y, count, width_, height_);
    if (on.begin < on.end) {
        const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(y) * width_ + x + on.begin;
        std::copy(colours + on.begin, colours + on.end, pixels_.begin() + first);
    }
}

void Raster::GetRowPixels(int x, int y, ColourValue* colours, int count) const {
    const RowSpan on = RowSpanOnSurface(x, y, count, width_, height_);
    std::fill(colours, colours + on.begin, ColourValue{0});
    if (on.begin < on.end) {
        const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(y) * width_ + x + on.begin;
        std::copy(pixels_.begin() + first, pixels_.begin() + first + (on.end - on.begin),
                  colours + on.begin);
    }
    std::fill(colours + on.end, colours + std::max(count, 0), ColourValue{0});
}

// The pixels are colour values already: the palette's words are its colours.
PaletteWords Raster::WordsFor(const std::array<ColourValue, 256>& palette) {
    return {pixels_.data(), width_, width_, height_, palette};
}

namespace {

// Cuts the segment p1 -> p2 to the box [left, right] x [top, bottom] (Liang-Barsky); false when
// it misses the box.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top,
                 double right, double bottom) {
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) {
                return false;
            }
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    if (t0 > t1) {
        return false;
    }
    const double sx = x1, sy = y1;
    x1 = sx + t0 * dx, y1 = sy + t0 * dy;
    x2 = sx + t1 * dx, y2 = sy + t1 * dy;
    return true;
}

}  // namespace

// Bresenham's line from (x1, y1) towards (x2, y2); the end point itself is not drawn.
void Raster::Line(int x1, int y1, int x2, int y2) {
    if (penStyle_ == PenStyle::Clear) {
        return;
    }
    // A line far longer than the surface is first cut to a margin around it, so that it costs
    // no more than a line across the surface; the pixels on the surface may then differ from
    // the uncut line's by rounding.
    const long long length = std::max(std::llabs(static_cast<long long>(x2) - x1),
                                      std::llabs(static_cast<long long>(y2) - y1));
    if (length > 4LL * (static_cast<long long>(width_) + height_) + 16) {
        double fx1 = x1, fy1 = y1, fx2 = x2, fy2 = y2;
        if (!ClipSegment(fx1, fy1, fx2, fy2, -2, -2, width_ + 1.0, height_ + 1.0)) {
            return;
        }
        x1 = static_cast<int>(std::lround(fx1)), y1 = static_cast<int>(std::lround(fy1));
        x2 = static_cast<int>(std::lround(fx2)), y2 = static_cast<int>(std::lround(fy2));
    }
    TraceLine(x1, y1, x2, y2, width_, height_, [this](int x, int y) {
        pixels_[static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x)] = pen_;
    });
}

void Raster::FillRect(int left, int top, int right, int bottom) {
    const int x0 = std::max(left, 0), x1 = std::min(right, width_);
    const int y0 = std::max(top, 0), y1 = std::min(bottom, height_);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    for (int y = y0; y < y1; ++y) {
        auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
        std::fill(row + x0, row + x1, brush_);
    }
}

// Each character is a CellWidth x CellHeight cell in the brush colour; a visible character is
// marked by a short horizontal stroke in the font colour across the middle of its cell.
void Raster::TextOut(int x, int y, std::string_view text) {
    const int count = static_cast<int>(CodePointCount(text));
    const long long right = static_cast<long long>(x) + static_cast<long long>(count) * CellWidth;
    const long long bottom = static_cast<long long>(y) + CellHeight;
    FillRect(x, y, static_cast<int>(std::min<long long>(right, width_)),
             static_cast<int>(std::min<long long>(bottom, height_)));
    long long cellLeft = x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(text[i])) {
            continue;
        }
        if (text[i] != ' ' && cellLeft < width_) {
            const long long markY = static_cast<long long>(y) + CellHeight / 2;
            for (long long mx = cellLeft + 1; mx < cellLeft + CellWidth - 1; ++mx) {
                if (mx >= 0 && mx < width_ && markY >= 0 && markY < height_) {
                    SetPixel(static_cast<int>(mx), static_cast<int>(markY), fontColour_);
                }
            }
        }
        cellLeft += CellWidth;
    }
}

int Raster::TextWidth(std::string_view text) {
    return static_cast<int>(CodePointCount(text)) * CellWidth;
}

int Raster::TextHeight(std::string_view) {
    return CellHeight;
}

}  // namespace relcam
