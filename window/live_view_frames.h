// The live view's frames on the GUI thread: hands the view's parameters to the render threads
// (which decide when and how to render them, live_view_renderer.h), keeps the newest frame shown,
// and counts the figures: latency from a change to the frame painted, full frames a second, and
// the statistics lines scripts read (RELCAM_LIVE_STATS names their file).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "window/live_view_renderer.h"
#include "live/values.h"

namespace relcam {

// Frame figures of a live view, for its read-outs and for measurements.
struct LiveStatistics {
    int framesShown = 0;         // full frames
    int coarseFramesShown = 0;   // coarse frames
    double lastFrameMs = 0;      // the last full frame, from its request
    double framesPerSecond = 0;  // full frames during the last second
    double fullPassMsSum = 0;    // the full frames' own rendering times (LiveFrame::passMs)
    int changes = 0;             // frames asked for by a change of the controls
    // From a change of the controls until a frame of it, or of a later change, has been painted
    // (coarse or full).
    int latencies = 0;
    double latencySumMs = 0, latencyMaxMs = 0;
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

    // The parameters of the newest frame. A change of the controls counts for the latencies;
    // the view's opening and resizing are no changes.
    void Request(LiveParameters parameters, bool change);
    // The frame on screen has been painted.
    void Painted();
    // Ends the render threads; no frame comes afterwards.
    void Stop();

    std::shared_ptr<const LiveFrame> Shown() const { return shown_; }
    bool ShownFull() const { return shownFull_; }
    // Whether the full frame of the newest parameters is on screen.
    bool Settled() const { return shown_ && shownSerial_ == lastRequest_ && shownFull_; }
    // Counts the full frames of the last second.
    void CountFramesPerSecond();
    const LiveStatistics& Statistics() const { return stats_; }
    qint64 ElapsedMs() const { return clock_.elapsed(); }

    // A drag (of the speed slider, or of the look in the picture): its figures go out as one
    // line, headed by the drag's name, when it ends. So do those of every burst of changes (one
    // after the other, with less than BurstGapMs between them) when it has ended.
    void DragStarted();
    void DragEnded(const char* name = "drag");
    // The figures of the whole life of the view, as one line.
    void WriteClosedLine() const;

  private:
    void Show(std::shared_ptr<const LiveFrame> frame);

    std::function<void(bool)> onShown_;
    int width_ = 0, height_ = 0;  // of the newest parameters' pictures
    std::unique_ptr<LiveRenderer> renderer_;
    std::shared_ptr<const LiveFrame> shown_;
    std::uint64_t shownSerial_ = 0, lastRequest_ = 0;
    bool shownFull_ = false;
    // Changes without a frame shown yet, by the serial of their parameters.
    std::multimap<std::uint64_t, QElapsedTimer> pending_;
    std::vector<QElapsedTimer> painting_;  // changes whose frame is shown but not yet painted
    std::deque<qint64> fullFrameTimes_;    // ms on clock_, the last second's
    QElapsedTimer clock_;
    LiveStatistics stats_;
    // The figures since a moment: the statistics then, the time since and the worst latency.
    struct Span {
        LiveStatistics start;
        QElapsedTimer clock;
        double latencyMaxMs = 0;
        void Start(const LiveStatistics& now);
        // The span's figures as a line: "NAME seconds ... latency_max_ms ...".
        QString Line(const char* name, const LiveStatistics& now, double seconds, int width,
                     int height) const;
    };
    Span drag_, burst_;
    QTimer burstEnd_;
    qint64 burstLastChangeMs_ = 0;  // on burst_.clock
};

}  // namespace relcam
