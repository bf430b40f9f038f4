// What a run shows besides the picture: the header lines above it, the overlay lines inside the
// finished picture, and the numbering, naming and saving of every finished picture.
#pragma once

#include <cstdint>
#include <string>

namespace relcam {

// First row of every picture: mode line and velocity; then position and focal length.
void ShowRunHeader();
void ShowHeaderRest();
// After the last row of a picture that was not aborted.
void FinishPicture();
// The picture file name of a sequence: prefix of the run's kind, at least four digits, ".gif".
std::string SequenceFileName(bool relativistic, bool cameraMoves, std::int32_t frameNumber);

}  // namespace relcam
