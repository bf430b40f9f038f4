// The live view's render threads: one per core, all working on the newest frame request. A
// request holds ready set-ups (one picture, or two side by side); the threads take its rows
// one at a time, check the request's cancel flag before every row, and the thread that finishes
// the last row hands the frame (palette indices with the overlay, and its colour image) to the
// caller's callback. A new request cancels the one in flight; Stop ends the threads at once.
#pragma once

#include <QImage>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "experiment/picture_setup.h"
#include "window/live_view_overlay.h"
#include "window/live_view_palette.h"

namespace relcam {

struct LivePanelRequest {
    std::shared_ptr<const PictureSetup> setup;        // width x height
    std::shared_ptr<const PictureSetup> coarseSetup;  // CoarseSize of it, or null for none
    std::vector<OverlayPatch> overlay;
};

struct LiveRequest {
    int width = 0, height = 0;  // of each picture
    std::vector<LivePanelRequest> panels;
    const LivePalette* palette = &RunPalette(false);
};

struct LiveFrame {
    std::uint64_t serial = 0;  // of the request; later requests have larger ones
    bool coarse = false;       // every second row and column, scaled up
    int width = 0, height = 0;
    std::vector<std::vector<std::uint8_t>> indices;  // per picture, width * height
    std::vector<QImage> images;                      // per picture, RGB32
    const LivePalette* palette = &RunPalette(false);
    double renderMs = 0;  // from the request to this frame
    double passMs = 0;    // from this pass's first row to this frame: its own rendering time
};

// The size of a coarse pass: every second row and column.
inline int CoarseSize(int size) {
    return (size + 1) / 2;
}

class LiveRenderer {
  public:
    using FrameCallback = std::function<void(std::shared_ptr<const LiveFrame>)>;

    // Starts `threads` render threads (at least one). The callback runs on a render thread.
    LiveRenderer(int threads, FrameCallback onFrame);
    ~LiveRenderer();
    LiveRenderer(const LiveRenderer&) = delete;
    LiveRenderer& operator=(const LiveRenderer&) = delete;

    // Replaces the request in flight (which is abandoned within one row); returns its serial.
    std::uint64_t Submit(LiveRequest request);
    // Cancels the request in flight and joins the threads; no callback runs afterwards.
    void Stop();
    int Threads() const { return static_cast<int>(threads_.size()); }

  private:
    struct Job;
    void Work();
    void Publish(const Job& job, int pass);

    FrameCallback onFrame_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<Job> current_;
    std::uint64_t nextSerial_ = 1;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace relcam
