// The files of a run's finished pictures: written at once (the window, the start value), or by a
// thread of their own while the next picture renders (relcam-batch). Either way the same files are
// written in the same order, one at a time, and what became of each picture is told in that order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/picture_kind.h"

namespace relcam {

// What became of one finished picture.
struct PictureFileResult {
    std::int32_t number = 0;  // the picture's number (FrameNumber when it was finished)
    std::string name;
    bool tried = false;  // a picture that is not saved (a single small one) is only numbered
    bool saved = false;
    GifFileFacts file;
};

// From now on, write the files beside the rendering (true) or at once (false, the start value).
// Changed between runs only.
void WritePictureFilesAside(bool aside);

// A finished picture: its file written (or handed to the writing thread once the picture before
// is written), or only numbered when tried is false. indices holds width x height palette indices;
// a picture handed to the writing thread takes them over and leaves indices with the memory of
// an earlier picture (or none), to be filled anew. Returns the pictures finished since the last
// call, in order.
std::vector<PictureFileResult> AddPictureFile(std::int32_t number, const std::string& name,
                                              bool tried, int width, int height,
                                              std::vector<std::uint8_t>& indices,
                                              const std::array<std::uint8_t, 768>& colourTable);
// Waits until every file handed over is written; returns the pictures finished since the last
// call, in order.
std::vector<PictureFileResult> FinishPictureFiles();

}  // namespace relcam
