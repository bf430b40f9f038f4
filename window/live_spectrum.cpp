/*
 * Paints a spectrum strip: a title line, then a band with ultraviolet and infrared zones at its
 * ends and the visible range coloured between them, emission marks above it, reception bars below,
 * and finally the strip's text lines. SetStrip replaces the data and the title, shows or hides the
 * widget by strip_.shown, and asks for new geometry and a repaint. Every horizontal position goes
 * through x, which maps a strip place from 0 to 1 onto the width inside the margins.
 */
#include "window/live_spectrum.h"

#include <QPainter>
#include <QPainterPath>

#include "live/texts.h"
#include "window/live_view_palette.h"

namespace relcam {

namespace {

// The strip's rows, in pixels: the emitted marks, the band, one row of received marks a word.
constexpr int MarkHeight = 12, BandHeight = 18, WordRowHeight = 12, Margin = 4;

QColor Colour(std::uint8_t index) {
    return QColor::fromRgb(RunPalette(false).rgb[index]);
}

}  // namespace

LiveSpectrumStrip::LiveSpectrumStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("spectrumStrip"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LiveSpectrumStrip::SetStrip(SpectrumStrip strip, QString title) {
    strip_ = std::move(strip);
    title_ = std::move(title);
    setVisible(strip_.shown);
    updateGeometry();
    update();
}

QSize LiveSpectrumStrip::sizeHint() const {
    const int line = fontMetrics().height();
    // The fixed height holds three text lines plus the mark row, the band, two word rows and both
    // margins; the width is only a preference, since the strip expands sideways.
    return {400, line * 3 + MarkHeight + BandHeight + 2 * WordRowHeight + 2 * Margin};
}

void LiveSpectrumStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const int line = fontMetrics().height();
    const int left = Margin, width = this->width() - 2 * Margin;
    // With a 408-wide widget, left is 4 and width is 400, so place 0.25 lands at x = 104.
    const auto x = [&](double place) { return left + place * width; };
    int top = 0;
    painter.setPen(palette().windowText().color());
    painter.drawText(QRect(left, top, width, line), Qt::AlignLeft | Qt::AlignVCenter, title_);
    top += line;
    const int band = top + MarkHeight;
    // The ultraviolet and the infrared: black as in the photograph, or hatched as the picture
    // draws them, each named.
    const auto zone = [&](double from, double to, std::uint8_t stripe, std::uint8_t ground,
                          LiveText name) {
        const QRectF r(x(from), band, x(to) - x(from), BandHeight);
        painter.fillRect(r, strip_.falseColours ? Colour(ground) : Qt::black);
        if (strip_.falseColours) {
            painter.save();
            painter.setClipRect(r);
            painter.setPen(QPen(Colour(stripe), HatchPeriod / 2.0));
            // Stripes start BandHeight left of the zone so that the first one slants into it; they
            // are 1.5 hatch periods apart and drawn with a pen half a period wide, and the clip
            // trims them to the zone.
            for (double d = -BandHeight; d < r.width(); d += HatchPeriod * 1.5) {
                painter.drawLine(QPointF(r.left() + d, r.bottom()),
                                 QPointF(r.left() + d + BandHeight, r.top()));
            }
            painter.restore();
        }
        const QString text = QString::fromStdString(std::string(LiveTr(name, 1)));
        // The black label patch is the text's bounding rectangle widened by 2 on each side, moved
        // to the zone's centre and shifted left by half its width, so the centred white text lands
        // on it.
        const QRect label =
            fontMetrics().boundingRect(text).adjusted(-2, 0, 2, 0).translated(r.center().toPoint());
        painter.fillRect(label.translated(-label.width() / 2, label.height() / 2 - 2), Qt::black);
        painter.setPen(Qt::white);
        painter.drawText(r, Qt::AlignCenter, text);
    };
    zone(0, VisibleFrom, UvStripe, UvGround, LiveText::Ultraviolet);
    zone(VisibleTo, 1, IrStripe, IrGround, LiveText::Infrared);
    // The visible band in the spectrum palette's colours (its entries 1 .. 252).
    for (int px = static_cast<int>(x(VisibleFrom)); px < static_cast<int>(x(VisibleTo)); ++px) {
        // Each pixel column of the visible range becomes a fraction from 0 at its left edge
        // towards 1, which BandIndex turns into a palette entry.
        const double place = (px - x(VisibleFrom)) / (x(VisibleTo) - x(VisibleFrom));
        painter.fillRect(QRect(px, band, 1, BandHeight), Colour(BandIndex(place)));
    }
    // Emitted above the band (a triangle pointing at it), received below (a bar over the range
    // the word's pixels receive), both with the word's number.
    painter.setRenderHint(QPainter::Antialiasing);
    QFont small = font();
    small.setPixelSize(MarkHeight - 2);
    painter.setFont(small);
    for (const SpectrumMark& mark : strip_.marks) {
        const QString number = QString::number(mark.word);
        const double at = x(StripPlace(mark.emittedNm));
        QPainterPath triangle;
        triangle.moveTo(at - 4, band - MarkHeight + 2);
        triangle.lineTo(at + 4, band - MarkHeight + 2);
        triangle.lineTo(at, band);
        triangle.closeSubpath();
        painter.fillPath(triangle, palette().windowText());
        painter.setPen(palette().windowText().color());
        painter.drawText(QPointF(at + 5, band - 2), number);
        // Word n's bar goes in row n-1 below the band and is at least 3 pixels wide even when both
        // wavelengths map to one column; its number stays at least 8 pixels inside the right edge.
        const int row = band + BandHeight + (mark.word - 1) * WordRowHeight;
        const double from = x(StripPlace(mark.lowestNm)), to = x(StripPlace(mark.highestNm));
        painter.fillRect(QRectF(from - 1.5, row + 2, std::max(3.0, to - from + 3), 4),
                         palette().windowText());
        painter.drawText(QPointF(std::min(to + 4, x(1) - 8), row + WordRowHeight - 2), number);
    }
    painter.setFont(font());
    painter.setPen(palette().windowText().color());
    top = band + BandHeight + 2 * WordRowHeight;
    for (const std::string& text : strip_.lines) {
        painter.drawText(QRect(left, top, width, line), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(text));
        top += line;
    }
}

}  // namespace relcam
