// What a run shows besides the picture: the header lines above it, the overlay lines inside the
// finished picture, and the numbering, naming and saving of every finished picture.
#pragma once

#include <cstdint>
#include <string>

namespace relcam {

// First row of every picture: mode line and velocity; then position and focal length.
void ShowRunHeader();
void ShowHeaderRest();
// After the last row of a picture that was not aborted, with the picture's palette indices (its
// rows, PicTop first): the overlay lines drawn into the picture, and the picture saved as the
// run asks, numbered and noted for the sequence's film.
void FinishPicture(std::uint8_t* indices);
// The picture file name of a sequence: prefix of the run's kind, at least four digits, ".gif".
std::string SequenceFileName(bool relativistic, bool cameraMoves, std::int32_t frameNumber);

}  // namespace relcam
