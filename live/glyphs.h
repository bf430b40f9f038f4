// The overlay's font: the glyphs of the font the runs write their picture lines in (the window's
// monospaced face at 13 pixels, 8 wide and 15 high, drawn without smoothing) as bit masks, so
// that both front ends draw the overlay lines pixel for pixel as the runs do, without a font of
// their own.
#pragma once

#include <array>
#include <cstdint>

namespace relcam {

constexpr int GlyphWidth = 8, GlyphHeight = 15;

struct Glyph {
    char32_t code;
    std::array<std::uint8_t, GlyphHeight> rows;  // bit 7 is the glyph's leftmost pixel
};

// The glyph of a character (the blank's for a character the table lacks).
const Glyph& GlyphOf(char32_t code);

}  // namespace relcam
