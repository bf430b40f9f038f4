#include "window/live_view_renderer.h"

#include <algorithm>
#include <atomic>

#include "experiment/renderer.h"
#include "experiment/row_choices.h"
#include "live/spectrum.h"

namespace relcam {

namespace {

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

class LiveRenderer::BufferPool {
  public:
    using Bytes = std::vector<std::uint8_t>;

    // A buffer of exactly `size` bytes; what it holds is to be overwritten.
    Bytes TakeBytes(std::size_t size) {
        {
            std::lock_guard lock(mutex_);
            for (auto it = bytes_.begin(); it != bytes_.end(); ++it) {
                if (it->size() == size) {
                    Bytes b = std::move(*it);
                    bytes_.erase(it);
                    return b;
                }
            }
        }
        return Bytes(size);
    }
    // An RGB32 image of the size that nobody else shares.
    QImage TakeImage(int width, int height) {
        {
            std::lock_guard lock(mutex_);
            for (auto it = images_.begin(); it != images_.end(); ++it) {
                if (it->width() == width && it->height() == height) {
                    QImage image = std::move(*it);
                    images_.erase(it);
                    return image;
                }
            }
        }
        return QImage(width, height, QImage::Format_RGB32);
    }
    void Give(std::vector<Bytes>& bytes, std::vector<QImage>& images) {
        std::lock_guard lock(mutex_);
        for (Bytes& b : bytes) {
            if (!b.empty()) {
                bytes_.push_back(std::move(b));
            }
        }
        for (QImage& image : images) {
            // An image that someone still holds (a snapshot, the clipboard) stays theirs.
            if (!image.isNull() && image.isDetached()) {
                images_.push_back(std::move(image));
            }
        }
        // Enough for the frame shown, the one in flight and its coarse pass, two pictures each;
        // the oldest go first.
        constexpr std::size_t Kept = 8;
        while (bytes_.size() > 2 * Kept) {
            bytes_.erase(bytes_.begin());
        }
        while (images_.size() > Kept) {
            images_.erase(images_.begin());
        }
    }
    // Gives the buffers back when the pool still exists.
    static void GiveBack(const std::weak_ptr<BufferPool>& pool, std::vector<Bytes>& bytes,
                         std::vector<QImage>& images) {
        if (const auto p = pool.lock()) {
            p->Give(bytes, images);
        }
    }

