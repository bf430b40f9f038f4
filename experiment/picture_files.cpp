/*
 * Writes the files of finished pictures, either at once on the caller's thread or on one
 * background thread that holds at most one picture at a time. A single writer object keeps the job
 * in hand, the busy flag and the list of finished results under one mutex and condition variable.
 * AddPictureFile first collects what has finished, then either hands the new picture over or
 * writes it itself, so results come back in the order the pictures were given. FinishPictureFiles
 * waits for the picture still in hand.
 */
#include "experiment/picture_files.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace relcam {

namespace {

// One picture in the hands of the writing thread at a time: the run renders the next picture
// while the file of this one is compressed and written.
class AsideWriter {
  public:
    // Serve returns only once busy_ is false, so a picture still in hand is written before the
    // join.
    ~AsideWriter() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    // Waits for the picture in hand, then takes this one.
    std::vector<PictureFileResult> Add(PictureFileResult picture, int width, int height,
                                       std::vector<std::uint8_t>& indices,
                                       const std::array<std::uint8_t, 768>& colourTable) {
        // Waiting here keeps at most one picture in hand and keeps results in order.
        std::vector<PictureFileResult> done = Finish();
        if (!thread_.joinable()) {
            // The thread starts on the first picture handed over, not before.
            thread_ = std::thread([this] { Serve(); });
        }
        std::lock_guard lock(mutex_);
        job_ = std::move(picture);
        width_ = width;
        height_ = height;
        // The caller gets back the previous picture's buffer, which is empty on the first call.
        indices_.swap(indices);  // the last picture's memory goes back to be filled again
        colours_ = colourTable;
        busy_ = true;
        changed_.notify_all();
        return done;
    }

    std::vector<PictureFileResult> Finish() {
        std::unique_lock lock(mutex_);
        // Returns at once when nothing is in hand; swapping the list out returns each result
        // exactly once.
        changed_.wait(lock, [this] { return !busy_; });
        std::vector<PictureFileResult> done;
        done.swap(finished_);
        return done;
    }

  private:
    void Serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return busy_ || stopping_; });
            if (!busy_) {
                return;
            }
            // The job's fields are the writer's alone until busy_ falls again.
            lock.unlock();
            job_.saved =
                WritePictureFile(job_.name, width_, height_, indices_.data(), colours_, &job_.file);
            lock.lock();
            // The result is queued before busy_ falls, so a Finish woken by the notify finds it.
            finished_.push_back(std::move(job_));
            busy_ = false;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool busy_ = false, stopping_ = false;
    PictureFileResult job_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> indices_;
    std::array<std::uint8_t, 768> colours_{};
    std::vector<PictureFileResult> finished_;
    std::thread thread_;
};

bool writeAside = false;

AsideWriter& Writer() {
    // A function-local static is built on first use and destroyed at exit, which joins the thread.
    static AsideWriter writer;
    return writer;
}

}  // namespace

void WritePictureFilesAside(bool aside) {
    writeAside = aside;
}

std::vector<PictureFileResult> AddPictureFile(std::int32_t number, const std::string& name,
                                              bool tried, int width, int height,
                                              std::vector<std::uint8_t>& indices,
                                              const std::array<std::uint8_t, 768>& colourTable) {
    PictureFileResult picture{number, name, tried, false, {}};
    if (tried && writeAside) {
        return Writer().Add(std::move(picture), width, height, indices, colourTable);
    }
    // An untried picture, or one written at once, first waits for the picture in hand. For
    // example, picture 3 handed over and then an untried picture 4 gives [3, 4].
    std::vector<PictureFileResult> done =
        writeAside ? Writer().Finish() : std::vector<PictureFileResult>{};
    if (tried) {
        picture.saved =
            WritePictureFile(name, width, height, indices.data(), colourTable, &picture.file);
    }
    done.push_back(std::move(picture));
    return done;
}

std::vector<PictureFileResult> FinishPictureFiles() {
    return writeAside ? Writer().Finish() : std::vector<PictureFileResult>{};
}

}  // namespace relcam
