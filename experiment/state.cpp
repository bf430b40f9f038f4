#include "experiment/state.h"

#include "experiment/scene.h"
#include "experiment/sequence_film.h"
#include "kernel/console.h"

namespace relcam {

TExperiment Experiment;

void InitExperiment() {
    Language = 0;
    TExperiment& e = Experiment;
    // Each text is made as a new string and moved in. GCC 12 at -O3 follows `text = "..."`
    // into the string's check for a source inside itself and warns (-Wrestrict) of a memcpy
    // of 2^63 bytes, a false alarm; a new string has no such check.
    e.PictureName = std::string("test.bmp");
    e.WordXText = std::string("-50");
    e.WordYText = std::string("0");
    e.WordZText = std::string("0");
    e.X2Text = std::string("300");
    e.DeltaXText = std::string("10");
    e.Y2Text = std::string("0");
    e.DeltaYText = std::string("0");
    e.FocalLengthText = std::string("0.025");
    e.VxText = std::string("-0.99");
    e.VyText = std::string("0.0");
    e.VzText = std::string("0.0");
    e.FinalSpeedText = std::string("-0.9");
    e.PictureCountText = std::string("10");
    e.LanguageText = std::string("1");
    e.CameraAnswer = std::string("j");
    e.RelativisticAnswer = std::string("n");
    e.LargeAnswer = std::string("n");
    e.DopplerAnswer = std::string("n");
    e.ColourAnswer = std::string("j");
    e.TurnAnswer = std::string("n");
    e.SingleAnswer = std::string("n");
    e.AcceleratedAnswer = std::string("j");
    e.FrameNumber = 0;
    e.SolidsCreated = false;
}

void ResetExperimentUnit() {
    Experiment = TExperiment{};
    ResetWorldWindow();
    ForgetSequence();
}

}  // namespace relcam
