// What a run shows besides the picture: the header lines above it, the overlay lines inside the
// finished picture, and the numbering, naming and saving of every finished picture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/picture_files.h"

namespace relcam {

// First row of every picture: mode line and velocity; then position and focal length.
void ShowRunHeader();
void ShowHeaderRest();
// The rows of a picture, from its top, that its overlay lines may cover: FinishPicture reads them
// back from the canvas.
int OverlayRows();
// After the last row of a picture that was not aborted, with the picture's palette indices (its
// rows, PicTop first; shown: already turned into those the canvas reads back, see PutShownRow):
// the overlay lines drawn into the picture, and the picture saved as the run asks, numbered and
// noted for the sequence's film. The indices may be taken over (see AddPictureFile).
void FinishPicture(std::vector<std::uint8_t>& indices, bool shown);
// At the end of a run: waits for the files still being written and tells what became of them.
void FinishRunFiles();
// For a program that reports every picture: from KeepReportedPictures(true) on, the finished
// pictures are kept until TakeReportedPictures hands them over, in order.
void KeepReportedPictures(bool keep);
std::vector<PictureFileResult> TakeReportedPictures();
// The picture file name of a sequence: prefix of the run's kind, at least four digits, ".gif".
std::string SequenceFileName(bool relativistic, bool cameraMoves, std::int32_t frameNumber);
// A name like this one that nothing has yet: the name itself when it is free, else its stem
// (less a number it ends in after "-") with "-2", "-3", ... before the extension.
std::string FreePictureName(std::string_view name);

}  // namespace relcam
