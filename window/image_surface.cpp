// The kernel's drawing surface on a QImage. Pixels are written straight into the scan lines
// (the renderer hands over its rows, GIF saving reads them back), lines are stepped by
// hand so that the end point is left out exactly as the kernel expects, and only text goes
// through QPainter. Text is drawn without antialiasing so that every pixel keeps a palette
// colour; a picture read back index by index must not meet blended edge colours.
//
// A 1-bit image holds black and white only: a colour becomes white when its luminance is at
// least half the full scale, black otherwise.
//
// Fonts need a QGuiApplication (or QApplication) to exist before the first surface is made.
#include "window/image_surface.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>
#include <map>
#include <utility>

#include "kernel/line_trace.h"

namespace relcam {

namespace {

// Qt keeps 0xAARRGGBB; our colour values are 0x00BBGGRR.
QRgb ToQRgb(ColourValue c) {
    return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

ColourValue FromQRgb(QRgb c) {
    return static_cast<ColourValue>(qRed(c)) | (static_cast<ColourValue>(qGreen(c)) << 8) |
           (static_cast<ColourValue>(qBlue(c)) << 16);
}

// Black-and-white reduction: white when the luminance is at least half of full scale.
bool IsLight(ColourValue c) {
    const int r = static_cast<int>(c & 0xFF);
    const int g = static_cast<int>((c >> 8) & 0xFF);
    const int b = static_cast<int>((c >> 16) & 0xFF);
    return 299 * r + 587 * g + 114 * b >= 128 * 1000;
}

// Colour table of every 1-bit image: index 0 black, index 1 white.
const QList<QRgb>& MonoTable() {
    static const QList<QRgb> table{qRgb(0, 0, 0), qRgb(255, 255, 255)};
    return table;
}

bool IsMono(const QImage& image) {
    return image.format() == QImage::Format_Mono;
}

bool IsPacked32(const QImage& image) {
    switch (image.format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            return true;
        default:
            return false;
    }
}

QImage Normalised(QImage image) {
    if (image.isNull())
        return image;
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
        // Map every pixel through the luminance rule onto our fixed black/white table.
        QImage out(image.size(), QImage::Format_Mono);
        out.setColorTable(MonoTable());
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x)
                out.setPixel(x, y, IsLight(FromQRgb(src[x])));
        }
        return out;
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

// The first installed family of the list, or an empty text when none is installed.
QString FirstInstalled(const QStringList& candidates) {
    const QStringList families = QFontDatabase::families();
    for (const QString& candidate : candidates) {
        if (families.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    }
    return {};
}

struct FontKind {
    QStringList candidates;
    QFont::StyleHint hint;
};

// What each classic family stands for: metric-compatible fonts first.
FontKind KindOf(const std::string& family) {
    const QString name = QString::fromStdString(family).trimmed().toLower();
    if (name == "courier new" || name == "courier")
        return {{"Liberation Mono", "DejaVu Sans Mono", "Nimbus Mono PS", "FreeMono"},
                QFont::Monospace};
    if (name == "times new roman" || name == "times")
        return {{"Liberation Serif", "DejaVu Serif", "Nimbus Roman", "FreeSerif"}, QFont::Serif};
    if (name == "ms sans serif" || name == "arial")
        return {{"Liberation Sans", "DejaVu Sans", "Nimbus Sans", "FreeSans"}, QFont::SansSerif};
    return {{QString::fromStdString(family)}, QFont::AnyStyle};
}

QString ResolvedFamily(const std::string& family, QFont::StyleHint& hint) {
    static std::map<std::string, std::pair<QString, QFont::StyleHint>> cache;
    auto found = cache.find(family);
    if (found == cache.end()) {
        const FontKind kind = KindOf(family);
        QString installed = FirstInstalled(kind.candidates);
        if (installed.isEmpty())
            installed = QString::fromStdString(family);
        found = cache.emplace(family, std::make_pair(installed, kind.hint)).first;
    }
    hint = found->second.second;
    return found->second.first;
}

}  // namespace

QFont ResolveFont(const FontSpec& wanted) {
    QFont::StyleHint hint = QFont::AnyStyle;
    QFont font(ResolvedFamily(wanted.family, hint));
    font.setStyleHint(hint, QFont::NoAntialias);
    font.setPixelSize(wanted.pixelSize > 0 ? wanted.pixelSize : 1);
    font.setBold(wanted.bold);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferFullHinting);  // whole-pixel advances, as on a screen
    return font;
}

QFont WidgetFont(const FontSpec& wanted) {
    QFont font = ResolveFont(wanted);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

ImageSurface::ImageSurface(int width, int height, bool mono)
    : image_(width > 0 ? width : 1, height > 0 ? height : 1,
             mono ? QImage::Format_Mono : QImage::Format_RGB32),
      qfont_(ResolveFont(font_)),
      metrics_(qfont_) {
    if (mono) {
        image_.setColorTable(MonoTable());
        image_.fill(1);
    } else {
        image_.fill(qRgb(255, 255, 255));
    }
}

ImageSurface::ImageSurface(QImage image)
    : image_(Normalised(std::move(image))), qfont_(ResolveFont(font_)), metrics_(qfont_) {}

ImageSurface::~ImageSurface() = default;

int ImageSurface::Width() const {
    return image_.width();
}
int ImageSurface::Height() const {
    return image_.height();
}

void ImageSurface::SetPixel(int x, int y, ColourValue colour) {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return;
    if (IsPacked32(image_)) {
        reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ToQRgb(colour);
    } else if (IsMono(image_)) {
        // Format_Mono keeps the leftmost pixel in the most significant bit.
        uchar& byte = image_.scanLine(y)[x >> 3];
        const uchar bit = static_cast<uchar>(0x80 >> (x & 7));
        if (IsLight(colour))
            byte |= bit;
        else
            byte &= static_cast<uchar>(~bit);
    } else {
        image_.setPixel(x, y, ToQRgb(colour));
    }
}

// The renderer hands over a row at a time: one scan line lookup for all its pixels.
void ImageSurface::SetRowPixels(int x, int y, const ColourValue* colours, int count) {
    if (!IsPacked32(image_)) {
        SurfaceAttributes::SetRowPixels(x, y, colours, count);
        return;
    }
    const RowSpan on = RowSpanOnSurface(x, y, count, image_.width(), image_.height());
    if (on.begin == on.end) {
        return;
    }
    QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    for (int i = on.begin; i < on.end; ++i) {
        line[x + i] = ToQRgb(colours[i]);
    }
}

void ImageSurface::SetRowIndices(int x, int y, const std::uint8_t* indices, int count,
                                 const std::array<ColourValue, 256>& palette) {
    if (!IsPacked32(image_)) {
        SurfaceAttributes::SetRowIndices(x, y, indices, count, palette);
        return;
    }
    const RowSpan on = RowSpanOnSurface(x, y, count, image_.width(), image_.height());
    if (on.begin == on.end) {
        return;
    }
    if (!paletteKnown_ || palette != palette_) {
        palette_ = palette;
        for (std::size_t i = 0; i < palette.size(); ++i) {
            paletteRgb_[i] = ToQRgb(palette[i]);
        }
        paletteKnown_ = true;
    }
    QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    for (int i = on.begin; i < on.end; ++i) {
        line[x + i] = paletteRgb_[indices[i]];
    }
}

// A 32-bit image's scan lines, taken once on the drawing thread: the image is detached here if
// it must be, never while rows are written from other threads.
PaletteWords ImageSurface::WordsFor(const std::array<ColourValue, 256>& palette) {
    if (!IsPacked32(image_) || image_.bytesPerLine() % sizeof(QRgb) != 0) {
        return {};
    }
    PaletteWords words{reinterpret_cast<std::uint32_t*>(image_.bits()),
                       image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb)),
                       image_.width(),
                       image_.height(),
                       {}};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        words.Colours[i] = ToQRgb(palette[i]);
    }
    return words;
}

