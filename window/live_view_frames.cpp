/*
 * Carries the view's parameters to a LiveRenderer and brings its frames back to the GUI thread,
 * where the newest is kept and onShown is told. Request stamps each control change with a timer,
 * kept in pending_ under its parameters' serial. Show moves every change it answers to painting_,
 * and Painted closes their latencies. Each change also restarts a BurstGapMs timer whose firing
 * writes the burst's line, while drags write theirs through DragStarted and DragEnded; all lines
 * go to the file RELCAM_LIVE_STATS names.
 */
#include "window/live_view_frames.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace relcam {

namespace {

// Changes further apart than this belong to different bursts.
constexpr int BurstGapMs = 300;

}  // namespace

// The file is opened, appended to and closed for every line, so nothing stays open between lines;
// a file that cannot be opened drops the line.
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
    : onShown_(std::move(onShown)) {
    clock_.start();
    burstEnd_.setSingleShot(true);
    // The timer fires once no change has come for BurstGapMs, and the burst's seconds end at its
    // last change. Changes at 0, 100 and 250 ms give a line of 0.25 seconds, written at 550 ms.
    burstEnd_.callOnTimeout([this] {
        WriteLiveStatistics(
            burst_.Line("burst", stats_, burstLastChangeMs_ / 1000.0, width_, height_));
    });
    // The display's pace: the refresh rate of the screen.
    LiveTiming timing;
    // No primary screen, or a rate under 20 Hz, keeps LiveTiming's own refreshMs; 60 Hz gives 1000
    // / 60, about 16.7 ms.
    if (const QScreen* screen = QGuiApplication::primaryScreen();
        screen != nullptr && screen->refreshRate() >= 20) {
        timing.refreshMs = 1000 / screen->refreshRate();
    }
    // hardware_concurrency may report 0 when it cannot tell, so at least one core is passed.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    renderer_ = std::make_unique<LiveRenderer>(
        std::move(maker), cores, timing, [this, context](std::shared_ptr<const LiveFrame> f) {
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

void LiveFrames::Request(LiveParameters parameters, bool change) {
    QElapsedTimer since;  // making the set-ups of its frame is part of the wait
    since.start();
    width_ = parameters.width;
    height_ = parameters.height;
    lastRequest_ = renderer_->Render(std::move(parameters));
    if (change) {
        // The timer is idle only when the last change came more than BurstGapMs ago, so this
        // change opens a new burst from the present statistics. Each change then restarts the
        // timer.
        if (!burstEnd_.isActive()) {
            burst_.Start(stats_);
        }
        ++stats_.changes;
        burstLastChangeMs_ = burst_.clock.elapsed();
        burstEnd_.start(BurstGapMs);
        pending_.emplace(lastRequest_, since);
    }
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
    shown_ = std::move(frame);
    shownSerial_ = shown_->serial;
    // Once a full frame of this serial is shown, the test above turns away its later coarse
    // frames.
    shownFull_ = !shown_->coarse;
    if (shown_->coarse) {
        ++stats_.coarseFramesShown;
    } else {
        ++stats_.framesShown;
        stats_.lastFrameMs = shown_->renderMs;
        stats_.fullPassMsSum += shown_->passMs;
        fullFrameTimes_.push_back(clock_.elapsed());
    }
    onShown_(shownFull_);
}

void LiveFrames::Painted() {
    for (const QElapsedTimer& since : painting_) {
        const double ms = static_cast<double>(since.nsecsElapsed()) / 1e6;
        ++stats_.latencies;
        stats_.latencySumMs += ms;
        stats_.latencyMaxMs = std::max(stats_.latencyMaxMs, ms);
        drag_.latencyMaxMs = std::max(drag_.latencyMaxMs, ms);
        burst_.latencyMaxMs = std::max(burst_.latencyMaxMs, ms);
    }
    painting_.clear();
}

void LiveFrames::CountFramesPerSecond() {
    const qint64 now = clock_.elapsed();
    // Times more than 1000 ms old drop off the front, so the count left is the full frames of the
    // last second. Frames at 100, 700 and 1150 ms leave 2 at 1200 ms.
    while (!fullFrameTimes_.empty() && now - fullFrameTimes_.front() > 1000) {
        fullFrameTimes_.pop_front();
    }
    stats_.framesPerSecond = static_cast<double>(fullFrameTimes_.size());
}

void LiveFrames::Span::Start(const LiveStatistics& now) {
    start = now;
    latencyMaxMs = 0;
    clock.start();
}

QString LiveFrames::Span::Line(const char* name, const LiveStatistics& now, double seconds,
                               int width, int height) const {
    // With zero seconds the rates are 0 rather than a division by zero.
    const auto perSecond = [seconds](double n) { return seconds > 0 ? n / seconds : 0.0; };
    const int frames = now.framesShown - start.framesShown;
    const int changes = now.changes - start.changes;
    const int latencies = now.latencies - start.latencies;
    QString line =
        QStringLiteral("%1 seconds %2 ").arg(QLatin1String(name)).arg(seconds, 0, 'f', 2);
    // DragEnded passes width 0, so drag lines carry no size, while burst lines do.
    if (width > 0) {
        line += QStringLiteral("size %1x%2 ").arg(width).arg(height);
    }
    return line +
           QStringLiteral(
               "full_frames %1 fps %2 coarse_frames %3 changes %4 "
               "changes_per_s %5 latency_mean_ms %6 latency_max_ms %7 pass_mean_ms %8")
               .arg(frames)
               .arg(perSecond(frames), 0, 'f', 1)
               .arg(now.coarseFramesShown - start.coarseFramesShown)
               .arg(changes)
               .arg(perSecond(changes), 0, 'f', 1)
               .arg(latencies > 0 ? (now.latencySumMs - start.latencySumMs) / latencies : 0.0, 0,
                    'f', 1)
               .arg(latencyMaxMs, 0, 'f', 1)
               .arg(frames > 0 ? (now.fullPassMsSum - start.fullPassMsSum) / frames : 0.0, 0, 'f',
                    1);
}

void LiveFrames::DragStarted() {
    drag_.Start(stats_);
}

void LiveFrames::DragEnded(const char* name) {
    WriteLiveStatistics(drag_.Line(name, stats_, drag_.clock.elapsed() / 1000.0, 0, 0));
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