  private:
    std::mutex mutex_;
    std::vector<Bytes> bytes_;
    std::vector<QImage> images_;
};

// The rows of one pass over all pictures of a frame, and what they become: the frame's indices
// (for a coarse pass every pixel scaled up to a square of four) and its colour images.
struct LiveRenderer::Pass {
    std::weak_ptr<BufferPool> pool;  // where its buffers go when it is given up
    ~Pass() {
        BufferPool::GiveBack(pool, pixels, images);
        std::vector<QImage> none;
        BufferPool::GiveBack(pool, scaled, none);
    }
    bool coarse = false;
    int width = 0, height = 0;  // of each picture in this pass
    std::vector<PictureSetup> setups;
    std::vector<std::vector<std::uint8_t>> pixels;  // as rendered
    std::vector<std::vector<std::uint8_t>> scaled;  // coarse: the frame's size
    std::vector<QImage> images;                     // the frame's size
    std::vector<std::uint8_t*> imageBits;           // taken once, so that threads write rows
    int totalRows = 0;
    std::atomic<int> nextBand{0}, rowsDone{0};
    Clock::time_point start;  // when its first band was taken; written before that band ends
};

struct LiveRenderer::Job {
    std::uint64_t serial = 0;
    LiveParameters parameters;
    Clock::time_point since;  // when the parameters came
    bool coarseFirst = false;
    double firstPassMs = 0;       // the estimate when the job was made
    Clock::time_point notBefore;  // when its rendering is to begin
    std::atomic<bool> cancel{false};
    // Guarded by the renderer's mutex; passes are written by the preparing thread before
    // prepared is set and only read afterwards.
    bool preparing = false, prepared = false, finished = false;
    std::size_t published = 0;  // passes handed over
    std::vector<std::unique_ptr<Pass>> passes;
};

LiveRenderer::LiveRenderer(std::shared_ptr<const LiveSetupMaker> maker, int threads,
                           LiveTiming timing, FrameCallback onFrame)
    : maker_(std::move(maker)),
      pool_(std::make_shared<BufferPool>()),
      timing_(timing),
      onFrame_(std::move(onFrame)) {
    threads = std::max(1, threads);
    for (int i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { Work(); });
    }
}

LiveRenderer::~LiveRenderer() {
    Stop();
}

double LiveRenderer::FullPassMs(const LiveParameters& p) const {
    return msPerPixel_ * p.width * p.height * static_cast<double>(p.panels.size());
}

// A frame that would take longer than previewAboveMs shows a coarse pass first, at a quarter of
// the cost.
bool LiveRenderer::CoarseFirst(const LiveParameters& p) const {
    return msPerPixel_ > 0 && FullPassMs(p) > timing_.previewAboveMs;
}
double LiveRenderer::FirstPassMs(const LiveParameters& p) const {
    const double full = FullPassMs(p);
    return CoarseFirst(p) ? full / 4 : full;
}

std::uint64_t LiveRenderer::Render(LiveParameters parameters) {
    std::lock_guard lock(mutex_);
    const Clock::time_point now = Clock::now();
    newest_ = std::move(parameters);
    newestSince_ = now;
    ++newestSerial_;
    if (!current_ || current_->finished || current_->cancel.load() ||
        !KeepInFlight(*current_, now)) {
        StartNewest(now);
    }
    return newestSerial_;
}

// A frame in flight without a coarse preview (its whole picture fits the frame budget, or takes
// less than previewAboveMs) is finished once begun, and the next frame takes the newest
// parameters: abandoning it would throw away the rows done and start the same work again, so that
// under changes faster than the frames fewer whole frames would come and each would lag the hand
// further. A slower frame (shown coarse first) is finished when
// it would end within one display refresh; otherwise it gives way to the newest parameters,
// unless their first picture would come no sooner than it and later than the budget allows
// after the frame shown last (changes faster than the frames would else abandon every frame).
// Before the first frame there is no pace to go by, and nothing is abandoned; a job that has not
// begun gives way at once.
bool LiveRenderer::KeepInFlight(const Job& job, Clock::time_point now) const {
    if (!job.preparing) {
        return false;
    }
    // However fast the changes come, a whole frame at least every two budgets: the job under
    // way goes on to its full pass then. Without it, a full pass slower than the budget would
    // give way to the next coarse preview again and again, and the pace of full passes would
    // never be learnt anew (a cold first frame would keep the view in previews).
    if (Milliseconds(now - lastFullPublished_) > 2 * timing_.frameBudgetMs || !job.coarseFirst) {
        return true;
    }
    double remaining = job.firstPassMs;
    if (job.prepared && job.published < job.passes.size()) {
        const Pass& p = *job.passes[job.published];
        const double passMs =
            msPerPixel_ * p.width * p.height * static_cast<double>(p.setups.size());
        remaining = passMs * (1 - static_cast<double>(p.rowsDone.load()) / p.totalRows);
    }
    if (remaining <= timing_.refreshMs) {
        return true;
    }
    const double next = FirstPassMs(newest_);
    return remaining <= next && Milliseconds(now - lastPublished_) + next > timing_.frameBudgetMs;
}

void LiveRenderer::StartNewest(Clock::time_point now) {
    auto job = std::make_shared<Job>();
    job->serial = newestSerial_;
    job->parameters = newest_;
    job->since = newestSince_;
    job->coarseFirst = CoarseFirst(newest_);
    job->firstPassMs = FirstPassMs(newest_);
    // At the display's pace: the frame is to be ready for the refresh after the one before, not
    // sooner; rendering faster than the display shows would only take time from the window.
    job->notBefore =
        refreshSlot_ +
        std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double, std::milli>(timing_.refreshMs - job->firstPassMs));
    if (job->notBefore < now) {
        job->notBefore = now;
    }
    if (current_) {
        if (current_->preparing && !current_->finished && !current_->cancel.load()) {
            ++passesGivenUp_;
        }
        current_->cancel.store(true);
    }
    current_ = std::move(job);
    wake_.notify_all();
}

