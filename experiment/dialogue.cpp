#include "experiment/dialogue.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "experiment/run_motion.h"
#include "experiment/scene.h"
#include "experiment/sequence_film.h"
#include "experiment/state.h"
#include "experiment/status_files.h"
#include "experiment/texts.h"
#include "kernel/ask.h"
#include "kernel/console.h"
#include "kernel/palette.h"
#include "kernel/picture_kind.h"
#include "kernel/platform.h"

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

// A text that is no number: the bell, and why in the left status panel (the text as typed, so
// that a blank at its end shows, and where reading it stopped).
void RefuseNumber(TextKey hint, std::string_view text, int position) {
    RingBell();
    StatusLeft = FilledText(hint, text, std::to_string(position));
}

// The end and steps of a uniform sequence, asked again until the run would end.
void AskUniformSteps() {
    RunAnswers& e = Experiment.Answers;
    for (;;) {
        AskReal("x2", e.X2Text, e.X2);
        AskReal("deltax", e.DeltaXText, e.DeltaX);
        AskReal("y2", e.Y2Text, e.Y2);
        AskReal("deltay", e.DeltaYText, e.DeltaY);
        if (UniformRunEnds(e)) {
            break;
        }
        Refuse(K::EndlessSequenceHint);
    }
    StatusLeft.clear();
}

// The name of a single large picture. A name that is taken is not offered: a free one like it
// is. A typed name that is taken is replaced only when the user says so; otherwise a free name
// is offered. A name that names no kind of picture file gets ".gif".
void AskPictureName() {
    RunAnswers& e = Experiment.Answers;
    e.PictureName = FreePictureName(WithPictureExtension(e.PictureName));
    for (;;) {
        AskString(Text(K::PictureNamePrompt), e.PictureName);
        e.PictureName = WithPictureExtension(e.PictureName);
        if (!FileNameTaken(e.PictureName)) {
            break;
        }
        std::string answer = "n";
        do {
            AskChar(FilledText(K::ReplaceQuestion, e.PictureName), answer);
        } while (!IsAnswerLetter(answer));
        if (IsYesLetter(answer)) {
            break;
        }
        StatusLeft = std::string(Text(K::ReplaceHint));
        e.PictureName = FreePictureName(e.PictureName);
    }
    StatusLeft.clear();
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

// A refusal's hint stays in the left status panel until the answer is read; then the panel
// shows again what it showed before the question.
void AskReal(std::string_view prompt, std::string& text, double& value) {
    const std::string shown = StatusLeft;
    for (;;) {
        AskString(prompt, text);
        std::string s = text;
        std::replace(s.begin(), s.end(), ',', '.');
        int position = 0;
        ParseReal(s, value, position);
        if (position == 0) {
            StatusLeft = shown;
            return;
        }
        RefuseNumber(K::NotARealHint, text, position);
    }
}

void AskInteger(std::string_view prompt, std::string& text, std::int32_t& value) {
    const std::string shown = StatusLeft;
    for (;;) {
        AskString(prompt, text);
        int position = 0;
        ParseInteger(text, value, position);
        if (position == 0) {
            StatusLeft = shown;
            return;
        }
        RefuseNumber(K::NotAnIntegerHint, text, position);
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
        AskUniformSteps();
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
        AskPictureName();
    }

    ForgetSequence();  // the film command offers only the pictures of this run from now on
    PrepareRun();      // an accelerated motion starts from rest
    TitleText = std::string(Text(K::GenerationTitle));
    // Only keys typed during the run may stop it: an ESC pressed while nothing ran, or left
    // over from an earlier run, would otherwise end this one at its first row.
    KeyBuffer.clear();
}

}  // namespace relcam
