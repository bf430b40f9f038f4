// The live view's spacetime diagram: a widget beside the picture that paints the model's diagram
// (live/diagram.h) at its own size. It draws only what the model laid out.
#pragma once

#include <QWidget>

#include "live/diagram.h"

class QPainter;

namespace relcam {

// The drawing of a diagram painted (the page's canvas and the SVG file draw the same).
void PaintDiagram(QPainter& painter, const DiagramDrawing& drawing);

class LiveDiagram : public QWidget {
  public:
    explicit LiveDiagram(QWidget* parent = nullptr);
    void SetDiagram(Diagram diagram);
    const Diagram& Shown() const { return diagram_; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    Diagram diagram_;
    bool empty_ = true;
};

}  // namespace relcam
