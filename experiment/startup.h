// The experiment's entry for a program: the title text and start values before the windows
// exist, then the two procedures the window's Start command and timer call.
#pragma once

namespace relcam {

class Platform;
class Surface;

// InfoText := the title text; InitExperiment (Language becomes 0).
void PrepareExperimentStart();
// StartProcedure := StartDialogue; StepProcedure := StepExperiment.
void InstallExperimentProcedures();

// The one way a program (the window, relcam-batch, the web page's sequences) starts the
// experiment once its drawing canvas is DrawingCanvas: the line height and left margin taken
// from the canvas's font ("T"), the text cursor at the first line, the platform installed, the
// picture cleared and the two procedures installed. PrepareExperimentStart comes first.
void StartExperimentIn(Platform& platform);
// At the program's end: the procedure slots empty again and no platform.
void EndExperiment();

}  // namespace relcam
