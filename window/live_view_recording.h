// The live view's recording: the full frames shown from its start to its end as one animated GIF
// in the run's palette. Each frame is held back until the next one tells how long it stood on
// screen; a film keeps one size and palette, so it ends where the picture changes them.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "window/live_view_palette.h"

namespace relcam {

class GifFilmWriter;

class LiveRecording {
  public:
    LiveRecording();
    ~LiveRecording();  // an unfinished film is removed

    // Creates the film for frames of this size and palette; false when it can't.
    bool Start(const QString& fileName, int width, int height, const LivePalette& palette);
    // The frame now on screen (at nowMs on the caller's clock); the frame before it stood until
    // now. A frame of another size or palette ends the film. False when a write failed: the film
    // has then ended.
    bool AddFrame(std::vector<std::uint8_t> pixels, int width, int height,
                  const LivePalette& palette, std::int64_t nowMs);
    // Writes the last frame and the film's end; false (and no file) when that failed.
    bool Stop();

    bool Active() const { return film_ != nullptr; }
    const QString& FileName() const { return fileName_; }

  private:
    std::unique_ptr<GifFilmWriter> film_;
    QString fileName_;
    int width_ = 0, height_ = 0;
    const LivePalette* palette_ = nullptr;
    std::vector<std::uint8_t> pending_;
    std::int64_t pendingSince_ = 0;
};

}  // namespace relcam
