#include "experiment/dialogue.h"

#include <algorithm>
#include <cmath>

#include "experiment/run_motion.h"
#include "experiment/scene.h"
#include "experiment/sequence_film.h"
#include "experiment/state.h"
#include "experiment/texts.h"
#include "kernel/ask.h"
#include "kernel/console.h"
#include "kernel/palette.h"

namespace relcam {

namespace {

using K = TextKey;

// A yes/no question: any answer is taken, a yes letter meaning yes.
bool AskYesNo(TextKey prompt, std::string& answer) {
    AskChar(Text(prompt), answer);
    return IsYesLetter(answer);
}

// A yes/no question asked until the answer is one of the six answer letters.
bool AskStrictYesNo(TextKey prompt, std::string& answer) {
    do {
        AskChar(Text(prompt), answer);
    } while (!IsAnswerLetter(answer));
    return IsYesLetter(answer);
}

void Refuse(TextKey hint) {
    RingBell();
    StatusLeft = std::string(Text(hint));
}

// The three components of the moving body's velocity. A relativistic body must stay slower than
// light (the Lorentz factors of the picture need it): the three questions are asked again.
TVector AskVelocity(TextKey hint, bool relativistic) {
    RunAnswers& e = Experiment.Answers;
    StatusLeft = std::string(Text(hint));
    for (;;) {
        double vx = 0, vy = 0, vz = 0;
        AskReal(Text(K::VxPrompt), e.VxText, vx);
        AskReal(Text(K::VyPrompt), e.VyText, vy);
        AskReal(Text(K::VzPrompt), e.VzText, vz);
        const TVector v = MakeVector(vx, vy, vz);
        if (!relativistic || v.Length < 1) {
            return v;
        }
        Refuse(K::SpeedLimitHint);
    }
}

// The final speed of an accelerated run: its Lorentz factor and the acceleration need
// 0 < |speed| < 1, classical or not.
void AskFinalSpeed(TextKey hint) {
    RunAnswers& e = Experiment.Answers;
    StatusLeft = std::string(Text(hint));
    for (;;) {
        AskReal(Text(K::FinalSpeedPrompt), e.FinalSpeedText, e.FinalSpeed);
        const double speed = e.FinalSpeed < 0 ? -e.FinalSpeed : e.FinalSpeed;
        if (!(speed > 0 && speed < 1)) {
            Refuse(K::FinalSpeedLimitHint);
        } else if (!MotionCanBeFormed(AcceleratedMotionFor(e.FinalSpeed, e.X2 - e.WordX))) {
            Refuse(K::MotionHint);  // a final speed so small that the acceleration vanishes
        } else {
            return;
        }
    }
}

}  // namespace

void RingBell() {
    WriteText("\x07");
}

void AskReal(std::string_view prompt, std::string& text, double& value) {
    for (;;) {
        AskString(prompt, text);
        std::string s = text;
        std::replace(s.begin(), s.end(), ',', '.');
        int position = 0;
        ParseReal(s, value, position);
        if (position == 0) {
            return;
        }
        RingBell();
    }
}

void AskInteger(std::string_view prompt, std::string& text, std::int32_t& value) {
    for (;;) {
        AskString(prompt, text);
        int position = 0;
        ParseInteger(text, value, position);
        if (position == 0) {
            return;
        }
        RingBell();
    }
}

void StartDialogue() {
    RunAnswers& e = Experiment.Answers;
    Running = true;
    ClearGraphics();
    TitleText = std::string(Text(K::InputTitle));
    StatusLeft.clear();
    StatusRight.clear();

    e.SinglePicture = AskYesNo(K::SingleQuestion, e.SingleAnswer);
    e.Accelerated = !e.SinglePicture && AskYesNo(K::AcceleratedQuestion, e.AcceleratedAnswer);
    e.GreyScale = !AskYesNo(K::ColourQuestion, e.ColourAnswer);
    // A single large picture needs a drawing area larger than its margins and header lines.
    for (;;) {
        AskStrictYesNo(K::LargeQuestion, e.LargeAnswer);
        if (!e.SinglePicture || !IsYesLetter(e.LargeAnswer) || LargePictureFits()) {
            break;
        }
        Refuse(K::LargeAreaHint);
    }
    StatusLeft.clear();
    e.Relativistic = AskStrictYesNo(K::RelativisticQuestion, e.RelativisticAnswer);
    e.CameraMoves = AskStrictYesNo(K::CameraQuestion, e.CameraAnswer);
    e.Doppler = AskYesNo(K::DopplerQuestion, e.DopplerAnswer);

    StatusLeft = std::string(Text(K::PositionHint));
    AskReal(Text(K::WordXPrompt), e.WordXText, e.WordX);
    AskReal(Text(K::WordYPrompt), e.WordYText, e.WordY);
    AskReal(Text(K::WordZPrompt), e.WordZText, e.WordZ);
    StatusLeft.clear();
    // With no distance between aperture and film every ray would lie in the film plane.
    for (;;) {
        AskReal(Text(K::FocalLengthPrompt), e.FocalLengthText, e.FocalLength);
        if (e.FocalLength != 0) {
            break;
        }
        Refuse(K::FocalLengthHint);
    }
    StatusLeft.clear();
    e.TurnCamera = AskYesNo(K::TurnQuestion, e.TurnAnswer);

    if (!e.SinglePicture && !e.Accelerated) {
        AskReal("x2", e.X2Text, e.X2);
        AskReal("deltax", e.DeltaXText, e.DeltaX);
        AskReal("y2", e.Y2Text, e.Y2);
        AskReal("deltay", e.DeltaYText, e.DeltaY);
    }
    if (!e.SinglePicture && e.Accelerated) {
        // The acceleration divides by the distance X2 - WordX and the time step by the number
        // of pictures less one: both are asked again until they can be formed.
        for (;;) {
            AskReal(" x2", e.X2Text, e.X2);
            if (e.X2 != e.WordX && std::isfinite(e.X2 - e.WordX)) {
                break;
            }
            Refuse(K::DistanceHint);
        }
        StatusLeft.clear();
        for (;;) {
            AskInteger(Text(K::PictureCountPrompt), e.PictureCountText, e.PictureCount);
            if (e.PictureCount >= 2) {
                break;
            }
            Refuse(K::PictureCountHint);
        }
        StatusLeft.clear();
    }
    if (e.CameraMoves && !e.Accelerated) {
        e.CameraVelocity = AskVelocity(K::CameraSpeedHint, e.Relativistic);
    }
    if (e.CameraMoves && e.Accelerated) {
        AskFinalSpeed(K::CameraFinalSpeedHint);
        e.CameraVelocity = MakeVector(e.CameraVelocity.X, 0, 0);
    }
    if (!e.CameraMoves && !e.Accelerated) {
        e.WordVelocity = AskVelocity(K::WordSpeedHint, e.Relativistic);
    }
    if (!e.CameraMoves && e.Accelerated) {
        AskFinalSpeed(K::WordFinalSpeedHint);
        e.WordVelocity = MakeVector(e.WordVelocity.X, 0, 0);
    }
    StatusLeft.clear();
    if (e.SinglePicture && IsYesLetter(e.LargeAnswer)) {
        AskString(Text(K::PictureNamePrompt), e.PictureName);
    }

    ForgetSequence();  // the film command offers only the pictures of this run from now on
    PrepareRun();      // an accelerated motion starts from rest
    TitleText = std::string(Text(K::GenerationTitle));
    // Only keys typed during the run may stop it: an ESC pressed while nothing ran, or left
    // over from an earlier run, would otherwise end this one at its first row.
    KeyBuffer.clear();
}

}  // namespace relcam
