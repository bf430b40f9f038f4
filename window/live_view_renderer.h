// The live view's render threads and their scheduling. The widget hands over the parameters of
// the frame it wants (Render); the threads always render the newest parameters, and decide
// themselves when: a whole frame that would take less than twice the frame budget (33 ms) is
// finished once begun, so whole frames come at their own pace however fast new parameters come
// (within the budget: at least one every budget); a slower frame is shown coarse first and is
// finished when it would end within one display refresh (its full pass still goes through at
// least every two budgets).
// The threads take rows one at a time (checking the cancel flag before every row), make each
// row's colours as they go, and the thread that finishes the last row hands the frame (palette
// indices with the overlay, and its colour image) to the caller's callback. Stop ends them at
// once.
#pragma once

#include <QImage>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "live/overlay.h"
#include "window/live_view_palette.h"
#include "live/values.h"

namespace relcam {

// What a frame shows: one picture, or two side by side, each with its values and overlay.
struct LivePanel {
    LiveValues values;
    std::vector<OverlayPatch> overlay;
};
struct LiveParameters {
    int width = 0, height = 0;  // of each picture
    std::vector<LivePanel> panels;
    const LivePalette* palette = &RunPalette(false);
};

struct LiveFrame {
    std::uint64_t serial = 0;  // of the parameters; later parameters have larger ones
    bool coarse = false;       // every second row and column, scaled up
    int width = 0, height = 0;
    std::vector<std::vector<std::uint8_t>> indices;  // per picture, width * height
    std::vector<QImage> images;                      // per picture, RGB32
    const LivePalette* palette = &RunPalette(false);
    double renderMs = 0;  // from the parameters' arrival to this frame
    double passMs = 0;    // from this pass's first row to this frame: its own rendering time
};

// The size of a coarse pass: every second row and column.
inline int CoarseSize(int size) {
    return (size + 1) / 2;
}

// The display's pace, the longest a view may stand without a new whole frame, and how long a
// whole frame may take before a coarse preview goes first.
struct LiveTiming {
    double refreshMs = 1000.0 / 60;
    double frameBudgetMs = 33;
    // Up to this, whole frames at their own pace beat previews: a preview costs a quarter of the
    // rows and all of the frame's colours, and the full pass that it starts gives way to the next
    // change's preview when the changes come faster than it ends. Whole frames then came every
    // two budgets at best, and the rows given up slowed every frame further.
    double previewAboveMs = 2 * frameBudgetMs;
};

class LiveRenderer {
  public:
    using FrameCallback = std::function<void(std::shared_ptr<const LiveFrame>)>;

    // Starts `threads` render threads (at least one), which make the pictures' set-ups with
    // maker. The callback runs on a render thread.
    LiveRenderer(std::shared_ptr<const LiveSetupMaker> maker, int threads, LiveTiming timing,
                 FrameCallback onFrame);
    ~LiveRenderer();
    LiveRenderer(const LiveRenderer&) = delete;
    LiveRenderer& operator=(const LiveRenderer&) = delete;

    // The newest parameters; returns their serial. A frame of them, or of later ones, follows.
    std::uint64_t Render(LiveParameters parameters);
    // Cancels the frame in flight and joins the threads; no callback runs afterwards.
    void Stop();
    // Passes given up after their rendering had begun (their rows were wasted).
    int PassesGivenUp() const { return passesGivenUp_.load(); }

  private:
    using Clock = std::chrono::steady_clock;
    struct Pass;
    struct Job;

    void Work();
    void Prepare(Job& job) const;
    void RenderJob(Job& job);
    void FinishRow(Job& job, Pass& pass, int picture, int y) const;
    void Publish(Job& job, std::size_t pass);
    // With mutex_ held: a job for the newest parameters becomes current.
    void StartNewest(Clock::time_point now);
    // With mutex_ held: whether the job in flight is to be finished before the newest
    // parameters.
    bool KeepInFlight(const Job& job, Clock::time_point now) const;
    double FullPassMs(const LiveParameters& parameters) const;
    bool CoarseFirst(const LiveParameters& parameters) const;
    double FirstPassMs(const LiveParameters& parameters) const;

    std::shared_ptr<const LiveSetupMaker> maker_;
    // The buffers of frames no longer shown and of passes given up, for the next frames: a
    // large frame's memory is then written again instead of being taken fresh from the system
    // (and zeroed by it) every frame.
    class BufferPool;
    std::shared_ptr<BufferPool> pool_;
    LiveTiming timing_;
    FrameCallback onFrame_;
    std::mutex mutex_;
    std::condition_variable wake_;
    // Guarded by mutex_:
    LiveParameters newest_;
    std::uint64_t newestSerial_ = 0;
    Clock::time_point newestSince_;
    std::shared_ptr<Job> current_;
    // The pace of full passes: the median of the latest few (0 before the first full frame), so
    // that one pass that the system held up does not turn the view to coarse previews.
    double msPerPixel_ = 0;
    std::array<double, 5> latestPaces_{};
    std::size_t pacesSeen_ = 0;
    Clock::time_point lastPublished_{};      // when the latest frame was handed over
    Clock::time_point refreshSlot_{};        // the display's refresh that it was meant for
    Clock::time_point lastFullPublished_{};  // when the latest full frame was handed over
    bool stopping_ = false;
    std::vector<std::thread> threads_;
    std::atomic<int> passesGivenUp_{0};
};

}  // namespace relcam
