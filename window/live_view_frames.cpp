#include "window/live_view_frames.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace relcam {

namespace {

// A change is to show its first frame within 50 ms. A full frame that would take more than half
// of that at the render threads' latest pace (the other half is the margin for a busy machine,
// the hand-off and the paint) gets a coarse frame first, at a quarter of the cost; so does one
// that would not be done before the next change, and every change that comes before the full
// frame of the one before it: a change abandons the frame in flight, and a drag faster than the
// full frames would show none of them.
constexpr double CoarseAboveMs = 25;

}  // namespace

void WriteLiveStatistics(const QString& line) {
    const char* path = std::getenv("RELCAM_LIVE_STATS");
    if (path == nullptr) {
        return;
    }
    if (std::FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", line.toUtf8().constData());
        std::fclose(f);
    }
}

LiveFrames::LiveFrames(std::shared_ptr<const LiveSetupMaker> maker, QObject* context,
                       std::function<void(bool full)> onShown)
    : maker_(std::move(maker)), onShown_(std::move(onShown)) {
    clock_.start();
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    renderer_ =
        std::make_unique<LiveRenderer>(cores, [this, context](std::shared_ptr<const LiveFrame> f) {
            QMetaObject::invokeMethod(
                context, [this, f] { Show(f); }, Qt::QueuedConnection);
        });
}

LiveFrames::~LiveFrames() {
    Stop();
}

void LiveFrames::Stop() {
    renderer_->Stop();
}

LivePanelRequest LiveFrames::PanelRequest(const LivePanel& panel, int width, int height,
                                          bool coarse) const {
    LivePanelRequest request;
    request.setup =
        std::make_shared<const PictureSetup>(maker_->Setup(panel.values, width, height));
    if (coarse) {
        request.coarseSetup = std::make_shared<const PictureSetup>(
            maker_->Setup(panel.values, CoarseSize(width), CoarseSize(height)));
    }
    request.overlay = panel.overlay;
    return request;
}

void LiveFrames::Request(LiveParameters parameters, bool change) {
    latest_ = std::move(parameters);
    if (change) {
        changeIntervalMs_ =
            lastChange_.isValid() ? static_cast<double>(lastChange_.nsecsElapsed()) / 1e6 : 1e9;
        lastChange_.start();
        ++stats_.changes;
        QElapsedTimer since;  // the set-ups of its frame are part of the wait
        since.start();
        waiting_.push_back(since);
    }
    // Changes faster than even the first picture of a frame would abandon every frame: once a
    // change has waited for more than the coarse frame's share of the wait, the frame in flight
    // is kept until its first picture, and the newest values go next.
    const bool overtaken =
        shownSerial_ < lastRequest_ && !pending_.empty() &&
        static_cast<double>(pending_.begin()->second.nsecsElapsed()) / 1e6 > CoarseAboveMs;
    if (overtaken) {
        requestDue_ = true;
        return;
    }
    Submit(change);
}

void LiveFrames::Submit(bool afterChange) {
    requestDue_ = false;
    const LiveParameters& p = latest_;
    const bool coarse = (afterChange && !Settled()) ||
                        CoarseFirst(p.width * p.height * static_cast<int>(p.panels.size()),
                                    afterChange ? changeIntervalMs_ : 1e9);
    LiveRequest request;
    request.width = p.width;
    request.height = p.height;
    request.palette = p.palette;
    for (const LivePanel& panel : p.panels) {
        request.panels.push_back(PanelRequest(panel, p.width, p.height, coarse));
    }
    const std::uint64_t serial = renderer_->Submit(std::move(request));
    lastRequest_ = serial;
    for (const QElapsedTimer& since : waiting_) {
        pending_.emplace(serial, since);
    }
    waiting_.clear();
}

// Whether a coarse frame should come before the full one of so many pixels, the changes coming
// at the given interval. The pace is that of the latest frame (its own rows, the threads'
// wake-up excluded), so it follows this machine and its present load; before the first frame
// there is none.
bool LiveFrames::CoarseFirst(double pixels, double changeIntervalMs) const {
    const double fullMs = msPerPixel_ * pixels;
    return fullMs > CoarseAboveMs || fullMs > changeIntervalMs;
}

