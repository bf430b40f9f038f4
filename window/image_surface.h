// The kernel's Surface on a QImage painted with QPainter, with real fonts: the classic family
// names ("Courier New", "Times New Roman", "MS Sans Serif", "Courier") resolve to installed fonts
// of the same kind at the same pixel size. Serves the window's picture layer and relcam-batch.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <memory>
#include <string>
#include <unordered_map>

#include "kernel/surface.h"

class QPainter;

namespace relcam {

// The installed font that stands for a classic family at the given pixel size.
QFont ResolveFont(const FontSpec& wanted);
// The same font for a widget's own text (status panels, dialogue), smoothed as the desktop does.
QFont WidgetFont(const FontSpec& wanted);

class ImageSurface final : public SurfaceAttributes {
  public:
    // A white RGB32 image of the given size; mono: a 1-bit image (black and white).
    ImageSurface(int width, int height, bool mono = false);
    explicit ImageSurface(QImage image);
    ~ImageSurface() override;

    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }

    int Width() const override;
    int Height() const override;
    void SetPixel(int x, int y, ColourValue colour) override;
    ColourValue GetPixel(int x, int y) const override;
    void SetRowPixels(int x, int y, const ColourValue* colours, int count) override;
    void SetRowIndices(int x, int y, const std::uint8_t* indices, int count,
                       const std::array<ColourValue, 256>& palette) override;
    void GetRowPixels(int x, int y, ColourValue* colours, int count) const override;
    PaletteWords WordsFor(const std::array<ColourValue, 256>& palette) override;
    ColourValue StoredColour(ColourValue colour) const override;
    void Line(int x1, int y1, int x2, int y2) override;
    void FillRect(int left, int top, int right, int bottom) override;
    void TextOut(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;
    int TextHeight(std::string_view text) override;
    // Also resolves the Qt font the text is drawn with.
    void SetFont(const FontSpec& font) override;

  private:
    // A text shaped once for the font in use: its advance and its glyphs, drawn again without
    // shaping it anew (a run draws the same header and overlay lines picture after picture).
    struct LaidOutText;
    const LaidOutText* LaidOut(std::string_view text);
    void DrawText(QPainter& painter, int x, int baseline, std::string_view text);

    QImage image_;
    QFont qfont_;
    QFontMetrics metrics_;
    std::unordered_map<std::string, std::unique_ptr<LaidOutText>> laidOut_;
    // The last palette SetRowIndices was given and its colours as Qt pixels.
    std::array<ColourValue, 256> palette_{};
    std::array<QRgb, 256> paletteRgb_{};
    bool paletteKnown_ = false;
};

}  // namespace relcam
