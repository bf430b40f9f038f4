// The film writer: a GIF89a animation of full frames of palette indices that loops forever, one
// global colour table, each frame with its own delay. Frames go to the file as they come, so
// memory stays flat however long the film is. Open, AddFrame for each frame, then Finish; a film
// that fails or is never finished leaves no file behind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "kernel/gif_encoding.h"

namespace relcam {

constexpr int DefaultFilmDelayCs = 10;  // hundredths of a second per frame: 10 frames a second
constexpr int MaxFilmDelayCs = 65535;   // the largest delay the format holds

class GifFilmWriter {
  public:
    GifFilmWriter() = default;
    GifFilmWriter(const GifFilmWriter&) = delete;
    GifFilmWriter& operator=(const GifFilmWriter&) = delete;
    ~GifFilmWriter();  // an unfinished film is removed

    // Creates the file (replacing one of that name) and writes the header, logical screen, the
    // colour table (768 bytes, 256 RGB entries) and the NETSCAPE2.0 loop-forever extension.
    // False when it can't (also for a size outside 1..65535).
    bool Open(std::string_view name, int width, int height,
              const std::array<std::uint8_t, 768>& colourTable);
    // Appends one full frame of width*height palette indices (row by row, `stride` bytes between
    // rows) shown for delayCs (0..65535) hundredths of a second. False when the film is not open,
    // the arguments are bad or the write failed; the film has then failed as a whole.
    bool AddFrame(const std::uint8_t* indices, std::ptrdiff_t stride, int delayCs);
    // Appends one frame whose image (descriptor and compressed data, as gif::AppendImage makes it
    // for a full frame of this film's size) is already encoded. The same checks as AddFrame.
    bool AddEncodedFrame(const std::uint8_t* image, std::size_t size, int delayCs);
    // Writes the trailer and closes; true only when the whole file was written and closed.
    // On any failure (here or earlier) the partial file is removed and false returned.
    bool Finish();
    int FrameCount() const { return frames_; }

  private:
    void Fail();
    // The graphic control extension of a frame: its delay, nothing transparent.
    void StartFrame(int delayCs);
    bool EndFrame();

    gif::OutputFile file_;
    std::vector<std::uint8_t> bytes_;  // the block being written, reused from frame to frame
    int width_ = 0, height_ = 0, frames_ = 0;
    bool failed_ = false;
};

}  // namespace relcam
