// The step the window's timer calls: while idle it asks once for the language and shows the
// information file; during a run it renders one row, sets each picture up before its first row,
// moves the camera or the words between pictures (uniform or hyperbolic motion) and ends the run.
#pragma once

namespace relcam {

void StepExperiment();
// The motion from one picture to the next.
void MoveToNextPicture();

}  // namespace relcam
