#include "experiment/state.h"

#include "experiment/scene.h"
#include "experiment/sequence_film.h"
#include "kernel/console.h"

namespace relcam {

TExperiment Experiment;

void InitExperiment() {
    Language = 0;
    TExperiment& e = Experiment;
    e.PictureName = "test.bmp";
    e.WordXText = "-50";
    e.WordYText = "0";
    e.WordZText = "0";
    e.X2Text = "300";
    e.DeltaXText = "10";
    e.Y2Text = "0";
    e.DeltaYText = "0";
    e.FocalLengthText = "0.025";
    e.VxText = "-0.99";
    e.VyText = "0.0";
    e.VzText = "0.0";
    e.FinalSpeedText = "-0.9";
    e.PictureCountText = "10";
    e.LanguageText = "1";
    e.CameraAnswer = "j";
    e.RelativisticAnswer = "n";
    e.LargeAnswer = "n";
    e.DopplerAnswer = "n";
    e.ColourAnswer = "j";
    e.TurnAnswer = "n";
    e.SingleAnswer = "n";
    e.AcceleratedAnswer = "j";
    e.FrameNumber = 0;
    e.SolidsCreated = false;
}

void ResetExperimentUnit() {
    Experiment = TExperiment{};
    ResetWorldWindow();
    ForgetSequence();
}

}  // namespace relcam
