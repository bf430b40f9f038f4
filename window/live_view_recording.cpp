/*
 * Turns the live frames into one animated GIF: Start opens a GifFilmWriter, whose presence is the
 * recording's on/off state; each AddFrame writes the frame held from the call before, timed by the
 * gap between the two calls, and holds the new one; Stop writes the held frame with a default
 * delay and finishes the file.
 */
#include "window/live_view_recording.h"

#include <algorithm>

#include "kernel/gif_film.h"

namespace relcam {

LiveRecording::LiveRecording() = default;
LiveRecording::~LiveRecording() = default;

bool LiveRecording::Start(const QString& fileName, int width, int height,
                          const LivePalette& palette) {
    auto film = std::make_unique<GifFilmWriter>();
    if (!film->Open(fileName.toStdString(), width, height, palette.gifTable)) {
        return false;
    }
    film_ = std::move(film);
    fileName_ = fileName;
    width_ = width;
    height_ = height;
    palette_ = &palette;
    pending_.clear();
    return true;
}

bool LiveRecording::AddFrame(std::vector<std::uint8_t> pixels, int width, int height,
                             const LivePalette& palette, std::int64_t nowMs) {
    if (!Active()) {
        return true;
    }
    bool ok = true;
    if (!pending_.empty()) {
        // Hundredths of a second, at least the two that players honour.
        const int delay = static_cast<int>(
            std::clamp<std::int64_t>((nowMs - pendingSince_) / 10, 2, MaxFilmDelayCs));
        ok = film_->AddFrame(pending_.data(), width_, delay);
    }
    // The held frame has already been written, so a change of size or palette ends the film with
    // it.
    if (width != width_ || height != height_ || &palette != palette_) {
        pending_.clear();
        return Stop() && ok;
    }
    pending_ = std::move(pixels);
    pendingSince_ = nowMs;
    if (!ok) {
        Stop();
    }
    return ok;
}

bool LiveRecording::Stop() {
    if (!Active()) {
        return true;
    }
    bool ok = true;
    if (!pending_.empty()) {
        ok = film_->AddFrame(pending_.data(), width_, DefaultFilmDelayCs);
        pending_.clear();
    }
    ok = film_->Finish() && ok;
    film_.reset();
    return ok;
}

}  // namespace relcam
