// An in-memory Surface of colour values with a fixed-pitch text metric: every character is
// CellWidth x CellHeight pixels. Used by the tests and wherever no window is needed.
#pragma once

#include <vector>

#include "kernel/surface.h"

namespace relcam {

class Raster final : public Surface {
public:
    static constexpr int CellWidth = 8;
    static constexpr int CellHeight = 16;

    Raster(int width, int height, ColourValue fill = 0xFFFFFF);
    // Surface operations as declared there.
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetPixel(int x, int y, ColourValue colour) override;
    ColourValue GetPixel(int x, int y) const override;
    void Line(int x1, int y1, int x2, int y2) override;
    void FillRect(int left, int top, int right, int bottom) override;
    void TextOut(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;
    int TextHeight(std::string_view text) override;
    ColourValue BrushColour() const override { return brush_; }
    void SetBrushColour(ColourValue colour) override { brush_ = colour; }
    void SetPenColour(ColourValue colour) override { pen_ = colour; }
    PenStyle GetPenStyle() const override { return penStyle_; }
    void SetPenStyle(PenStyle style) override { penStyle_ = style; }
    void SetFontColour(ColourValue colour) override { fontColour_ = colour; }
    FontSpec Font() const override { return font_; }
    void SetFont(const FontSpec& font) override { font_ = font; }

private:
    int width_, height_;
    std::vector<ColourValue> pixels_;
    ColourValue brush_ = 0xFFFFFF, pen_ = 0, fontColour_ = 0;
    PenStyle penStyle_ = PenStyle::Solid;
    FontSpec font_{"Courier New", 13, false};
};

}  // namespace relcam
