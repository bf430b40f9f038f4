// An in-memory Surface of colour values with a fixed-pitch text metric: every character is
// CellWidth x CellHeight pixels. Used by the tests and wherever no window is needed.
#pragma once

#include <vector>

#include "kernel/surface.h"

namespace relcam {

class Raster final : public SurfaceAttributes {
  public:
    static constexpr int CellWidth = 8;
    static constexpr int CellHeight = 16;

    Raster(int width, int height, ColourValue fill = 0xFFFFFF);
    // Surface operations as declared there.
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetPixel(int x, int y, ColourValue colour) override;
    ColourValue GetPixel(int x, int y) const override;
    void SetRowPixels(int x, int y, const ColourValue* colours, int count) override;
    void GetRowPixels(int x, int y, ColourValue* colours, int count) const override;
    PaletteWords WordsFor(const std::array<ColourValue, 256>& palette) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void FillRect(int left, int top, int right, int bottom) override;
    void TextOut(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;
    int TextHeight(std::string_view text) override;

  private:
    int width_, height_;
    std::vector<ColourValue> pixels_;
};

}  // namespace relcam
