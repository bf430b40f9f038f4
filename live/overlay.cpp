/*
 * Turns a live picture's values into text lines with baselines, draws each line as a patch of
 * black and white palette indices from the glyph bitmaps, and copies the patches over rendered
 * rows. OverlayLines decides each line's text and height. OverlayPatches rasterises the lines
 * through DrawLine and sets them at the left margin. ApplyOverlayToRow and ApplyOverlayToRows
 * write them over a picture or over any band of its rows, clipping what falls outside.
 */
#include "live/overlay.h"

#include "kernel/console.h"
#include "kernel/utf8.h"
#include "live/glyphs.h"

namespace relcam {

namespace {

// The glyphs of a line, white on black, in a box as wide as its characters' cells.
OverlayPatch DrawLine(const std::string& text) {
    // Decoding to code points first makes each UTF-8 character take one glyph cell, however many
    // bytes it uses.
    std::vector<char32_t> codes;
    for (std::size_t at = 0; at < text.size();) {
        const DecodedCodePoint decoded = DecodeCodePoint(text, at);
        codes.push_back(decoded.value);
        at += decoded.length;
    }
    OverlayPatch patch;
    patch.width = static_cast<int>(codes.size()) * GlyphWidth;
    patch.height = GlyphHeight;
    patch.indices.assign(static_cast<std::size_t>(patch.width) * patch.height, OverlayBlack);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const Glyph& glyph = GlyphOf(codes[i]);
        for (int y = 0; y < GlyphHeight; ++y) {
            for (int x = 0; x < GlyphWidth; ++x) {
                // The glyph row's top bit is its leftmost pixel; set bits become white and the
                // rest stay black.
                if (glyph.rows[static_cast<std::size_t>(y)] & (0x80 >> x)) {
                    patch.indices[static_cast<std::size_t>(y) * patch.width +
                                  i * GlyphWidth + x] = OverlayWhite;
                }
            }
        }
    }
    return patch;
}

}  // namespace

std::vector<OverlayLine> OverlayLines(const LiveValues& v, LiveLanguage language) {
    constexpr int lineHeight = OverlayLineHeight;
    std::vector<OverlayLine> lines;
    const std::string x = "x = " + FormatReal(v.wordX, 2.2) + " m";
    const std::string y = "y = " + FormatReal(v.wordY, 2.2) + " m";
    // Example: with motion along x and y the lines sit at baselines 21 and 31; with motion only
    // along y, or none, just the y line is shown, at 21.
    if (v.velocity.X != 0) {
        lines.push_back({lineHeight + 3, x});
        if (v.velocity.Y != 0) {
            lines.push_back({lineHeight + 13, y});  // 10 pixels lower, not a full line
        }
    } else {
        lines.push_back({lineHeight + 3, y});
    }
    if (v.speedLine) {
        lines.push_back({2 * lineHeight + 3, "v = " + FormatReal(v.speed, 1.3) + "*c"});
    }
    if (v.exact && v.relativistic) {
        // The picture says which physics made it, as a run's picture does.
        const BilingualText& label = TextTable[static_cast<std::size_t>(TextKey::ExactLabel)];
        lines.push_back(
            {3 * lineHeight + 3, std::string(language == 2 ? label.english : label.german)});
    }
    if (v.measured) {
        // The line under the others: the picture says it is no photograph.
        const int baseline = lines.empty() ? lineHeight + 3 : lines.back().baseline + lineHeight;
        lines.push_back({baseline, std::string(LiveTr(LiveText::MeasuredLabel, language))});
    }
    return lines;
}

std::vector<OverlayPatch> OverlayPatches(const LiveValues& values, LiveLanguage language) {
    std::vector<OverlayPatch> patches;
    for (const OverlayLine& line : OverlayLines(values, language)) {
        OverlayPatch patch = DrawLine(line.text);
        patch.x = OverlayCharWidth;
        // Subtracting the height puts the patch's bottom edge on the baseline, 10 pixels in from
        // the left.
        patch.y = line.baseline - patch.height;
        patches.push_back(std::move(patch));
    }
    return patches;
}

void ApplyOverlayToRow(std::uint8_t* row, int width, int y,
                       const std::vector<OverlayPatch>& overlay) {
    for (const OverlayPatch& patch : overlay) {
        // py is the patch row that falls on picture row y; a patch that does not cross this row is
        // skipped.
        const int py = y - patch.y;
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

void ApplyOverlayToRows(std::uint8_t* rows, int width, int first, int last,
                        const std::vector<OverlayPatch>& overlay) {
    for (int y = first; y <= last; ++y) {
        // The pointer moves by rows from `first` while y stays a picture row, so patch positions
        // match whichever band is passed.
        ApplyOverlayToRow(rows + static_cast<std::size_t>(y - first) * width, width, y, overlay);
    }
}

}  // namespace relcam
