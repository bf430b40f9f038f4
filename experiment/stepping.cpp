#include "experiment/stepping.h"

#include <cmath>
#include <string>

#include "experiment/dialogue.h"
#include "experiment/renderer.h"
#include "experiment/scene.h"
#include "experiment/state.h"
#include "experiment/texts.h"
#include "kernel/console.h"
#include "kernel/platform.h"

namespace relcam {

namespace {

constexpr int InfoFilePointSize = 12;

void ChooseLanguage() {
    TExperiment& e = Experiment;
    do {
        AskInteger(LanguagePrompt, e.LanguageText, e.LanguageChoice);
    } while (e.LanguageChoice != 1 && e.LanguageChoice != 2);
    if (e.LanguageChoice == 1) {
        Language = 1;
        InfoFileName = std::string(GermanInfoFile);
    } else {
        Language = 2;
        // New strings moved in: `answer = "y"` makes GCC 12 at -O3 warn falsely (-Wrestrict,
        // see InitExperiment).
        e.CameraAnswer = std::string("y");
        e.RelativisticAnswer = std::string("y");
        e.ColourAnswer = std::string("y");
        e.AcceleratedAnswer = std::string("y");
        InfoFileName = std::string(EnglishInfoFile);
    }
    if (Platform* platform = CurrentPlatform()) {
        platform->ShowTextFile(InfoFileName, InfoFilePointSize);
    }
}

// An accelerated run ends after exactly PictureCount pictures, taken at the times 0, TimeStep,
// ..., (PictureCount - 1) TimeStep = TotalTime. The accumulated time may pass TotalTime by a
// rounding error at the last picture, so the end is tested half a step beyond it.
bool RunHasEnded() {
    const TExperiment& e = Experiment;
    if (e.SinglePicture) {
        return true;
    }
    if (e.Accelerated) {
        return e.Time > e.TotalTime + e.TimeStep / 2;
    }
    // A uniform sequence goes on while x has not passed X2 and y has not fallen below Y2.
    return e.WordX > e.X2 || e.WordY < e.Y2;
}

}  // namespace

void MoveToNextPicture() {
    TExperiment& e = Experiment;
    e.Time += e.TimeStep;
    if (!e.Accelerated) {
        e.WordX += e.DeltaX;
        e.WordY += e.DeltaY;
        return;
    }
    // Hyperbolic motion along x with the constant proper acceleration a from rest: the proper
    // velocity u = gamma v grows linearly, u = a t, so v = u / sqrt(1 + u^2) (u in units of c)
    // and the distance covered is c^2 / a (sqrt(1 + u^2) - 1). A classical run takes the same
    // acceleration and times with v = a t and x = a t^2 / 2.
    const double c = LightSpeed;
    if (e.Relativistic) {
        e.ProperSpeed = e.Acceleration * e.Time / c;
        e.Speed = e.ProperSpeed / std::sqrt(e.ProperSpeed * e.ProperSpeed + 1);
    } else {
        e.Speed = e.Acceleration * e.Time / c;
    }
    if (e.CameraMoves) {
        e.CameraVelocity = MakeVector(-e.Speed, e.CameraVelocity.Y, e.CameraVelocity.Z);
    } else {
        e.WordVelocity = MakeVector(e.Speed, e.WordVelocity.Y, e.WordVelocity.Z);
    }
    if (e.Relativistic) {
        // sqrt(1 + u^2) - 1 = u^2 / (sqrt(1 + u^2) + 1), which keeps small distances.
        const double u2 = e.ProperSpeed * e.ProperSpeed;
        e.WordX = e.StartX + (c * c / e.Acceleration) * (u2 / (std::sqrt(u2 + 1) + 1));
    } else {
        e.WordX = e.StartX + e.Acceleration * e.Time * e.Time / 2;
    }
}

void StepExperiment() {
    TExperiment& e = Experiment;
    if (!Running) {
        Platform* platform = CurrentPlatform();
        if ((platform != nullptr && platform->QuestionOpen()) || Language != 0) {
            return;
        }
        ChooseLanguage();
        return;
    }
    if (e.CurrentRow == e.PicTop) {
        PreparePicture();
    }
    RenderRow();
    if (e.CurrentRow == e.PicTop) {
        MoveToNextPicture();
    }
    // A picture in progress is always completed.
    Running = !RunHasEnded() || e.CurrentRow > e.PicTop;
    if (!Running) {
        StatusLeft.clear();
        // A last picture that could not be written stays reported: a single large picture ends
        // its run in the tick that saves it, and the user must still learn that it was not saved.
        if (!(e.LastPictureSaveTried && !e.LastPictureSaved)) {
            StatusRight.clear();
        }
    }
    if (e.Aborted) {
        Running = false;
        StatusLeft = std::string(Text(TextKey::StoppedMessage));
        StatusRight.clear();
    }
}

}  // namespace relcam
