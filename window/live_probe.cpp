// The live view's explanations under the picture: the probed pixel's story (live/probe.h), which
// follows every change of the view, and the clicks and keys that probe a pixel.
#include <QLabel>
#include <QVBoxLayout>

#include "live/probe.h"
#include "window/live_picture.h"
#include "window/live_view.h"

namespace relcam {

QWidget* LiveView::CreateExplanations() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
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
    };
    return box;
}

// The story of the probed pixel in the frame asked for last: one probe per change, on this
// thread, while the render threads make the frame.
void LiveView::ShowProbe() {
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