void LiveRenderer::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        if (current_) {
            current_->cancel.store(true);
        }
        wake_.notify_all();
    }
    for (std::thread& t : threads_) {
        if (t.joinable()) {
            t.join();
        }
    }
    threads_.clear();
}

void LiveRenderer::Work() {
    std::uint64_t done = 0;  // the serial of the last job this thread has worked through
    for (;;) {
        std::shared_ptr<Job> job;
        bool prepare = false;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] {
                return stopping_ || (current_ && current_->serial != done && !current_->finished);
            });
            if (stopping_) {
                return;
            }
            job = current_;
            if (!job->preparing && Clock::now() < job->notBefore) {
                wake_.wait_until(lock, job->notBefore,
                                 [&] { return stopping_ || current_ != job; });
                continue;  // (newer parameters may have taken its place meanwhile)
            }
            if (!job->prepared && !job->preparing) {
                job->preparing = prepare = true;
            } else if (!job->prepared) {
                wake_.wait(lock, [&] { return stopping_ || job->prepared || current_ != job; });
                if (stopping_) {
                    return;
                }
                if (!job->prepared) {
                    continue;  // replaced while it was being prepared
                }
            }
        }
        if (prepare) {
            Prepare(*job);
            std::lock_guard lock(mutex_);
            job->prepared = true;
            wake_.notify_all();
        }
        RenderJob(*job);
        done = job->serial;
    }
}

// The set-ups and buffers of the job's passes (on one render thread, while the others wait).
void LiveRenderer::Prepare(Job& job) const {
    const LiveParameters& r = job.parameters;
    for (int pass = job.coarseFirst ? 0 : 1; pass < 2; ++pass) {
        auto p = std::make_unique<Pass>();
        p->pool = pool_;
        p->coarse = pass == 0;
        p->width = p->coarse ? CoarseSize(r.width) : r.width;
        p->height = p->coarse ? CoarseSize(r.height) : r.height;
        for (const LivePanel& panel : r.panels) {
            if (job.cancel.load()) {
                return;
            }
            p->setups.push_back(maker_->Setup(panel.values, p->width, p->height));
            p->pixels.push_back(pool_->TakeBytes(static_cast<std::size_t>(p->width) * p->height));
            if (p->coarse) {
                p->scaled.push_back(pool_->TakeBytes(static_cast<std::size_t>(r.width) * r.height));
            }
            p->images.push_back(pool_->TakeImage(r.width, r.height));
            p->imageBits.push_back(p->images.back().bits());
        }
        p->totalRows = p->height * static_cast<int>(r.panels.size());
        job.passes.push_back(std::move(p));
    }
}

// Rows are handed out in bands of a few (the kernel bounds the runs of a band's rows together),
// so the threads stay busy to the last band; the passes follow each other without waiting for
// the slowest thread.
void LiveRenderer::RenderJob(Job& job) {
    constexpr int Band = LiveBandRows;
    for (std::size_t pass = 0; pass < job.passes.size(); ++pass) {
        Pass& p = *job.passes[pass];
        const int bands = (p.height + Band - 1) / Band;  // of each picture
        const int totalBands = bands * static_cast<int>(p.setups.size());
        while (!job.cancel.load()) {
            const int band = p.nextBand.fetch_add(1);
            if (band >= totalBands) {
                break;
            }
            if (band == 0) {
                p.start = Clock::now();
            }
            const int picture = band / bands, first = band % bands * Band;
            const int last = std::min(first + Band, p.height) - 1;
            RenderRows(p.setups[static_cast<std::size_t>(picture)], first, last,
                       PixelSink{p.pixels[static_cast<std::size_t>(picture)].data(), p.width},
                       &job.cancel);
            if (job.cancel.load()) {
                break;
            }
            for (int y = first; y <= last; ++y) {
                FinishRow(job, p, picture, y);
            }
            const int rows = last - first + 1;
            if (p.rowsDone.fetch_add(rows) + rows == p.totalRows) {
                Publish(job, pass);
            }
        }
    }
}

