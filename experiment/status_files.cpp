#include "experiment/status_files.h"

#include <cstdio>

#include "experiment/sequence_film.h"
#include "experiment/state.h"
#include "experiment/texts.h"
#include "kernel/console.h"
#include "kernel/gif.h"
#include "kernel/palette.h"

namespace relcam {

namespace {

constexpr int HeaderColumn = 450;  // x of the numbers in the header lines

std::string Joined(std::string_view a, std::string_view b) {
    std::string text(a);
    text += b;
    return text;
}

}  // namespace

std::string SequenceFileName(bool relativistic, bool cameraMoves, std::int32_t frameNumber) {
    const char* prefix =
        relativistic ? (cameraMoves ? "WoRK" : "WoRW") : (cameraMoves ? "WoKK" : "WoKW");
    // Four digits, and all of them from 10000 on.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", static_cast<int>(frameNumber));
    return std::string(prefix) + digits + ".gif";
}

void ShowRunHeader() {
    const TExperiment& e = Experiment;
    SetTextAlign(0, 0);
    TextAt(0, 2 * LineHeight,
           Joined(Text(e.Relativistic ? TextKey::RelativisticLabel : TextKey::ClassicalLabel),
                  Text(e.CameraMoves ? TextKey::MovingCameraLabel : TextKey::MovingWordLabel)),
           0);
    const TVector& v = e.CameraMoves ? e.CameraVelocity : e.WordVelocity;
    TextAt(0, 4 * LineHeight, Text(TextKey::VelocityLabel), 0);
    // Appended, not prefixed: `" " + text` makes GCC 12 at -O3 warn falsely (-Wrestrict, see
    // InitExperiment).
    std::string components(" ");
    components += FormatReal(v.X, 1.2) + "  " + FormatReal(v.Y, 1.2) + "  " + FormatReal(v.Z, 1.2);
    TextAt(HeaderColumn, 4 * LineHeight, components, 0);
    StatusLeft = std::string(Text(TextKey::EscapeHint));
}

void ShowHeaderRest() {
    TExperiment& e = Experiment;
    TextAt(0, 3 * LineHeight, Text(TextKey::WordCentreLabel), 0);
    e.ShownXText = FormatReal(e.WordX, 2.2);
    e.ShownYText = FormatReal(e.WordY, 2.2);
    e.ShownZText = FormatReal(e.WordZ, 2.2);
    TextAt(HeaderColumn, 3 * LineHeight, e.ShownXText + " " + e.ShownYText + " " + e.ShownZText, 0);
    TextAt(0, 5 * LineHeight, Joined(Text(TextKey::FocalLengthLabel), e.FocalLengthText) + " m", 0);
}

void FinishPicture() {
    TExperiment& e = Experiment;
    // The overlay lines, white on black in the picture's top left corner.
    const int x = e.PicLeft + CharWidth;
    const TVector& v = e.RelativeVelocity;
    SetTextBackground(BlackIndex);
    if (v.X != 0) {
        TextAt(x, e.PicTop + LineHeight + 3, "x = " + e.ShownXText + " m", WhiteIndex);
        if (v.Y != 0) {
            TextAt(x, e.PicTop + LineHeight + 13, "y = " + e.ShownYText + " m", WhiteIndex);
        }
    } else {
        TextAt(x, e.PicTop + LineHeight + 3, "y = " + e.ShownYText + " m", WhiteIndex);
    }
    if (e.Accelerated) {
        TextAt(x, e.PicTop + 2 * LineHeight + 3, "v = " + e.SpeedText + "*c", WhiteIndex);
    }
    SetTextBackground(WhiteIndex);

    const std::int32_t number = e.FrameNumber;
    ++e.FrameNumber;
    if (!e.SinglePicture || e.LargeAnswer == "N" || e.LargeAnswer == "n") {
        e.PictureName = SequenceFileName(e.Relativistic, e.CameraMoves, number);
    }
    e.LastPictureSaveTried = false;
    e.LastPictureSaved = false;
    if (!e.SinglePicture || IsYesLetter(e.LargeAnswer)) {
        e.LastPictureSaveTried = true;
        e.LastPictureSaved = SaveGif(e.PictureName, e.PicLeft, e.PicTop, e.PicRight, e.PicBottom);
        // A file that could not be written is reported instead of its name; the run goes on.
        StatusRight = e.LastPictureSaved ? e.PictureName
                                         : Joined(Text(TextKey::WriteFailedMessage), e.PictureName);
    }
    if (!e.SinglePicture) {
        NoteSequencePicture(e.Relativistic, e.CameraMoves, number, e.PictureName,
                            e.LastPictureSaved);
    }
    StatusLeft.clear();
}

}  // namespace relcam
