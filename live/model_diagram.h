// The live view's spacetime diagram: the diagram (live/diagram.h) of the picture the model
// shows, in the frame its switch chooses, with a probed pixel's light; its size beside the
// picture and in a file, and the name offered for the file.
#pragma once

#include <optional>
#include <string>

#include "experiment/run_answers.h"
#include "live/diagram.h"
#include "live/model.h"

namespace relcam {

// The diagram beside the picture when the view has no room of its own to give it, and in a file.
constexpr int DiagramViewWidth = 440, DiagramViewHeight = 440;
constexpr int DiagramFileWidth = 640, DiagramFileHeight = 600;

// The diagram of the model's photograph (the run's answers that the values leave alone taken
// from `answers`), with the light of `probe`, a pixel of that picture, when it is not null.
Diagram ModelDiagram(const RunAnswers& answers, const LiveModel& model, const PixelStory* probe);
// The probed pixel's story where that pixel belongs to the photograph the diagram shows: not to
// a measured picture, nor to the picture of the other physics in a Compare (none otherwise).
std::optional<PixelStory> DiagramProbe(const RunAnswers& answers, const LiveModel& model);
// The SVG file of the model's diagram.
std::string ModelDiagramSvg(const RunAnswers& answers, const LiveModel& model,
                            const PixelStory* probe);
// The name offered for the diagram's file: an exact picture says so in its name.
std::string DiagramFileName(const LiveValues& values);

}  // namespace relcam