void LiveFrames::Show(std::shared_ptr<const LiveFrame> frame) {
    if (frame->serial < shownSerial_ || (frame->serial == shownSerial_ && shownFull_)) {
        return;  // an older request, or a coarse frame after the full one
    }
    // The first frame of a change answers it and every older change; its latency ends when the
    // frame has been painted.
    const auto answered = pending_.upper_bound(frame->serial);
    for (auto it = pending_.begin(); it != answered; ++it) {
        painting_.push_back(it->second);
    }
    pending_.erase(pending_.begin(), answered);
    const int pixels = (frame->coarse ? CoarseSize(frame->width) * CoarseSize(frame->height)
                                      : frame->width * frame->height) *
                       static_cast<int>(frame->images.size());
    if (pixels > 0) {
        msPerPixel_ = frame->passMs / pixels;
    }
    shown_ = std::move(frame);
    shownSerial_ = shown_->serial;
    shownFull_ = !shown_->coarse;
    if (shown_->coarse) {
        ++stats_.coarseFramesShown;
    } else {
        ++stats_.framesShown;
        stats_.lastFrameMs = shown_->renderMs;
        fullFrameTimes_.push_back(clock_.elapsed());
    }
    onShown_(shownFull_);
    if (requestDue_ && shownSerial_ == lastRequest_) {
        Submit(true);
    }
}

void LiveFrames::Painted() {
    for (const QElapsedTimer& since : painting_) {
        const double ms = static_cast<double>(since.nsecsElapsed()) / 1e6;
        ++stats_.latencies;
        stats_.latencySumMs += ms;
        stats_.latencyMaxMs = std::max(stats_.latencyMaxMs, ms);
        dragLatencyMaxMs_ = std::max(dragLatencyMaxMs_, ms);
    }
    painting_.clear();
}

void LiveFrames::CountFramesPerSecond() {
    const qint64 now = clock_.elapsed();
    while (!fullFrameTimes_.empty() && now - fullFrameTimes_.front() > 1000) {
        fullFrameTimes_.pop_front();
    }
    stats_.framesPerSecond = static_cast<double>(fullFrameTimes_.size());
}

void LiveFrames::DragStarted() {
    dragStart_ = stats_;
    dragLatencyMaxMs_ = 0;
    dragClock_.start();
}

void LiveFrames::DragEnded() {
    const LiveStatistics& s = stats_;
    const double seconds = dragClock_.elapsed() / 1000.0;
    const auto perSecond = [seconds](double n) { return seconds > 0 ? n / seconds : 0.0; };
    const int frames = s.framesShown - dragStart_.framesShown;
    const int changes = s.changes - dragStart_.changes;
    const int latencies = s.latencies - dragStart_.latencies;
    WriteLiveStatistics(
        QStringLiteral("drag seconds %1 full_frames %2 fps %3 coarse_frames %4 changes %5 "
                       "changes_per_s %6 latency_mean_ms %7 latency_max_ms %8")
            .arg(seconds, 0, 'f', 2)
            .arg(frames)
            .arg(perSecond(frames), 0, 'f', 1)
            .arg(s.coarseFramesShown - dragStart_.coarseFramesShown)
            .arg(changes)
            .arg(perSecond(changes), 0, 'f', 1)
            .arg(latencies > 0 ? (s.latencySumMs - dragStart_.latencySumMs) / latencies : 0.0, 0,
                 'f', 1)
            .arg(dragLatencyMaxMs_, 0, 'f', 1));
}

void LiveFrames::WriteClosedLine() const {
    const LiveStatistics& s = stats_;
    WriteLiveStatistics(QStringLiteral("closed seconds %1 full_frames %2 coarse_frames %3 "
                                       "last_frame_ms %4 changes %5 latency_mean_ms %6 "
                                       "latency_max_ms %7")
                            .arg(clock_.elapsed() / 1000.0, 0, 'f', 2)
                            .arg(s.framesShown)
                            .arg(s.coarseFramesShown)
                            .arg(s.lastFrameMs, 0, 'f', 2)
                            .arg(s.changes)
                            .arg(s.latencies ? s.latencySumMs / s.latencies : 0.0, 0, 'f', 2)
                            .arg(s.latencyMaxMs, 0, 'f', 2));
}

}  // namespace relcam
