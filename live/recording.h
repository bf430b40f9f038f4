// The live view's recording: the full frames shown from its start to its end as one animated GIF
// in the run's palette. Each frame is held back until the next one tells how long it stood on
// screen, so each frame's delay is its own time on screen; a film keeps one size and palette, so
// it ends where the picture changes them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernel/gif_encoding.h"

namespace relcam {

class GifFilmWriter;

class LiveRecording {
  public:
    LiveRecording();
    ~LiveRecording();  // an unfinished film is removed
    LiveRecording(const LiveRecording&) = delete;
    LiveRecording& operator=(const LiveRecording&) = delete;

    // Creates the film for frames of this size in the colour or the grey palette; false when it
    // can't.
    bool Start(const std::string& fileName, int width, int height, bool grey);
    // The frame now on screen (at nowMs on the caller's clock); the frame before it stood until
    // now. A frame of another size or palette ends the film. False when a write failed: the film
    // has then ended.
    bool AddFrame(std::vector<std::uint8_t> pixels, int width, int height, bool grey,
                  std::int64_t nowMs);
    // Writes the last frame and the film's end; false (and no file) when that failed.
    bool Stop();

    bool Active() const { return film_ != nullptr; }
    const std::string& FileName() const { return fileName_; }
    int Frames() const { return frames_; }

  private:
    std::unique_ptr<GifFilmWriter> film_;
    std::string fileName_;
    int width_ = 0, height_ = 0, frames_ = 0;
    bool grey_ = false;
    std::vector<std::uint8_t> pending_;
    std::int64_t pendingSince_ = 0;
};

// A delay in hundredths of a second for a frame shown from one time to another (ms): at least the
// two that players honour.
int FilmDelayCs(std::int64_t fromMs, std::int64_t toMs);

// The run palette's colours as a GIF colour table.
gif::ColourTable RunColourTable(bool grey);

}  // namespace relcam
