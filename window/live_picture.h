// The live view's picture area: paints the newest frame, scaled to fit while keeping its shape
// (at its own size in full size), a comparison's two pictures side by side with their labels
// above them, and hands drags of the look to its owner, a click (a press released where it was)
// as a click on a picture, and marks the probed pixel. Takes the keyboard focus, so that the
// view's keys act on the picture.
#pragma once

#include <QPointF>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "live/model.h"
#include "window/live_view_renderer.h"

class QPainter;

namespace relcam {

class LivePicture : public QWidget {
  public:
    explicit LivePicture(QWidget* parent);

    // What the area asks of its owner.
    std::function<std::shared_ptr<const LiveFrame>()> shownFrame;
    std::function<QString(std::size_t index, std::size_t count)> label;
    std::function<void()> painted, resized;
    std::function<void(QPointF)> dragStarted, dragged;
    std::function<void()> dragEnded;
    // A click at `at` on picture `panel`, shown in `place`.
    std::function<void(int panel, QPointF at, QRect place)> clicked;
    // The pixel marked on the pictures (none: no marker).
    std::function<std::optional<PixelPlace>()> marker;

    void SetComparison(bool on) { comparison_ = on; }
    // The width on the screen of one picture of the newest frame (of the room for one before
    // the first frame).
    int ShownWidth() const;
    // The height of the labels above a comparison's pictures.
    int LabelHeight() const;
    // Where picture `panel` of the newest frame stands (empty before the first frame).
    QRect PictureRect(int panel) const;

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // Where the frame's pictures stand: each scaled to fit its slot, keeping its shape.
    std::vector<QRect> Places(const LiveFrame& frame) const;
    void PaintMarker(QPainter& painter, const LiveFrame& frame, const std::vector<QRect>& places);

    bool comparison_ = false;
    QPointF pressedAt_;
};

}  // namespace relcam
