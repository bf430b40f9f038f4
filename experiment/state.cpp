/*
 * Holds the single Experiment record. InitExperiment sets only the language, the answers and the
 * frame number, while ResetExperimentUnit replaces the whole record and also forgets the picture
 * in progress and the last sequence.
 */
#include "experiment/state.h"

#include "experiment/sequence_film.h"
#include "experiment/stepping.h"
#include "kernel/console.h"

namespace relcam {

TExperiment Experiment;

void InitExperiment() {
    Language = 0;
    Experiment.Answers = StartAnswers();
    Experiment.Run.FrameNumber = 0;
}

void ResetExperimentUnit() {
    Experiment = TExperiment{};
    ForgetPictureInProgress();
    ForgetSequence();
}

}  // namespace relcam
