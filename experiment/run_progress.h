// A run in progress on the drawing area: where its picture stands, the film its pixels map to,
// the motion and the moment of the picture being drawn, the row the next step draws, whether ESC
// stopped it, and how its last picture was saved. PrepareRun starts it, the steps advance it
// (experiment/stepping.h).
#pragma once

#include <cstdint>

#include "experiment/run_motion.h"
#include "experiment/scene.h"

namespace relcam {

struct RunProgress {
    std::int32_t PicLeft = 0, PicTop = 0, PicRight = 0, PicBottom = 0;  // all edges inclusive
    FilmWindow Film;                                                    // of the picture's pixels
    RunMotion Motion;             // constants of the run's motion
    PictureMoment Moment;         // of the picture being drawn
    std::int32_t CurrentRow = 0;  // the row the next step renders
    bool Aborted = false;         // ESC during the run
    // Finished pictures over the program's lifetime: the number of the next picture's file.
    std::int32_t FrameNumber = 0;
    // How the last finished picture went, for a program that reports its files.
    bool LastPictureSaveTried = false, LastPictureSaved = false;
};

}  // namespace relcam
