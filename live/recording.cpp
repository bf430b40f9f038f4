/*
 * Writes the live view's frames into an animated GIF, one frame behind. Each frame waits in
 * pending_ until the next call gives its time on screen, or until Stop writes it with the default
 * delay. Start must succeed before AddFrame writes anything.
 */
#include "live/recording.h"

#include <algorithm>

#include "kernel/gif_film.h"
#include "kernel/palette.h"

namespace relcam {

int FilmDelayCs(std::int64_t fromMs, std::int64_t toMs) {
    // Example: 45 ms on screen gives 4 hundredths; 15 ms gives 1, which is raised to 2.
    return static_cast<int>(std::clamp<std::int64_t>((toMs - fromMs) / 10, 2, MaxFilmDelayCs));
}

gif::ColourTable RunColourTable(bool grey) {
    const std::array<ColourValue, 256> colours = RunPaletteColours(grey);
    gif::ColourTable table{};
    for (std::size_t i = 0; i < 256; ++i) {
        table[3 * i] = static_cast<std::uint8_t>(colours[i] & 0xFF);
        table[3 * i + 1] = static_cast<std::uint8_t>((colours[i] >> 8) & 0xFF);
        table[3 * i + 2] = static_cast<std::uint8_t>((colours[i] >> 16) & 0xFF);
    }
    return table;
}

LiveRecording::LiveRecording() = default;
LiveRecording::~LiveRecording() = default;

bool LiveRecording::Start(const std::string& fileName, int width, int height, bool grey) {
    auto film = std::make_unique<GifFilmWriter>();
    if (!film->Open(fileName, width, height, RunColourTable(grey))) {
        return false;
    }
    film_ = std::move(film);
    fileName_ = fileName;
    width_ = width;
    height_ = height;
    grey_ = grey;
    frames_ = 0;
    pending_.clear();
    return true;
}

bool LiveRecording::AddFrame(std::vector<std::uint8_t> pixels, int width, int height, bool grey,
                             std::int64_t nowMs) {
    if (!Active()) {
        return true;
    }
    bool ok = true;
    if (!pending_.empty()) {
        ok = film_->AddFrame(pending_.data(), width_, FilmDelayCs(pendingSince_, nowMs));
        frames_ += ok ? 1 : 0;
    }
    if (width != width_ || height != height_ || grey != grey_) {
        // The new frame is dropped, so the film keeps one size and palette and ends with the frame
        // before it.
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
        // No later frame tells how long the last one stood, so it gets the default delay.
        ok = film_->AddFrame(pending_.data(), width_, DefaultFilmDelayCs);
        frames_ += ok ? 1 : 0;
        pending_.clear();
    }
    // Finish runs even after a failed frame write, and the writer is released either way, so the
    // recording is no longer Active.
    ok = film_->Finish() && ok;
    film_.reset();
    return ok;
}

}  // namespace relcam
