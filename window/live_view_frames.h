// The live view's frames: asks the render threads for a frame whenever the view's parameters
// change (a coarse pass first when a full frame would be slow, the frame in flight abandoned
// unless the changes come faster than its first picture), keeps the newest frame shown, and
// counts the figures: latency from a change to the frame painted, full frames a second, and the
// statistics lines scripts read (RELCAM_LIVE_STATS names their file).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "window/live_view_overlay.h"
#include "window/live_view_palette.h"
#include "window/live_view_renderer.h"
#include "window/live_view_values.h"

namespace relcam {

// Frame figures of a live view, for its read-outs and for measurements.
struct LiveStatistics {
    int framesShown = 0;         // full frames
    int coarseFramesShown = 0;   // coarse frames
    double lastFrameMs = 0;      // the last full frame, from its request
    double framesPerSecond = 0;  // full frames during the last second
    int changes = 0;             // frames asked for by a change of the controls
    // From a change of the controls until a frame of it, or of a later change, has been painted
    // (coarse or full).
    int latencies = 0;
    double latencySumMs = 0, latencyMaxMs = 0;
};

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

// Appends a line to the file RELCAM_LIVE_STATS names (nothing when it is not set).
void WriteLiveStatistics(const QString& line);

class LiveFrames {
  public:
    // Frames are handed to `context`'s thread (the GUI thread), where onShown(full) follows each
    // frame that is shown.
    LiveFrames(std::shared_ptr<const LiveSetupMaker> maker, QObject* context,
               std::function<void(bool full)> onShown);
    ~LiveFrames();

    // The parameters of the next frame. A change of the controls counts for the latencies; the
    // view's opening and resizing are no changes.
    void Request(LiveParameters parameters, bool change);
    // The frame on screen has been painted.
    void Painted();
    // Ends the render threads; no frame comes afterwards.
    void Stop();

    std::shared_ptr<const LiveFrame> Shown() const { return shown_; }
    bool ShownFull() const { return shownFull_; }
    bool Settled() const {
        return shown_ && shownSerial_ == lastRequest_ && shownFull_ && !requestDue_;
    }
    // Counts the full frames of the last second.
    void CountFramesPerSecond();
    const LiveStatistics& Statistics() const { return stats_; }
    qint64 ElapsedMs() const { return clock_.elapsed(); }

    // A drag of the speed slider: its figures go out as one line when it ends.
    void DragStarted();
    void DragEnded();
    // The figures of the whole life of the view, as one line.
    void WriteClosedLine() const;

  private:
    void Submit(bool afterChange);
    bool CoarseFirst(double pixels, double changeIntervalMs) const;
    LivePanelRequest PanelRequest(const LivePanel& panel, int width, int height, bool coarse) const;
    void Show(std::shared_ptr<const LiveFrame> frame);

    std::shared_ptr<const LiveSetupMaker> maker_;
    std::function<void(bool)> onShown_;
    LiveParameters latest_;
    std::unique_ptr<LiveRenderer> renderer_;
    std::shared_ptr<const LiveFrame> shown_;
    std::uint64_t shownSerial_ = 0, lastRequest_ = 0;
    bool shownFull_ = false;
    // Changes without a frame shown yet: by the request that answers them, and those waiting
    // for a request while the frame in flight is kept.
    std::multimap<std::uint64_t, QElapsedTimer> pending_;
    std::vector<QElapsedTimer> waiting_;
    bool requestDue_ = false;
    std::vector<QElapsedTimer> painting_;  // changes whose frame is shown but not yet painted
    double msPerPixel_ = 0;  // the render threads' latest pace (0 before the first frame)
    std::deque<qint64> fullFrameTimes_;  // ms on clock_, the last second's
    QElapsedTimer clock_;
    LiveStatistics stats_, dragStart_;
    QElapsedTimer dragClock_;
    double dragLatencyMaxMs_ = 0;
    QElapsedTimer lastChange_;
    double changeIntervalMs_ = 1e9;  // between the latest two changes
};

}  // namespace relcam
