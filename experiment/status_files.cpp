#include "experiment/status_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "experiment/picture_files.h"
#include "experiment/sequence_film.h"
#include "experiment/state.h"
#include "experiment/texts.h"
#include "kernel/console.h"
#include "kernel/gif.h"
#include "kernel/palette.h"
#include "kernel/platform.h"

namespace relcam {

namespace {

constexpr int HeaderColumn = 450;  // x of the numbers in the header lines

std::string Joined(std::string_view a, std::string_view b) {
    std::string text(a);
    text += b;
    return text;
}

// The first word's place as the header and the overlay show it.
std::string ShownX() {
    return FormatReal(Experiment.Run.Moment.WordX, 2.2);
}
std::string ShownY() {
    return FormatReal(Experiment.Run.Moment.WordY, 2.2);
}

}  // namespace

int OverlayRows() {
    // TextAt puts a text's bottom edge at the given row: the lines lie above row
    // 3 LineHeight + 3 (2 LineHeight + 13 without the exact line); a line's height of room below
    // keeps any glyph that reaches out of its box.
    return 4 * LineHeight + 4;
}

namespace {

// The overlay lines, white on black in the picture's top left corner; the picture rows they may
// cover.
int DrawOverlay() {
    const RunAnswers& a = Experiment.Answers;
    const RunProgress& run = Experiment.Run;
    const int x = run.PicLeft + CharWidth;
    const TVector v = RelativeVelocityAt(a, run.Moment);
    SetTextBackground(BlackIndex);
    if (v.X != 0) {
        TextAt(x, run.PicTop + LineHeight + 3, "x = " + ShownX() + " m", WhiteIndex);
        if (v.Y != 0) {
            TextAt(x, run.PicTop + LineHeight + 13, "y = " + ShownY() + " m", WhiteIndex);
        }
    } else {
        TextAt(x, run.PicTop + LineHeight + 3, "y = " + ShownY() + " m", WhiteIndex);
    }
    if (a.Accelerated) {
        // The speed of the moving body along x.
        const TVector& moving = a.CameraMoves ? run.Moment.CameraVelocity : run.Moment.WordVelocity;
        const double speed = std::fabs(moving.X);
        TextAt(x, run.PicTop + 2 * LineHeight + 3, "v = " + FormatReal(speed, 1.3) + "*c",
               WhiteIndex);
    }
    // The picture says which physics made it: exact, not the runs' per-axis model; measured,
    // not photographed.
    std::string label;
    if (a.Exact && a.Relativistic) {
        label = Text(TextKey::ExactLabel);
    }
    if (a.Measured) {
        label += (label.empty() ? "" : "; ") + std::string(Text(TextKey::MeasuredLabel));
    }
    if (!label.empty()) {
        TextAt(x, run.PicTop + 3 * LineHeight + 3, label, WhiteIndex);
    }
    SetTextBackground(WhiteIndex);
    return OverlayRows();
}

}  // namespace

std::string FreePictureName(std::string_view name) {
    if (!FileNameTaken(name)) {
        return std::string(name);
    }
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    const std::size_t split =
        dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash + 1)
            ? dot
            : name.size();
    std::string_view stem = name.substr(0, split);
    const std::string_view extension = name.substr(split);
    // "test-2" goes on as "test-3", not "test-2-2".
    const std::size_t dash = stem.rfind('-');
    if (dash != std::string_view::npos && dash + 1 < stem.size() &&
        stem.find_first_not_of("0123456789", dash + 1) == std::string_view::npos) {
        stem = stem.substr(0, dash);
    }
    for (int n = 2;; ++n) {
        std::string candidate = std::string(stem) + "-" + std::to_string(n);
        candidate += extension;
        if (!FileNameTaken(candidate)) {
            return candidate;
        }
    }
}

std::string SequenceFileName(bool relativistic, bool cameraMoves, std::int32_t frameNumber) {
    const char* prefix =
        relativistic ? (cameraMoves ? "WoRK" : "WoRW") : (cameraMoves ? "WoKK" : "WoKW");
    // Four digits, and all of them from 10000 on.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", static_cast<int>(frameNumber));
    return std::string(prefix) + digits + ".gif";
}

