// The threads that help render pictures on every core: started when a picture first needs them
// and kept, so that a picture of a few milliseconds does not pay for starting threads. One
// picture at a time uses them; a second caller waits until the first is done.
#pragma once

namespace relcam {

// A call of work(): what the kept threads run, without an allocation per picture.
struct RowJob {
    void (*Run)(const void* work);
    const void* Work;
};

// Runs the job on `helpers` kept threads and on the calling thread at once and returns when
// every one of them has returned from it.
void RunOnRowWorkers(int helpers, RowJob job);

template <class Work>
void RunOnRowWorkers(int helpers, const Work& work) {
    RunOnRowWorkers(helpers,
                    RowJob{[](const void* w) { (*static_cast<const Work*>(w))(); }, &work});
}

}  // namespace relcam
