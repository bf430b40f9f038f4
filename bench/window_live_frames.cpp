// The live view's render threads without a screen: whole 1920 x 1080 frames through the view's
// own scheduling, rows, overlay and colour images, one after the other. Set beside
// BM_LiveFullSizeRowsOnly (the same frames' rows alone), the difference is what the view adds to
// a frame before it is painted.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "experiment/renderer.h"
#include "experiment/state.h"
#include "window/live_view_renderer.h"
#include "live/values.h"

namespace {

using namespace relcam;

// The bench's modes: at rest, and the moving ones whose full-size frames are hardest.
enum Mode { Rest, WordsDoppler, ClassicalTwiceLight };

LiveValues ValuesOf(Mode mode, const LiveValues& start) {
    LiveValues v = start;
    switch (mode) {
        case Rest:
            SetSpeed(v, 0);
            break;
        case WordsDoppler:
            v.cameraMoves = false;
            SetRelativistic(v, true);
            v.doppler = true;
            SetSpeed(v, 0.5);
            break;
        case ClassicalTwiceLight:
            v.cameraMoves = true;
            SetRelativistic(v, false);
            SetDirection(v, 180);
            SetSpeed(v, 2);
            break;
    }
    return v;
}

void BM_LiveFullSizeFrame(benchmark::State& state) {
    InitExperiment();
    auto maker = std::make_shared<const LiveSetupMaker>(Experiment.Answers);
    const int threads = static_cast<int>(state.range(1));
    std::mutex mutex;
    std::condition_variable shown;
    std::uint64_t newestShown = 0;
    LiveRenderer renderer(maker, threads, LiveTiming{}, [&](std::shared_ptr<const LiveFrame> f) {
        const std::lock_guard lock(mutex);
        if (!f->coarse) {
            newestShown = f->serial;
            shown.notify_all();
        }
    });
    LiveParameters parameters;
    parameters.width = 1920;
    parameters.height = 1080;
    const LiveValues start = ValuesOf(static_cast<Mode>(state.range(0)), maker->StartValues());
    parameters.panels = {LivePanel{start, {}}};
    for (auto _ : state) {
        const std::uint64_t serial = renderer.Render(parameters);
        std::unique_lock lock(mutex);
        shown.wait(lock, [&] { return newestShown >= serial; });
    }
    state.SetItemsProcessed(state.iterations() * parameters.width * parameters.height);
}
// The same frames' rows alone, into memory on every thread (as RenderPicture renders them).
void BM_LiveFullSizeRowsOnly(benchmark::State& state) {
    InitExperiment();
    const LiveSetupMaker maker(Experiment.Answers);
    const int threads = static_cast<int>(state.range(1));
    constexpr int width = 1920, height = 1080;
    const LiveValues values = ValuesOf(static_cast<Mode>(state.range(0)), maker.StartValues());
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (auto _ : state) {
        RenderPicture(maker.Setup(values, width, height), PixelSink{pixels.data(), width}, threads);
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_LiveFullSizeRowsOnly)
    ->ArgNames({"mode", "threads"})
    ->ArgsProduct({{Rest, WordsDoppler, ClassicalTwiceLight}, {1, 2}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_LiveFullSizeFrame)
    ->ArgNames({"mode", "threads"})
    ->ArgsProduct({{Rest, WordsDoppler, ClassicalTwiceLight}, {1, 2}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
