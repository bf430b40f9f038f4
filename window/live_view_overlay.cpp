#include "window/live_view_overlay.h"

#include "kernel/console.h"
#include "window/image_surface.h"

namespace relcam {

namespace {

// The window's font, which the runs write their lines in.
const FontSpec OverlayFont{"Courier New", 13, false};

}  // namespace

OverlayMetrics CurrentOverlayMetrics() {
    ImageSurface measure(1, 1);
    measure.SetFont(OverlayFont);
    return {LineHeight > 0 ? LineHeight : measure.TextHeight("T"),
            CharWidth > 0 ? CharWidth : measure.TextWidth("T")};
}

std::vector<OverlayPatch> DrawOverlay(const LiveValues& values, const OverlayMetrics& metrics,
                                      const LivePalette& palette) {
    constexpr int White = 255, Black = 0;  // WhiteIndex and BlackIndex of both run palettes
    std::vector<OverlayPatch> overlay;
    for (const OverlayLine& line : OverlayLines(values, metrics.lineHeight)) {
        ImageSurface cell(1, 1);
        cell.SetFont(OverlayFont);
        const int w = cell.TextWidth(line.text), h = cell.TextHeight(line.text);
        ImageSurface text(w, h);
        text.SetFont(OverlayFont);
        text.SetBrushColour(palette[Black]);
        text.SetFontColour(palette[White]);
        text.TextOut(0, 0, line.text);
        OverlayPatch patch{metrics.charWidth, line.baseline - h, w, h, {}};
        patch.indices.resize(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                patch.indices[static_cast<std::size_t>(y) * w + x] =
                    palette.IndexOf(text.GetPixel(x, y));
            }
        }
        overlay.push_back(std::move(patch));
    }
    return overlay;
}

void ApplyOverlay(std::vector<std::uint8_t>& pixels, int width, int height,
                  const std::vector<OverlayPatch>& overlay) {
    for (const OverlayPatch& patch : overlay) {
        for (int y = 0; y < patch.height; ++y) {
            const int py = patch.y + y;
            if (py < 0 || py >= height) {
                continue;
            }
            for (int x = 0; x < patch.width; ++x) {
                const int px = patch.x + x;
                if (px >= 0 && px < width) {
                    pixels[static_cast<std::size_t>(py) * width + px] =
                        patch.indices[static_cast<std::size_t>(y) * patch.width + x];
                }
            }
        }
    }
}

}  // namespace relcam
