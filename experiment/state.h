// The experiment's one record: the start dialogue's answers (the defaults of the next dialogue)
// and the run in progress, kept apart. What a picture is made of is derived from the answers by
// MakePictureSetup and kept nowhere here. InitExperiment gives the start values;
// ResetExperimentUnit restores the whole unit to its state before the program's start-up (for
// tests).
#pragma once

#include "experiment/run_answers.h"
#include "experiment/run_progress.h"

namespace relcam {

struct TExperiment {
    RunAnswers Answers;
    RunProgress Run;
};

extern TExperiment Experiment;

// Start values of the record; Language := 0 (no language chosen yet).
void InitExperiment();
// The record as before the program's start-up (all fields zero or empty) and the run's picture
// and the last sequence forgotten; the kernel's globals are left alone.
void ResetExperimentUnit();

}  // namespace relcam
