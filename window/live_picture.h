// The live view's picture area: paints the newest frame, scaled to fit while keeping its shape
// (at its own size in full size), a comparison's two pictures side by side with their labels
// above them, and hands drags of the look to its owner. Takes the keyboard focus, so that the
// view's keys act on the picture.
#pragma once

#include <QPointF>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "window/live_view_renderer.h"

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

    void SetComparison(bool on) { comparison_ = on; }
    // The width on the screen of one picture of the newest frame (of the room for one before
    // the first frame).
    int ShownWidth() const;
    // The height of the labels above a comparison's pictures.
    int LabelHeight() const;

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // Where the frame's pictures stand: each scaled to fit its slot, keeping its shape.
    std::vector<QRect> Places(const LiveFrame& frame) const;

    bool comparison_ = false;
};

}  // namespace relcam