// The GIF writer reads a saved picture back a row at a time.
void ImageSurface::GetRowPixels(int x, int y, ColourValue* colours, int count) const {
    const bool packed = IsPacked32(image_), mono = IsMono(image_);
    if (!packed && !mono) {
        SurfaceAttributes::GetRowPixels(x, y, colours, count);
        return;
    }
    const RowSpan on = RowSpanOnSurface(x, y, count, image_.width(), image_.height());
    std::fill(colours, colours + on.begin, ColourValue{0});
    if (on.begin < on.end && packed) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
        for (int i = on.begin; i < on.end; ++i) {
            colours[i] = FromQRgb(line[x + i]);
        }
    } else if (on.begin < on.end) {
        const uchar* line = image_.constScanLine(y);
        for (int i = on.begin; i < on.end; ++i) {
            const int column = x + i;
            colours[i] = (line[column >> 3] & (0x80 >> (column & 7))) ? 0xFFFFFFu : 0u;
        }
    }
    std::fill(colours + on.end, colours + std::max(count, 0), ColourValue{0});
}

ColourValue ImageSurface::StoredColour(ColourValue colour) const {
    if (IsMono(image_)) {
        return IsLight(colour) ? 0xFFFFFFu : 0u;
    }
    return FromQRgb(ToQRgb(colour));
}

