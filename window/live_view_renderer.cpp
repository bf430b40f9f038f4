#include "window/live_view_renderer.h"

#include <algorithm>
#include <chrono>

#include "experiment/renderer.h"

namespace relcam {

namespace {

using Clock = std::chrono::steady_clock;

// The rows of one pass over all pictures of a request.
struct Pass {
    bool coarse = false;
    int width = 0, height = 0;  // of each picture in this pass
    std::vector<std::shared_ptr<const PictureSetup>> setups;
    std::vector<std::vector<std::uint8_t>> pixels;
    int totalRows = 0;
    std::atomic<int> nextRow{0}, rowsDone{0};
    Clock::time_point start;  // when its first row was taken; written before any other row
};

}  // namespace

struct LiveRenderer::Job {
    std::uint64_t serial = 0;
    LiveRequest request;
    std::atomic<bool> cancel{false};
    std::vector<std::unique_ptr<Pass>> passes;
    Clock::time_point start;
};

LiveRenderer::LiveRenderer(int threads, FrameCallback onFrame) : onFrame_(std::move(onFrame)) {
    threads = std::max(1, threads);
    for (int i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { Work(); });
    }
}

LiveRenderer::~LiveRenderer() {
    Stop();
}

std::uint64_t LiveRenderer::Submit(LiveRequest request) {
    auto job = std::make_shared<Job>();
    job->start = Clock::now();
    job->request = std::move(request);
    const LiveRequest& r = job->request;
    const bool coarse = !r.panels.empty() && std::all_of(r.panels.begin(), r.panels.end(),
                                                         [](const LivePanelRequest& p) {
                                                             return p.coarseSetup != nullptr;
                                                         });
    for (int pass = coarse ? 0 : 1; pass < 2; ++pass) {
        auto p = std::make_unique<Pass>();
        p->coarse = pass == 0;
        p->width = p->coarse ? CoarseSize(r.width) : r.width;
        p->height = p->coarse ? CoarseSize(r.height) : r.height;
        for (const LivePanelRequest& panel : r.panels) {
            p->setups.push_back(p->coarse ? panel.coarseSetup : panel.setup);
            p->pixels.emplace_back(static_cast<std::size_t>(p->width) * p->height, 0);
        }
        p->totalRows = p->height * static_cast<int>(r.panels.size());
        job->passes.push_back(std::move(p));
    }
    std::lock_guard lock(mutex_);
    job->serial = nextSerial_++;
    if (current_) {
        current_->cancel.store(true);
    }
    current_ = job;
    wake_.notify_all();
    return job->serial;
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
    std::uint64_t finished = 0;  // the serial of the last job this thread has worked through
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock,
                       [&] { return stopping_ || (current_ && current_->serial != finished); });
            if (stopping_) {
                return;
            }
            job = current_;
        }
        // Rows are handed out one at a time, so the threads stay busy to the last row; the
        // passes follow each other without waiting for the slowest thread.
        for (std::size_t pass = 0; pass < job->passes.size(); ++pass) {
            Pass& p = *job->passes[pass];
            while (!job->cancel.load()) {
                const int row = p.nextRow.fetch_add(1);
                if (row >= p.totalRows) {
                    break;
                }
                if (row == 0) {
                    p.start = Clock::now();
                }
                const int picture = row / p.height, y = row % p.height;
                RenderRows(*p.setups[picture], y, y, PixelSink{p.pixels[picture].data(), p.width},
                           &job->cancel);
                if (job->cancel.load()) {
                    break;
                }
                if (p.rowsDone.fetch_add(1) + 1 == p.totalRows) {
                    Publish(*job, static_cast<int>(pass));
                }
            }
        }
        finished = job->serial;
    }
}

void LiveRenderer::Publish(const Job& job, int pass) {
    const Pass& p = *job.passes[static_cast<std::size_t>(pass)];
    const LiveRequest& r = job.request;
    auto frame = std::make_shared<LiveFrame>();
    frame->serial = job.serial;
    frame->coarse = p.coarse;
    frame->width = r.width;
    frame->height = r.height;
    frame->palette = r.palette;
    for (std::size_t i = 0; i < r.panels.size(); ++i) {
        std::vector<std::uint8_t> pixels;
        if (p.coarse) {
            // Every pixel of the coarse pass stands for a square of four.
            pixels.resize(static_cast<std::size_t>(r.width) * r.height);
            for (int y = 0; y < r.height; ++y) {
                const std::uint8_t* source = p.pixels[i].data() + (y / 2) * p.width;
                std::uint8_t* target = pixels.data() + static_cast<std::size_t>(y) * r.width;
                for (int x = 0; x < r.width; ++x) {
                    target[x] = source[x / 2];
                }
            }
        } else {
            pixels = p.pixels[i];
        }
        ApplyOverlay(pixels, r.width, r.height, r.panels[i].overlay);
        frame->images.push_back(ColourImage(pixels.data(), r.width, r.height, *r.palette));
        frame->indices.push_back(std::move(pixels));
    }
    const Clock::time_point now = Clock::now();
    frame->renderMs = std::chrono::duration<double, std::milli>(now - job.start).count();
    frame->passMs = std::chrono::duration<double, std::milli>(now - p.start).count();
    onFrame_(std::move(frame));
}

}  // namespace relcam
