// The drawing surface the kernel paints on: a raster of 32-bit colour values (red in the low
// byte) with a pen, a brush and a font. The window gives a Qt implementation; tests use Raster.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace relcam {

using ColourValue = std::uint32_t;  // red bits 0-7, green 8-15, blue 16-23, bits 24-31 zero

enum class PenStyle { Solid, Clear };

struct FontSpec {
    std::string family;  // e.g. "Courier New"; the window maps it to an installed font of that kind
    int pixelSize = 13;  // character height in pixels
    bool bold = false;
};

// The pixels i = begin .. end - 1 of the row (x + i, y), 0 <= i < count, that lie on a surface of
// width x height; begin == end when none does.
struct RowSpan {
    int begin = 0, end = 0;
};
inline RowSpan RowSpanOnSurface(int x, int y, int count, int width, int height) {
    if (y < 0 || y >= height || count <= 0) {
        return {};
    }
    const long long begin = std::clamp<long long>(-static_cast<long long>(x), 0, count);
    const long long end = std::clamp<long long>(static_cast<long long>(width) - x, begin, count);
    return {static_cast<int>(begin), static_cast<int>(end)};
}

// A surface's pixels as 32-bit words in memory, for rows of palette indices written straight
// into them: pixel (x, y) is Words[y * Stride + x], and palette entry i is the word Colours[i].
// Rows written this way are what SetRowIndices would make. Several threads may write distinct
// rows at once, as long as nothing else draws on the surface meanwhile.
struct PaletteWords {
    std::uint32_t* Words = nullptr;  // null: the surface keeps no such memory
    std::ptrdiff_t Stride = 0;
    int Width = 0, Height = 0;
    std::array<std::uint32_t, 256> Colours{};
};

// All texts are UTF-8.
class Surface {
  public:
    virtual ~Surface() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Positions outside the surface are ignored (set) or read as 0 (get).
    virtual void SetPixel(int x, int y, ColourValue colour) = 0;
    virtual ColourValue GetPixel(int x, int y) const = 0;
    // SetPixel(x + i, y, colours[i]) for i = 0 .. count - 1; a surface may do it in one go.
    virtual void SetRowPixels(int x, int y, const ColourValue* colours, int count) {
        for (int i = 0; i < count; ++i) {
            SetPixel(x + i, y, colours[i]);
        }
    }
    // SetPixel(x + i, y, palette[indices[i]]) for i = 0 .. count - 1: a row of palette indices,
    // as the renderer makes them; a surface may turn the palette into its own pixels once and
    // write the row in one go.
    virtual void SetRowIndices(int x, int y, const std::uint8_t* indices, int count,
                               const std::array<ColourValue, 256>& palette) {
        constexpr int Piece = 256;
        std::array<ColourValue, Piece> colours;
        for (int done = 0; done < count; done += Piece) {
            const int n = std::min(Piece, count - done);
            for (int i = 0; i < n; ++i) {
                colours[static_cast<std::size_t>(i)] = palette[indices[done + i]];
            }
            SetRowPixels(x + done, y, colours.data(), n);
        }
    }
    // The surface's pixel memory with the palette as its pixel words (see PaletteWords), valid
    // until the surface is next drawn on otherwise; Words stays null on a surface that keeps its
    // pixels in some other form. The default keeps none.
    virtual PaletteWords WordsFor(const std::array<ColourValue, 256>& /*palette*/) { return {}; }
    // What GetPixel gives back for a pixel that SetPixel set to the colour (a black-and-white
    // surface keeps only black or white).
    virtual ColourValue StoredColour(ColourValue colour) const { return colour; }
    // colours[i] = GetPixel(x + i, y) for i = 0 .. count - 1; a surface may do it in one go.
    virtual void GetRowPixels(int x, int y, ColourValue* colours, int count) const {
        for (int i = 0; i < count; ++i) {
            colours[i] = GetPixel(x + i, y);
        }
    }
    // One pixel wide in the pen colour, unless the pen style is Clear; the end point is not drawn.
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
    // Brush colour; the column x = right and the row y = bottom are not filled.
    virtual void FillRect(int left, int top, int right, int bottom) = 0;
    // Text with its top-left corner at (x, y) in the font colour on a cell of the text's width
    // and height filled with the brush colour.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    virtual int TextWidth(std::string_view text) = 0;
    virtual int TextHeight(std::string_view text) = 0;  // the font's line height

    virtual ColourValue BrushColour() const = 0;
    virtual void SetBrushColour(ColourValue colour) = 0;
    virtual void SetPenColour(ColourValue colour) = 0;
    virtual PenStyle GetPenStyle() const = 0;
    virtual void SetPenStyle(PenStyle style) = 0;
    virtual void SetFontColour(ColourValue colour) = 0;
    virtual FontSpec Font() const = 0;
    virtual void SetFont(const FontSpec& font) = 0;
};

// The pen, brush, pen style, font colour and font of a surface with their plain getters and
// setters; a surface derives from it and draws with these values.
class SurfaceAttributes : public Surface {
  public:
    ColourValue BrushColour() const override { return brush_; }
    void SetBrushColour(ColourValue colour) override { brush_ = colour; }
    void SetPenColour(ColourValue colour) override { pen_ = colour; }
    PenStyle GetPenStyle() const override { return penStyle_; }
    void SetPenStyle(PenStyle style) override { penStyle_ = style; }
    void SetFontColour(ColourValue colour) override { fontColour_ = colour; }
    FontSpec Font() const override { return font_; }
    void SetFont(const FontSpec& font) override { font_ = font; }

  protected:
    ColourValue brush_ = 0xFFFFFF, pen_ = 0, fontColour_ = 0;
    PenStyle penStyle_ = PenStyle::Solid;
    FontSpec font_{"Courier New", 13, false};
};

}  // namespace relcam
