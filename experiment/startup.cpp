#include "experiment/startup.h"

#include <string>

#include "experiment/dialogue.h"
#include "experiment/state.h"
#include "experiment/stepping.h"
#include "experiment/texts.h"
#include "kernel/console.h"

namespace relcam {

void PrepareExperimentStart() {
    InfoText = std::string(TitleTextOfProgram);
    InitExperiment();
}

void InstallExperimentProcedures() {
    StartProcedure = StartDialogue;
    StepProcedure = StepExperiment;
}

}  // namespace relcam
