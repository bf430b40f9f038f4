// The experiment's entry for a program: the title text and start values before the windows
// exist, then the two procedures the window's Start command and timer call.
#pragma once

namespace relcam {

// InfoText := the title text; InitExperiment (Language becomes 0).
void PrepareExperimentStart();
// StartProcedure := StartDialogue; StepProcedure := StepExperiment.
void InstallExperimentProcedures();

}  // namespace relcam