// A rendered row becomes the frame's: scaled up (coarse), the overlay put over it, its colours
// written into the image.
void LiveRenderer::FinishRow(Job& job, Pass& p, int picture, int y) const {
    const LiveParameters& r = job.parameters;
    const auto i = static_cast<std::size_t>(picture);
    const std::uint8_t* source = p.pixels[i].data() + static_cast<std::size_t>(y) * p.width;
    const int firstRow = p.coarse ? 2 * y : y;
    const int lastRow = p.coarse ? std::min(2 * y + 1, r.height - 1) : y;
    const auto bytesPerLine = static_cast<std::size_t>(p.images[i].bytesPerLine());
    // Kept in locals: the stores below are of whole numbers, which the compiler would otherwise
    // have to assume may change the width (an int) and reload it for every pixel.
    const int width = r.width;
    const QRgb* const colours = r.palette->rgb.data();
    for (int ry = firstRow; ry <= lastRow; ++ry) {
        std::uint8_t* row = p.pixels[i].data() + static_cast<std::size_t>(y) * p.width;
        if (p.coarse) {
            // Every pixel of the coarse pass stands for a square of four.
            row = p.scaled[i].data() + static_cast<std::size_t>(ry) * width;
            for (int x = 0; x < width; ++x) {
                row[x] = source[x / 2];
            }
        }
        if (HatchesInvisibleLight(r.panels[i].values)) {
            HatchInvisibleLight(row, width, ry, ry);
        }
        ApplyOverlayToRow(row, width, ry, r.panels[i].overlay);
        auto* line =
            reinterpret_cast<QRgb*>(p.imageBits[i] + static_cast<std::size_t>(ry) * bytesPerLine);
        for (int x = 0; x < width; ++x) {
            line[x] = colours[row[x]];
        }
    }
}

void LiveRenderer::Publish(Job& job, std::size_t pass) {
    Pass& p = *job.passes[pass];
    const LiveParameters& r = job.parameters;
    // The frame's buffers go back to the pool when the last holder lets it go.
    std::shared_ptr<LiveFrame> frame(new LiveFrame, [pool = std::weak_ptr(pool_)](LiveFrame* f) {
        BufferPool::GiveBack(pool, f->indices, f->images);
        delete f;
    });
    frame->serial = job.serial;
    frame->coarse = p.coarse;
    frame->width = r.width;
    frame->height = r.height;
    frame->palette = r.palette;
    frame->indices = std::move(p.coarse ? p.scaled : p.pixels);
    frame->images = std::move(p.images);
    const Clock::time_point now = Clock::now();
    frame->renderMs = Milliseconds(now - job.since);
    frame->passMs = Milliseconds(now - p.start);
    const double pixels = static_cast<double>(p.width) * p.height * p.setups.size();
    onFrame_(std::move(frame));

    std::lock_guard lock(mutex_);
    // The pace of full passes only: a coarse pass also writes every pixel of the frame's size
    // and so costs more per pixel rendered; taken as the full passes' pace it would make full
    // frames look too slow for the budget, and coarse previews would keep taking their place.
    if (pixels > 0 && !p.coarse) {
        latestPaces_[pacesSeen_++ % latestPaces_.size()] = Milliseconds(now - p.start) / pixels;
        auto paces = latestPaces_;
        const auto count = static_cast<std::ptrdiff_t>(std::min(pacesSeen_, paces.size()));
        std::nth_element(paces.begin(), paces.begin() + count / 2, paces.begin() + count);
        msPerPixel_ = paces[static_cast<std::size_t>(count / 2)];
    }
    // The frames keep to the display's grid of refreshes: a frame that comes a little late (less
    // than a refresh) still stands for the refresh that it was meant for, and the next one aims
    // at the refresh after that, so that small delays do not add up from frame to frame and cost
    // refreshes. After a longer gap the grid starts anew from this frame.
    const auto refresh = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(timing_.refreshMs));
    refreshSlot_ = now <= refreshSlot_ + 2 * refresh ? refreshSlot_ + refresh : now;
    lastPublished_ = now;
    if (!p.coarse) {
        lastFullPublished_ = now;
    }
    job.published = pass + 1;
    job.finished = job.published == job.passes.size();
    // Newer parameters go next once this frame is whole; after its coarse pass they may take
    // the place of its full pass.
    if (current_.get() == &job && newestSerial_ > job.serial &&
        (job.finished || !KeepInFlight(job, now))) {
        StartNewest(now);
    }
}

}  // namespace relcam