void ShowRunHeader() {
    const RunAnswers& a = Experiment.Answers;
    const PictureMoment& m = Experiment.Run.Moment;
    SetTextAlign(0, 0);
    TextAt(0, 2 * LineHeight,
           Joined(Text(a.Relativistic ? TextKey::RelativisticLabel : TextKey::ClassicalLabel),
                  Text(a.CameraMoves ? TextKey::MovingCameraLabel : TextKey::MovingWordLabel)),
           0);
    const TVector& v = a.CameraMoves ? m.CameraVelocity : m.WordVelocity;
    TextAt(0, 4 * LineHeight, Text(TextKey::VelocityLabel), 0);
    // Appended, not prefixed: `" " + text` makes GCC 12 at -O3 warn falsely (-Wrestrict, see
    // StartAnswers).
    std::string components(" ");
    components += FormatReal(v.X, 1.2) + "  " + FormatReal(v.Y, 1.2) + "  " + FormatReal(v.Z, 1.2);
    TextAt(HeaderColumn, 4 * LineHeight, components, 0);
    StatusLeft = std::string(Text(TextKey::EscapeHint));
}

void ShowHeaderRest() {
    const RunAnswers& a = Experiment.Answers;
    TextAt(0, 3 * LineHeight, Text(TextKey::WordCentreLabel), 0);
    TextAt(HeaderColumn, 3 * LineHeight, ShownX() + " " + ShownY() + " " + FormatReal(a.WordZ, 2.2),
           0);
    TextAt(0, 5 * LineHeight, Joined(Text(TextKey::FocalLengthLabel), a.FocalLengthText) + " m", 0);
}

namespace {

bool keepReports = false;
std::vector<PictureFileResult> reported;

// What became of a finished picture, told in the status line, the run's progress and its
// sequence.
void Tell(const PictureFileResult& picture) {
    const RunAnswers& a = Experiment.Answers;
    RunProgress& run = Experiment.Run;
    run.LastPictureSaveTried = picture.tried;
    run.LastPictureSaved = picture.saved;
    if (picture.tried) {
        // A file that could not be written is reported instead of its name; the run goes on.
        StatusRight =
            picture.saved ? picture.name : Joined(Text(TextKey::WriteFailedMessage), picture.name);
    }
    if (!a.SinglePicture) {
        NoteSequencePicture(a.Relativistic, a.CameraMoves, picture.number, picture.name,
                            picture.saved, picture.file);
    }
    if (keepReports) {
        reported.push_back(picture);
    }
}

}  // namespace

void FinishPicture(std::vector<std::uint8_t>& indices, bool shown) {
    RunAnswers& a = Experiment.Answers;
    RunProgress& run = Experiment.Run;
    const int overlayRows = DrawOverlay();

    const std::int32_t number = run.FrameNumber;
    ++run.FrameNumber;
    if (!a.SinglePicture || SmallPicture(a)) {
        a.PictureName = SequenceFileName(a.Relativistic, a.CameraMoves, number);
    }
    const bool save = !a.SinglePicture || IsYesLetter(a.LargeAnswer);
    const int width = run.PicRight - run.PicLeft + 1, height = run.PicBottom - run.PicTop + 1;
    if (save) {
        // The file holds the picture as the canvas shows it: the rendered indices, and the rows
        // of the overlay lines as drawn.
        if (shown) {
            RedrawnRowsAsShown(run.PicLeft, run.PicTop, width, std::min(overlayRows, height),
                               indices.data());
        } else {
            IndicesAsShown(run.PicLeft, run.PicTop, width, height, overlayRows, indices.data());
        }
    }
    for (const PictureFileResult& picture :
         AddPictureFile(number, a.PictureName, save, width, height, indices, PaletteRgbTable())) {
        Tell(picture);
    }
    StatusLeft.clear();
}

void FinishRunFiles() {
    for (const PictureFileResult& picture : FinishPictureFiles()) {
        Tell(picture);
    }
}

void KeepReportedPictures(bool keep) {
    keepReports = keep;
    reported.clear();
}

std::vector<PictureFileResult> TakeReportedPictures() {
    std::vector<PictureFileResult> pictures;
    pictures.swap(reported);
    return pictures;
}

}  // namespace relcam