ColourValue ImageSurface::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return 0;
    if (IsPacked32(image_)) {
        return FromQRgb(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
    }
    if (IsMono(image_)) {
        const uchar byte = image_.constScanLine(y)[x >> 3];
        return (byte & (0x80 >> (x & 7))) ? 0xFFFFFFu : 0u;
    }
    return FromQRgb(image_.pixel(x, y));
}

void ImageSurface::Line(int x1, int y1, int x2, int y2) {
    if (penStyle_ == PenStyle::Clear)
        return;
    TraceLine(x1, y1, x2, y2, image_.width(), image_.height(),
              [this](int x, int y) { SetPixel(x, y, pen_); });
}

void ImageSurface::FillRect(int left, int top, int right, int bottom) {
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    if (right > image_.width())
        right = image_.width();
    if (bottom > image_.height())
        bottom = image_.height();
    if (right <= left || bottom <= top)
        return;
    if (IsPacked32(image_)) {
        const QRgb value = ToQRgb(brush_);
        for (int y = top; y < bottom; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
            for (int x = left; x < right; ++x)
                row[x] = value;
        }
        return;
    }
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            SetPixel(x, y, brush_);
}

struct ImageSurface::LaidOutText {
    int width = 0;
    QTextLayout layout;
    qreal ascent = 0;  // of the layout's line: its baseline below the layout's top
};

// Laid out as QPainter::drawText would draw it, glyph for glyph; a text with control characters
// (which a layout would break or draw otherwise) is not laid out.
const ImageSurface::LaidOutText* ImageSurface::LaidOut(std::string_view text) {
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        return nullptr;
    }
    const std::string key(text);
    if (const auto found = laidOut_.find(key); found != laidOut_.end()) {
        return found->second.get();
    }
    constexpr std::size_t MostTexts = 64;  // a run's lines and some more; then start afresh
    if (laidOut_.size() >= MostTexts) {
        laidOut_.clear();
    }
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    auto laid = std::make_unique<LaidOutText>();
    laid->width = metrics_.horizontalAdvance(qtext);
    laid->layout.setText(qtext);
    laid->layout.setFont(qfont_);
    laid->layout.setCacheEnabled(true);
    laid->layout.beginLayout();
    const QTextLine line = laid->layout.createLine();
    laid->layout.endLayout();
    laid->ascent = line.isValid() ? line.ascent() : 0;
    return laidOut_.emplace(key, std::move(laid)).first->second.get();
}

// The text's glyphs in the painter's pen with their baseline on the given row.
void ImageSurface::DrawText(QPainter& painter, int x, int baseline, std::string_view text) {
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(qfont_);
    if (const LaidOutText* laid = LaidOut(text)) {
        laid->layout.draw(&painter, QPointF(x, baseline - laid->ascent));
    } else {
        painter.drawText(x, baseline,
                         QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
}

void ImageSurface::TextOut(int x, int y, std::string_view text) {
    const int width = TextWidth(text);
    const int height = metrics_.height();
    // The cell behind the text in the brush colour, then the glyphs in the font colour.
    FillRect(x, y, x + width, y + height);
    if (text.empty() || width <= 0)
        return;
    if (IsPacked32(image_)) {
        QPainter painter(&image_);
        painter.setPen(QColor(ToQRgb(fontColour_)));
        DrawText(painter, x, y + metrics_.ascent(), text);
        return;
    }
    // Other formats (the 1-bit picture): draw the glyphs on a scratch image of the cell and
    // copy them pixel by pixel, reducing the font colour the same way as every other colour.
    QImage cell(width, height, QImage::Format_RGB32);
    cell.fill(qRgb(0, 0, 0));
    {
        QPainter painter(&cell);
        painter.setPen(QColor(Qt::white));
        DrawText(painter, 0, metrics_.ascent(), text);
    }
    for (int row = 0; row < height; ++row) {
        const auto* src = reinterpret_cast<const QRgb*>(cell.constScanLine(row));
        for (int col = 0; col < width; ++col) {
            if (qRed(src[col]) != 0)
                SetPixel(x + col, y + row, fontColour_);
        }
    }
}

int ImageSurface::TextWidth(std::string_view text) {
    if (const LaidOutText* laid = LaidOut(text)) {
        return laid->width;
    }
    return metrics_.horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

int ImageSurface::TextHeight(std::string_view) {
    return metrics_.height();
}

void ImageSurface::SetFont(const FontSpec& font) {
    font_ = font;
    qfont_ = ResolveFont(font_);
    metrics_ = QFontMetrics(qfont_);
    laidOut_.clear();
}

}  // namespace relcam
