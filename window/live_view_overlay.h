// The overlay lines of a live picture ("x = ...", "y = ...", "v = ..."), drawn as the runs draw
// them: white text on black in the window's font at the picture's top left. The lines become
// patches of palette indices on the GUI thread; the render threads put them over the rendered
// rows.
#pragma once

#include <cstdint>
#include <vector>

#include "window/live_view_palette.h"
#include "window/live_view_values.h"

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

// The overlay of a picture with these values, in the palette's indices.
std::vector<OverlayPatch> DrawOverlay(const LiveValues& values, const OverlayMetrics& metrics,
                                      const LivePalette& palette);

// Puts the patches over a picture of width x height indices; what lies outside is cut off.
void ApplyOverlay(std::vector<std::uint8_t>& pixels, int width, int height,
                  const std::vector<OverlayPatch>& overlay);

}  // namespace relcam
