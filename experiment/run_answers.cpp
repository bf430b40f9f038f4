#include "experiment/run_answers.h"

#include <string>

#include "experiment/texts.h"

namespace relcam {

RunAnswers StartAnswers() {
    RunAnswers a;
    // Each text is made as a new string and moved in. GCC 12 at -O3 follows `text = "..."`
    // into the string's check for a source inside itself and warns (-Wrestrict) of a memcpy
    // of 2^63 bytes, a false alarm; a new string has no such check.
    a.PictureName = std::string("test.gif");
    a.WordXText = std::string("-50");
    a.WordYText = std::string("0");
    a.WordZText = std::string("0");
    a.X2Text = std::string("300");
    a.DeltaXText = std::string("10");
    a.Y2Text = std::string("0");
    a.DeltaYText = std::string("0");
    a.FocalLengthText = std::string("0.025");
    a.VxText = std::string("-0.99");
    a.VyText = std::string("0.0");
    a.VzText = std::string("0.0");
    a.FinalSpeedText = std::string("-0.9");
    a.PictureCountText = std::string("10");
    a.LanguageText = std::string("1");
    a.CameraAnswer = std::string("j");
    a.RelativisticAnswer = std::string("n");
    a.LargeAnswer = std::string("n");
    a.DopplerAnswer = std::string("n");
    a.ColourAnswer = std::string("j");
    a.TurnAnswer = std::string("n");
    a.SingleAnswer = std::string("n");
    a.AcceleratedAnswer = std::string("j");
    return a;
}

bool SmallPicture(const RunAnswers& a) {
    return a.LargeAnswer == "N" || a.LargeAnswer == "n";
}

bool SingleLargePicture(const RunAnswers& a) {
    return a.SinglePicture && IsYesLetter(a.LargeAnswer);
}

}  // namespace relcam
