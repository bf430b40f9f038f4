#include "experiment/row_workers.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace relcam {

namespace {

class RowWorkers {
  public:
    ~RowWorkers() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }

    void Run(int helpers, RowJob work) {
        const std::lock_guard onePicture(picture_);
        {
            const std::lock_guard lock(mutex_);
            while (static_cast<int>(threads_.size()) < helpers) {
                const int index = static_cast<int>(threads_.size());
                threads_.emplace_back([this, index] { Serve(index); });
            }
            job_ = work;
            wanted_ = helpers;
            running_ = helpers;
            ++generation_;
        }
        wake_.notify_all();
        work.Run(work.Work);
        // The helpers are at most a few rows behind: waiting for them by looking costs less
        // than sleeping, as waking a sleeping thread takes longer than a row here.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
        for (int turn = 1; running_.load(std::memory_order_acquire) != 0; ++turn) {
            if (turn % 64 == 0 && std::chrono::steady_clock::now() > giveUp) {
                std::unique_lock lock(mutex_);
                done_.wait(lock, [this] { return running_.load() == 0; });
                break;
            }
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();  // let the other thread of the core run
#endif
        }
        const std::lock_guard lock(mutex_);
        job_ = RowJob{};
    }

  private:
    // Thread `index` takes part in every picture that wants at least index + 1 helpers.
    void Serve(int index) {
        std::uint64_t served = 0;
        for (;;) {
            RowJob job{};
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock,
                           [&] { return stop_ || (generation_ != served && index < wanted_); });
                if (stop_) {
                    return;
                }
                served = generation_;
                job = job_;
            }
            job.Run(job.Work);
            if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                const std::lock_guard lock(mutex_);  // the caller may be about to sleep
                done_.notify_one();
            }
        }
    }

    std::mutex picture_;  // one picture at a time
    std::mutex mutex_;    // guards what follows
    std::condition_variable wake_, done_;
    RowJob job_{};
    std::uint64_t generation_ = 0;
    int wanted_ = 0;
    std::atomic<int> running_ = 0;  // helpers still at the picture
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace

void RunOnRowWorkers(int helpers, RowJob work) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    helpers = 0;  // WebAssembly without threads: the caller takes every row of the job
#endif
    if (helpers <= 0) {
        work.Run(work.Work);
        return;
    }
    static RowWorkers workers;
    workers.Run(helpers, work);
}

}  // namespace relcam
