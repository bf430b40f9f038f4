/*
 * Builds the live view's spacetime diagram from the model. ModelDiagram turns the run's answers
 * and the model's values into a photograph's picture setup, at the picture's own shape, and hands
 * it to MakeDiagram. DiagramProbe gives a probed pixel's story only when that pixel lies in the
 * photograph the diagram draws. ModelDiagramSvg draws the result at the file's size.
 */
#include "live/model_diagram.h"

#include "live/picture.h"
#include "live/probe.h"

namespace relcam {

Diagram ModelDiagram(const RunAnswers& answers, const LiveModel& model, const PixelStory* probe) {
    // The photograph's light, also where the view shows what rulers and clocks measure.
    RunAnswers photograph = AnswersFor(answers, model.values);
    photograph.Measured = false;
    const PictureSize size = PictureShape(model.values.allAround);
    const PictureSetup setup = MakePictureSetupFromAnswers(photograph, size.width, size.height);
    return MakeDiagram(setup, model.language,
                       model.diagramWordsFrame ? DiagramFrame::Words : DiagramFrame::Camera, probe);
}

std::optional<PixelStory> DiagramProbe(const RunAnswers& answers, const LiveModel& model) {
    const std::optional<PixelPlace> place = ProbedPixel(model);
    if (!place) {
        return std::nullopt;
    }
    const LiveValues panel = FramePanels(model)[static_cast<std::size_t>(place->panel)];
    // A measured panel is not the picture the diagram draws, and neither is the Compare panel
    // whose physics differs from the model's.
    if (panel.measured || panel.relativistic != model.values.relativistic) {
        return std::nullopt;
    }
    return ProbeStory(LiveSetupMaker(answers), model);
}

std::string ModelDiagramSvg(const RunAnswers& answers, const LiveModel& model,
                            const PixelStory* probe) {
    return DiagramSvg(
        DrawDiagram(ModelDiagram(answers, model, probe), DiagramFileWidth, DiagramFileHeight));
}

std::string DiagramFileName(const LiveValues& values) {
    return values.exact && values.relativistic ? "relcam-diagram-exact.svg" : "relcam-diagram.svg";
}

}  // namespace relcam
