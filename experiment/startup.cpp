/*
 * Sets the experiment up for a hosting program and takes it down again. PrepareExperimentStart
 * gives the start values, and StartExperimentIn then fits the text layout to the canvas font,
 * installs the platform and installs both procedures. EndExperiment parks the procedure slots on
 * DoNothing and drops the platform.
 */
#include "experiment/startup.h"

#include <string>

#include "experiment/dialogue.h"
#include "experiment/state.h"
#include "experiment/stepping.h"
#include "experiment/texts.h"
#include "kernel/console.h"
#include "kernel/palette.h"
#include "kernel/platform.h"
#include "kernel/surface.h"

namespace relcam {

void PrepareExperimentStart() {
    InfoText = std::string(TitleTextOfProgram);
    InitExperiment();
}

void InstallExperimentProcedures() {
    StartProcedure = StartDialogue;
    StepProcedure = StepExperiment;
}

void StartExperimentIn(Platform& platform) {
    // Without a canvas, LineHeight and CharWidth keep whatever values they had before, and the
    // write position below uses them either way.
    if (DrawingCanvas != nullptr) {
        LineHeight = DrawingCanvas->TextHeight("T");
        CharWidth = DrawingCanvas->TextWidth("T");
    }
    SetWritePosition(CharWidth, LineHeight);
    SetPlatform(&platform);
    ClearGraphics();
    InstallExperimentProcedures();
}

void EndExperiment() {
    // The slots go back to DoNothing before the platform is removed, so a later Start or timer
    // tick runs nothing.
    StepProcedure = DoNothing;
    StartProcedure = DoNothing;
    SetPlatform(nullptr);
}

}  // namespace relcam
