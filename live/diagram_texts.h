// The spacetime diagram's own texts in German and English: its title, notes and labels.
#pragma once

#include <string>
#include <string_view>

#include "live/texts.h"

namespace relcam {

enum class DiagramText {
    Title,
    CameraFrame,
    WordsFrame,
    Place,
    Time,
    Camera,
    CameraAxis,
    Word,
    WordBand,
    Front,
    Back,
    Cone,
    ConeAtWords,
    LightLeaves,
    SecondImage,
    SimultaneousCamera,
    SimultaneousWords,
    SimultaneousBoth,
    OtherTime,
    OtherPlace,
    WordsMove,
    CameraMoves,
    ModelPicture,
    ExactPicture,
    ClassicalPicture,
    ClassicalLight,
    FasterThanLight,
    Probe,
    ProbeNow,
    ProbePath,
    Count
};

// The text in the language; "%1", "%2" replaced by the arguments given.
std::string DiagramTr(DiagramText key, LiveLanguage language, std::string_view first = {},
                      std::string_view second = {});

}  // namespace relcam
