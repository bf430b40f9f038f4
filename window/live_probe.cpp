// The live view's explanations under the picture: the spectrum strip (live/spectrum.h) and the
// probed pixel's story (live/probe.h), which follow every change of the view.
#include <QLabel>
#include <QVBoxLayout>

#include "live/probe.h"
#include "live/spectrum.h"
#include "window/live_picture.h"
#include "window/live_spectrum.h"
#include "window/live_view.h"

namespace relcam {

QWidget* LiveView::CreateExplanations() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    spectrum_ = new LiveSpectrumStrip;
    layout->addWidget(spectrum_);
    probeStory_ = new QLabel;
    probeStory_->setObjectName(QStringLiteral("probeStory"));
    probeStory_->setWordWrap(true);
    // A student copies the numbers to check them by hand.
    probeStory_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(probeStory_);
    picture_->marker = [this] { return ProbedPixel(model_); };
    picture_->clicked = [this](int panel, QPointF at, QRect place) {
        ProbeAt(model_, panel, at.x(), at.y(), place.width(), place.height());
        ShowProbe();
        picture_->update();
        ShowDiagram();  // with the probed pixel's light
    };
    return box;
}

// The strip and the story of the probed pixel in the frame asked for last: a few probes per
// change, on this thread, while the render threads make the frame.
void LiveView::ShowProbe() {
    spectrum_->SetStrip(
        MakeSpectrumStrip(*maker_, model_),
        QString::fromStdString(std::string(LiveTr(LiveText::Spectrum, model_.language))));
    std::string text;
    for (const std::string& line : ProbeLines(model_, ProbeStory(*maker_, model_))) {
        text += (text.empty() ? "" : "\n") + line;
    }
    const QString shown = QString::fromStdString(text);
    if (probeStory_->text() != shown) {
        probeStory_->setText(shown);
    }
}

}  // namespace relcam
