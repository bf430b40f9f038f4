// The overlay lines of a live picture ("x = ...", "y = ...", "v = ..."), drawn as the runs draw
// them: white text on black in the window's font at the picture's top left. The lines become
// patches of palette indices on the GUI thread; the render threads put them over the rendered
// rows.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "window/live_view_palette.h"
#include "live/values.h"

namespace relcam {

// Pixels put over a rendered picture, as palette indices.
struct OverlayPatch {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::uint8_t> indices;  // width * height, row by row
};

// Where the runs put their lines: the kernel's line pitch and character width.
struct OverlayMetrics {
    int lineHeight = 0, charWidth = 0;
};

// The kernel's metrics (those of the information page once it was shown), else the overlay
// font's own.
OverlayMetrics CurrentOverlayMetrics();

// Draws the overlay of a picture with given values in the palette's indices. Keeps the
// patches of the texts it has drawn: a drag shows the same few texts again and again, and
// drawing text is the dearest part of a change on the GUI thread.
class OverlayPainter {
  public:
    explicit OverlayPainter(OverlayMetrics metrics = {}) : metrics_(metrics) {}
    std::vector<OverlayPatch> Draw(const LiveValues& values, const LivePalette& palette);

  private:
    OverlayMetrics metrics_;
    std::map<std::pair<std::string, const LivePalette*>, OverlayPatch> drawn_;  // at (0, 0)
};

// Puts the patches over row y (width indices) of a picture; what lies outside is cut off.
void ApplyOverlayToRow(std::uint8_t* row, int width, int y,
                       const std::vector<OverlayPatch>& overlay);

}  // namespace relcam
