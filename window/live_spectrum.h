// The spectrum strip under the live picture (live/spectrum.h): the visible band in the run's
// spectrum colours, the ultraviolet and infrared at its ends (hatched as the picture hatches
// them when it shows the invisible light), each word's emitted colours marked above the band and
// the wavelengths they are received at below it, and the legend. Draws what the model says.
#pragma once

#include <QWidget>

#include "live/spectrum.h"

namespace relcam {

class LiveSpectrumStrip : public QWidget {
  public:
    explicit LiveSpectrumStrip(QWidget* parent = nullptr);
    void SetStrip(SpectrumStrip strip, QString title);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    SpectrumStrip strip_;
    QString title_;
};

}  // namespace relcam
