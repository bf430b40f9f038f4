#include "experiment/stepping.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "experiment/dialogue.h"
#include "experiment/picture_setup.h"
#include "experiment/renderer.h"
#include "experiment/state.h"
#include "experiment/status_files.h"
#include "experiment/texts.h"
#include "kernel/console.h"
#include "kernel/palette.h"
#include "kernel/platform.h"

namespace relcam {

namespace {

constexpr int InfoFilePointSize = 12;
constexpr char EscapeKey = 27;

// The picture being drawn: its set-up and its palette indices, row r at r * Width. Made at the
// picture's first row, then only read while its rows are drawn.
struct PictureInProgress {
    PictureSetup setup;
    bool whole = false;  // rendered whole at its first row
    // Rendered whole, each row turned by the thread that rendered it into the indices the canvas
    // reads back and put on the canvas (where it is seen or read back): the steps draw no more.
    bool shown = false;
    std::vector<std::uint8_t> pixels;
};
PictureInProgress& Current() {
    static PictureInProgress picture;
    return picture;
}
int renderThreads = 1;
bool canvasSeen = true;

void ChooseLanguage() {
    RunAnswers& a = Experiment.Answers;
    do {
        AskInteger(LanguagePrompt, a.LanguageText, a.LanguageChoice);
    } while (a.LanguageChoice != 1 && a.LanguageChoice != 2);
    if (a.LanguageChoice == 1) {
        Language = 1;
        InfoFileName = std::string(GermanInfoFile);
    } else {
        Language = 2;
        // New strings moved in: `answer = "y"` makes GCC 12 at -O3 warn falsely (-Wrestrict,
        // see StartAnswers).
        a.CameraAnswer = std::string("y");
        a.RelativisticAnswer = std::string("y");
        a.ColourAnswer = std::string("y");
        a.AcceleratedAnswer = std::string("y");
        InfoFileName = std::string(EnglishInfoFile);
    }
    if (Platform* platform = CurrentPlatform()) {
        platform->ShowTextFile(InfoFileName, InfoFilePointSize);
    }
}

// The rows of a picture rendered whole as shown, those above canvasRows also put on the canvas,
// by the threads that rendered them.
struct RowsOnCanvas {
    ShownRows shown;
    PixelSink sink;
    int left, top, width, canvasRows;

    static void Put(const void* context, int firstRow, int lastRow) {
        const RowsOnCanvas& rows = *static_cast<const RowsOnCanvas*>(context);
        for (int row = firstRow; row <= lastRow; ++row) {
            std::uint8_t* indices = rows.sink.Pixels + row * rows.sink.Stride;
            if (row < rows.canvasRows) {
                PutShownRow(rows.shown, rows.left, rows.top + row, indices, rows.width);
            } else {
                RowAsShown(rows.shown, indices, rows.width);
            }
        }
    }
};

}  // namespace

void SetRenderThreads(int threads) {
    renderThreads = std::max(1, threads);
}

void SetCanvasSeen(bool seen) {
    canvasSeen = seen;
}

void ForgetPictureInProgress() {
    Current() = PictureInProgress{};
}

const PictureSetup& PictureInProgressSetup() {
    return Current().setup;
}

void PreparePicture() {
    const RunProgress& run = Experiment.Run;
    PictureInProgress& picture = Current();
    const std::int32_t width = run.PicRight - run.PicLeft + 1;
    const std::int32_t height = run.PicBottom - run.PicTop + 1;
    picture.setup = MakePictureSetup(Experiment.Answers, run.Moment, run.Film, width, height);
    picture.whole = renderThreads > 1;
    picture.shown = false;
    picture.pixels.assign(static_cast<std::size_t>(std::max(width, 0)) *
                              static_cast<std::size_t>(std::max(height, 0)),
                          0);
    // The header lines come first: the picture's rows are drawn over them where they meet.
    ShowRunHeader();
    ShowHeaderRest();
    if (picture.whole) {
        const PixelSink sink{picture.pixels.data(), width};
        // An unseen canvas needs the rows that the overlay lines are read back with.
        const int canvasRows = canvasSeen ? height : std::min(OverlayRows(), height);
        const RowsOnCanvas rows{ShownRowsOnCanvas(), sink,  run.PicLeft,
                                run.PicTop,          width, canvasRows};
        picture.shown = rows.shown.Canvas.Words != nullptr;
        RenderPicture(picture.setup, sink, renderThreads, nullptr,
                      picture.shown ? RowsRendered{RowsOnCanvas::Put, &rows} : RowsRendered{});
    }
    TitleText = std::string(Text(TextKey::CalculationTitle));
}

void RenderRow() {
    RunProgress& run = Experiment.Run;
    PictureInProgress& picture = Current();
    const std::int32_t width = picture.setup.Width;
    const int row = run.CurrentRow - run.PicTop;
    const PixelSink sink{picture.pixels.data(), width};
    if (!picture.whole) {
        RenderRows(picture.setup, row, row, sink);
    }
    if (!picture.shown) {
        PutPoints(run.PicLeft, run.CurrentRow, sink.Pixels + row * sink.Stride, width);
    }

    ++run.CurrentRow;
    if (KeyWaiting() && TakeKey() == EscapeKey) {
        run.Aborted = true;
    }
    if (!run.Aborted && run.CurrentRow > run.PicBottom) {
        FinishPicture(picture.pixels, picture.shown);
    }
    if (run.CurrentRow > run.PicBottom) {
        run.CurrentRow = run.PicTop;
    }
}

void MoveToNextPicture() {
    RunProgress& run = Experiment.Run;
    run.Moment = NextMoment(Experiment.Answers, run.Motion, run.Moment);
}

void StepExperiment() {
    const RunAnswers& a = Experiment.Answers;
    RunProgress& run = Experiment.Run;
    if (!Running) {
        Platform* platform = CurrentPlatform();
        if ((platform != nullptr && platform->QuestionOpen()) || Language != 0) {
            return;
        }
        ChooseLanguage();
        return;
    }
    if (run.CurrentRow == run.PicTop) {
        PreparePicture();
    }
    RenderRow();
    if (run.CurrentRow == run.PicTop) {
        MoveToNextPicture();
    }
    // A picture in progress is always completed.
    Running = !RunHasEnded(a, run.Motion, run.Moment) || run.CurrentRow > run.PicTop;
    if (!Running || run.Aborted) {
        FinishRunFiles();
    }
    if (!Running) {
        StatusLeft.clear();
        // A last picture that could not be written stays reported: a single large picture ends
        // its run in the tick that saves it, and the user must still learn that it was not saved.
        if (!(run.LastPictureSaveTried && !run.LastPictureSaved)) {
            StatusRight.clear();
        }
    }
    if (run.Aborted) {
        Running = false;
        StatusLeft = std::string(Text(TextKey::StoppedMessage));
        StatusRight.clear();
    }
}

}  // namespace relcam
