// The live view's spacetime diagram beside the picture: shown while its switch is on, following
// every change of the model, and saved as an SVG file.
#include <QFile>
#include <QFileDialog>
#include <QScreen>
#include <algorithm>

#include "live/model_diagram.h"
#include "live/picture.h"
#include "window/live_diagram.h"
#include "window/live_view.h"

namespace relcam {

void LiveView::ShowDiagram() {
    const bool shown = model_.diagram;
    if (shown != diagram_->isVisible() && isVisible() && !isMaximized() && !isFullScreen()) {
        // The window grows by the diagram's room as far as the screen allows, so that the picture
        // keeps its own; the rest the two share.
        const int room = diagram_->isVisible() ? diagram_->width() : DiagramViewWidth;
        const int most = screen() ? screen()->availableGeometry().width() : width() + room;
        resize(std::min(most, width() + (shown ? room : -room)), height());
    }
    diagram_->setVisible(shown);
    if (!diagram_->source) {
        diagram_->source = [this] {
            const std::optional<PixelStory> probe = DiagramProbe(answers_, model_);
            return ModelDiagram(answers_, model_, probe ? &*probe : nullptr);
        };
    }
    if (shown) {
        diagram_->Changed();
    }
}

bool LiveView::SaveDiagram(const QString& fileName) {
    const std::optional<PixelStory> probe = DiagramProbe(answers_, model_);
    const std::string svg = ModelDiagramSvg(answers_, model_, probe ? &*probe : nullptr);
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(svg.data(), static_cast<qint64>(svg.size())) ==
               static_cast<qint64>(svg.size()) &&
           file.flush();
}

void LiveView::DiagramFile() {
    QString name = ChooseDiagramFile();
    if (name.isEmpty()) {
        return;
    }
    if (!SaveDiagram(name)) {
        ReportError(QString::fromStdString(
            LiveTr(LiveText::WriteFailed, model_.language, name.toStdString())));
    }
}

QString LiveView::ChooseDiagramFile() {
    const std::string_view filter = LiveTr(LiveText::DiagramSvgFilter, model_.language);
    QString name = QFileDialog::getSaveFileName(
        this, QString::fromUtf8(LiveTr(LiveText::Diagram, model_.language).data()),
        QString::fromStdString(DiagramFileName(model_.values)),
        QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())), nullptr,
        QFileDialog::DontUseNativeDialog);
    if (!name.isEmpty() && !name.contains(QLatin1Char('.'))) {
        name += QStringLiteral(".svg");
    }
    return name;
}

}  // namespace relcam
