// The steps of a run, one per tick of the window's timer: while idle the step asks once for the
// language and shows the information file; during a run it sets each picture up before its first
// row (PreparePicture), renders one row (RenderRow), moves the camera or the words between
// pictures and ends the run. Owns the picture in progress: its set-up and its palette indices.
#pragma once

namespace relcam {

struct PictureSetup;

void StepExperiment();
// The next moment of the run (uniform or hyperbolic motion).
void MoveToNextPicture();
// At the first row of every picture: its set-up from the answers and the run's moment, the header
// lines, and with more than one render thread the whole picture rendered.
void PreparePicture();
// Row CurrentRow of the picture: rendered and drawn (unless the whole picture was), ESC, and
// FinishPicture after its last row.
void RenderRow();
// With more than one thread PreparePicture renders each whole picture on that many threads, each
// thread putting the rows it made on the canvas, and RenderRow only steps through them; with one
// (the start value) each row is rendered and drawn in its step.
void SetRenderThreads(int threads);
// Whether the canvas is seen (true, the start value: the window shows it). relcam-batch shows
// none: a picture rendered whole then puts on it only the rows that its file reads back with the
// overlay lines, and the files stay the same.
void SetCanvasSeen(bool seen);
// Drops the picture in progress (a reset of the unit).
void ForgetPictureInProgress();
// The set-up of the picture in progress, or of the last one drawn until the next one starts.
const PictureSetup& PictureInProgressSetup();

}  // namespace relcam
