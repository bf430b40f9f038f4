#include "experiment/run_answers.h"

#include "experiment/texts.h"

namespace relcam {

RunAnswers StartAnswers() {
    RunAnswers a;
    a.PictureName = "test.bmp";
    a.WordXText = "-50";
    a.WordYText = "0";
    a.WordZText = "0";
    a.X2Text = "300";
    a.DeltaXText = "10";
    a.Y2Text = "0";
    a.DeltaYText = "0";
    a.FocalLengthText = "0.025";
    a.VxText = "-0.99";
    a.VyText = "0.0";
    a.VzText = "0.0";
    a.FinalSpeedText = "-0.9";
    a.PictureCountText = "10";
    a.LanguageText = "1";
    a.CameraAnswer = "j";
    a.RelativisticAnswer = "n";
    a.LargeAnswer = "n";
    a.DopplerAnswer = "n";
    a.ColourAnswer = "j";
    a.TurnAnswer = "n";
    a.SingleAnswer = "n";
    a.AcceleratedAnswer = "j";
    return a;
}

bool SmallPicture(const RunAnswers& a) {
    return a.LargeAnswer == "N" || a.LargeAnswer == "n";
}

bool SingleLargePicture(const RunAnswers& a) {
    return a.SinglePicture && IsYesLetter(a.LargeAnswer);
}

}  // namespace relcam
