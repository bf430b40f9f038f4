/*
 * Shows the newest frame's pictures in a widget and turns mouse input into the owner's callbacks.
 * Places computes each picture's rectangle from the widget's current size, and paintEvent, click
 * handling and PictureRect each recompute it from whatever shownFrame returns. A paint fills only
 * the area outside the pictures, draws labels above them when there are two or more, then draws
 * the images and the probe marker, and finally calls painted. A left press and release become drag
 * callbacks, and a release close to its press also becomes a click on the picture under it.
 */
#include "window/live_picture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>

#include "live/picture.h"

namespace relcam {

LivePicture::LivePicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LivePicture"));
    setMinimumSize(LivePictureWidth / 2, LivePictureHeight / 2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    // Declaring opaque painting lets Qt skip clearing the background; paintEvent covers every
    // pixel itself, both around the pictures and under them.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::OpenHandCursor);
}

int LivePicture::LabelHeight() const {
    return fontMetrics().height() + 4;
}

int LivePicture::ShownWidth() const {
    const auto frame = shownFrame ? shownFrame() : nullptr;
    if (!frame || frame->images.empty()) {
        // Before the first frame this reports a slot's width instead: half the width left after
        // the gap in comparison mode, the whole width otherwise, and never below 2.
        const int slot = comparison_ ? (width() - ComparisonGap) / 2 : width();
        return std::max(2, slot);
    }
    return Places(*frame).front().width();
}

// The pictures are painted once each, the window's colour only around them: a full-size frame
// is millions of pixels, and painting them twice would double the cost.
void LivePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto frame = shownFrame ? shownFrame() : nullptr;
    const std::size_t count = frame ? frame->images.size() : 0;
    const int labels = count > 1 ? LabelHeight() : 0;
    const std::vector<QRect> places = frame ? Places(*frame) : std::vector<QRect>{};
    // Subtracting each placed rectangle leaves a region whose rectangles lie outside the pictures,
    // so each of those pixels is filled once.
    QRegion around(rect());
    for (const QRect& place : places) {
        around -= QRegion(place);
    }
    for (const QRect& r : around) {
        painter.fillRect(r, palette().window());
    }
    for (std::size_t i = 0; i < count; ++i) {
        const QRect& place = places[i];
        if (count > 1 && label) {
            painter.setPen(palette().windowText().color());
            painter.drawText(QRect(place.left(), place.top() - labels, place.width(), labels),
                             Qt::AlignCenter, label(i, count));
        }
        painter.drawImage(place, frame->images[i]);
    }
    if (frame) {
        PaintMarker(painter, *frame, places);
    }
    if (frame && painted) {
        painted();
    }
}

// A picture at the view's own size follows the view's size.
void LivePicture::resizeEvent(QResizeEvent*) {
    if (resized) {
        resized();
    }
}

// Dragging with the left button turns the look.
void LivePicture::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus();
    setCursor(Qt::ClosedHandCursor);
    pressedAt_ = event->position();
    if (dragStarted) {
        dragStarted(event->position());
    }
}

void LivePicture::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) && dragged) {
        dragged(event->position());
    }
}

void LivePicture::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    setCursor(Qt::OpenHandCursor);
    if (dragEnded) {
        dragEnded();
    }
    // Released where it was pressed: a click on the picture under it.
    const QPointF at = event->position();
    // A release less than the platform's drag distance from the press counts as a click; the point
    // is passed relative to the picture's top-left, together with the shown rectangle, for each
    // picture containing it.
    if ((at - pressedAt_).manhattanLength() < QApplication::startDragDistance() && clicked) {
        const auto frame = shownFrame ? shownFrame() : nullptr;
        const std::vector<QRect> places = frame ? Places(*frame) : std::vector<QRect>{};
        for (std::size_t i = 0; i < places.size(); ++i) {
            if (places[i].contains(at.toPoint())) {
                clicked(static_cast<int>(i), at - QPointF(places[i].topLeft()), places[i]);
            }
        }
    }
}

// A ring with cross hairs around the probed pixel, white within black so that it shows on any
// colour; drawn on the screen only, not into the picture's pixels.
void LivePicture::PaintMarker(QPainter& painter, const LiveFrame& frame,
                              const std::vector<QRect>& places) {
    const std::optional<PixelPlace> place = marker ? marker() : std::nullopt;
    // No place, or a panel index past the placed pictures, draws nothing; a negative panel also
    // lands here because the unsigned cast makes it huge.
    if (!place || static_cast<std::size_t>(place->panel) >= places.size()) {
        return;
    }
    const QRect& shown = places[static_cast<std::size_t>(place->panel)];
    const QSize size = frame.images[static_cast<std::size_t>(place->panel)].size();
    // The marker sits at the pixel's centre scaled to the shown rectangle: column 9 of a 100-wide
    // image shown 400 wide from x=20 lands at 20 + 9.5 × 4 = 58.
    const QPointF centre(shown.left() + (place->column + 0.5) * shown.width() / size.width(),
                         shown.top() + (place->row + 0.5) * shown.height() / size.height());
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr double radius = 7, hair = 12;
    // The thick black pass goes first and the thin white one over it, leaving a white line edged
    // in black.
    for (const auto& [colour, width] : {std::pair{Qt::black, 3.0}, {Qt::white, 1.5}}) {
        painter.setPen(QPen(colour, width));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, radius, radius);
        painter.drawLine(centre - QPointF(hair, 0), centre - QPointF(radius, 0));
        painter.drawLine(centre + QPointF(radius, 0), centre + QPointF(hair, 0));
        painter.drawLine(centre - QPointF(0, hair), centre - QPointF(0, radius));
        painter.drawLine(centre + QPointF(0, radius), centre + QPointF(0, hair));
    }
}

QRect LivePicture::PictureRect(int panel) const {
    const auto frame = shownFrame ? shownFrame() : nullptr;
    const std::vector<QRect> places = frame ? Places(*frame) : std::vector<QRect>{};
    return static_cast<std::size_t>(panel) < places.size() ? places[static_cast<std::size_t>(panel)]
                                                           : QRect();
}

std::vector<QRect> LivePicture::Places(const LiveFrame& frame) const {
    const int count = static_cast<int>(frame.images.size());
    const int labels = count > 1 ? LabelHeight() : 0;
    const int slot = count > 1 ? (width() - ComparisonGap) / 2 : width();
    std::vector<QRect> places;
    for (int i = 0; i < count; ++i) {
        const QImage& image = frame.images[static_cast<std::size_t>(i)];
        // Each image is scaled into its slot keeping its shape: with 1000 pixels left after the
        // gap, two pictures get 500-wide slots, and a 1000×500 image with room 500×400 becomes
        // 500×250, centred in the slot and vertically below the labels.
        const QSize size = image.size().scaled(QSize(slot, height() - labels), Qt::KeepAspectRatio);
        const int left = i * (slot + ComparisonGap) + (slot - size.width()) / 2;
        const int top = labels + (height() - labels - size.height()) / 2;
        places.emplace_back(QPoint(left, top), size);
    }
    return places;
}

}  // namespace relcam
