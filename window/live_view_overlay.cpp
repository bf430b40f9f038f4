/*
 * Turns the overlay lines of the live values into patches of palette indices and lays them over
 * rendered rows. Text is drawn white on black on an ImageSurface and read back pixel by pixel
 * through the palette's IndexOf. Patches are kept per text and palette, so a repeated text costs
 * only a map lookup. Placement uses the kernel's LineHeight and CharWidth when they are positive,
 * else the measured size of "T" in the overlay font.
 */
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

std::vector<OverlayPatch> OverlayPainter::Draw(const LiveValues& values,
                                               const LivePalette& palette) {
    constexpr int White = 255, Black = 0;  // WhiteIndex and BlackIndex of both run palettes
    constexpr std::size_t MaxKept = 512;
    std::vector<OverlayPatch> overlay;
    for (const OverlayLine& line : OverlayLines(values, metrics_.lineHeight)) {
        const auto key = std::make_pair(line.text, &palette);
        auto found = drawn_.find(key);
        if (found == drawn_.end()) {
            // At MaxKept entries the cache is emptied whole, which bounds its size during long
            // drags.
            if (drawn_.size() >= MaxKept) {
                drawn_.clear();
            }
            ImageSurface cell(1, 1);
            cell.SetFont(OverlayFont);
            const int w = cell.TextWidth(line.text), h = cell.TextHeight(line.text);
            ImageSurface text(w, h);
            text.SetFont(OverlayFont);
            text.SetBrushColour(palette[Black]);
            text.SetFontColour(palette[White]);
            text.TextOut(0, 0, line.text);
            OverlayPatch patch{0, 0, w, h, {}};
            patch.indices.resize(static_cast<std::size_t>(w) * h);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    patch.indices[static_cast<std::size_t>(y) * w + x] =
                        palette.IndexOf(text.GetPixel(x, y));
                }
            }
            found = drawn_.emplace(key, std::move(patch)).first;
        }
        // The cached patch stays at (0, 0). The copy is moved one character in, and up so that its
        // bottom sits on the line's baseline.
        OverlayPatch patch = found->second;
        patch.x = metrics_.charWidth;
        patch.y = line.baseline - patch.height;
        overlay.push_back(std::move(patch));
    }
    return overlay;
}

void ApplyOverlayToRow(std::uint8_t* row, int width, int y,
                       const std::vector<OverlayPatch>& overlay) {
    for (const OverlayPatch& patch : overlay) {
        const int py = y - patch.y;
        // Rows and columns outside the picture are skipped, so patches may reach past its edges.
        if (py < 0 || py >= patch.height) {
            continue;
        }
        const std::uint8_t* source =
            patch.indices.data() + static_cast<std::size_t>(py) * patch.width;
        for (int x = 0; x < patch.width; ++x) {
            const int px = patch.x + x;
            if (px >= 0 && px < width) {
                row[px] = source[x];
            }
        }
    }
}

}  // namespace relcam
