// The live view's spacetime diagram: a widget beside the picture that paints the model's diagram
// (live/diagram.h) at its own size. It draws only what the model laid out, and asks for the
// diagram when it paints: many changes between two paints make one diagram.
#pragma once

#include <QWidget>
#include <functional>

#include "live/diagram.h"

class QPainter;

namespace relcam {

// The drawing of a diagram painted (the page's canvas and the SVG file draw the same).
void PaintDiagram(QPainter& painter, const DiagramDrawing& drawing);

class LiveDiagram : public QWidget {
  public:
    explicit LiveDiagram(QWidget* parent = nullptr);
    // Where the diagram comes from; Changed says it is no longer the one shown.
    std::function<Diagram()> source;
    void Changed();
    // The diagram as it is now (made when the last one is out of date).
    const Diagram& Shown() const;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    mutable Diagram diagram_;
    mutable bool stale_ = true;
};

}  // namespace relcam
