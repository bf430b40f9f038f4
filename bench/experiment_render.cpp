// Cost of the row renderer: one 544-pixel row through the middle of the large sequence picture
// (the row that crosses both words) for the default scenes, a whole large picture from its
// set-up to its saved file as the window's steps draw it, and a whole picture from its set-up
// into memory on one thread and on every core. A row runs once per 1 ms timer tick in the window.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <thread>
#include <vector>

#include "experiment/packet_rows.h"
#include "experiment/picture_setup.h"
#include "experiment/renderer.h"
#include "experiment/scene.h"
#include "experiment/startup.h"
#include "experiment/state.h"
#include "experiment/stepping.h"
#include "geometry/raycast.h"
#include "kernel/console.h"
#include "kernel/palette.h"
#include "kernel/platform.h"
#include "kernel/raster.h"

// Every allocation through operator new is counted, to show that a row allocates nothing.
namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace relcam {
namespace {

class BenchPlatform final : public Platform {
  public:
    int GraphWidth() override { return 1280; }
    int GraphHeight() override { return 700; }
    void ClearGraphics() override {}
    void AskString(std::string_view, std::string&) override {}
    bool QuestionOpen() override { return false; }
    void ShowTextFile(std::string_view, int) override {}
};

BenchPlatform platform;
Raster raster(1280, 1024);

enum Scene {
    RelativisticCamera,
    RelativisticWordsDoppler,
    GreyDoppler,
    ClassicalCameraSpeed2,
    AtRest,
    ClassicalWordsDoppler,
    TurnedRelativisticWords,
    ObliqueCameraGreyDoppler,  // 0.9 c at 45 degrees in the floor plane
    ObliqueWordsDoppler        // 0.9 c, also rising
};

// The defaults of a fresh program (word at x = -50, velocity -0.99 along x, focal length
// 0.025 m) with the large sequence picture.
void SetUpScene(Scene scene) {
    ResetPaletteUnit();
    ResetExperimentUnit();
    DrawingCanvas = &raster;
    LineHeight = 16;
    CharWidth = 8;
    SetPlatform(&platform);
    PrepareExperimentStart();
    Language = 1;
    RunAnswers& e = Experiment.Answers;
    e.SinglePicture = false;
    e.LargeAnswer = std::string(1, 'j');  // (a string literal trips a false gcc 12 warning)
    e.WordX = -50;
    e.FocalLength = 0.025;
    e.X2 = 300;
    e.DeltaX = 10;
    const TVector v = MakeVector(-0.99, 0, 0);
    switch (scene) {
        case RelativisticCamera:
            e.Relativistic = e.CameraMoves = true;
            e.CameraVelocity = v;
            break;
        case RelativisticWordsDoppler:
            e.Relativistic = e.Doppler = true;
            e.WordVelocity = v;
            break;
        case GreyDoppler:
            e.Relativistic = e.CameraMoves = e.GreyScale = e.Doppler = true;
            e.CameraVelocity = v;
            break;
        case ClassicalCameraSpeed2:
            e.CameraMoves = true;
            e.CameraVelocity = MakeVector(-2, 0, 0);
            break;
        case AtRest:
            break;
        case ClassicalWordsDoppler:
            e.Doppler = true;
            e.WordVelocity = MakeVector(0.9, 0, 0);
            break;
        case TurnedRelativisticWords:
            e.Relativistic = e.TurnCamera = true;
            e.WordVelocity = MakeVector(0.8, 0.2, 0);
            break;
        case ObliqueCameraGreyDoppler:
            e.Relativistic = e.CameraMoves = e.GreyScale = e.Doppler = true;
            e.CameraVelocity = MakeVector(-0.9 / std::sqrt(2.0), -0.9 / std::sqrt(2.0), 0);
            break;
        case ObliqueWordsDoppler:
            e.Relativistic = e.Doppler = true;
            e.WordVelocity = MakeVector(0.6, 0.6, 0.3);
            break;
    }
    PrepareRun();
    PreparePicture();
}

void BM_RenderRow(benchmark::State& state) {
    SetUpScene(static_cast<Scene>(state.range(0)));
    RunProgress& run = Experiment.Run;
    const int middle = (run.PicTop + run.PicBottom) / 2;
    const long before = allocations;
    for (auto _ : state) {
        run.CurrentRow = middle;
        RenderRow();
    }
    state.counters["allocs_per_row"] =
        static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * (run.PicRight - run.PicLeft + 1));
}
BENCHMARK(BM_RenderRow)
    ->ArgName("scene")
    ->Arg(RelativisticCamera)
    ->Arg(RelativisticWordsDoppler)
    ->Arg(GreyDoppler)
    ->Arg(ClassicalCameraSpeed2)
    ->Unit(benchmark::kMicrosecond);

// Every row of the picture, the overlay lines and the GIF file (written into a temporary folder).
void BM_WholePicture(benchmark::State& state) {
    const auto previous = std::filesystem::current_path();
    std::string folder = (std::filesystem::temp_directory_path() / "relcam-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::filesystem::current_path(folder);
    SetUpScene(static_cast<Scene>(state.range(0)));
    RunProgress& run = Experiment.Run;
    for (auto _ : state) {
        run.CurrentRow = run.PicTop;
        PreparePicture();
        do {
            RenderRow();
        } while (run.CurrentRow != run.PicTop);
    }
    state.counters["rows"] = run.PicBottom - run.PicTop + 1;
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WholePicture)
    ->ArgName("scene")
    ->Arg(AtRest)
    ->Arg(RelativisticCamera)
    ->Arg(RelativisticWordsDoppler)
    ->Arg(GreyDoppler)
    ->Arg(ClassicalCameraSpeed2)
    ->Arg(ClassicalWordsDoppler)
    ->Arg(TurnedRelativisticWords)
    ->Unit(benchmark::kMillisecond);

// The picture's set-up made from the run and every row rendered into memory on the given
// number of threads: what a live view or the batch program pays per picture, without the file.
void BM_PictureRows(benchmark::State& state) {
    SetUpScene(static_cast<Scene>(state.range(0)));
    const int threads = static_cast<int>(state.range(1));
    RunAnswers& e = Experiment.Answers;
    RunProgress& run = Experiment.Run;
    const int width = run.PicRight - run.PicLeft + 1, height = run.PicBottom - run.PicTop + 1;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    long setupAllocations = 0;
    const long before = allocations;
    for (auto _ : state) {
        const long start = allocations;
        const PictureSetup setup = MakePictureSetup(e, run.Moment, run.Film, width, height);
        setupAllocations += allocations - start;
        RenderPicture(setup, PixelSink{pixels.data(), width}, threads);
    }
    // The helping threads are kept from picture to picture; the rows allocate nothing.
    state.counters["allocs_per_picture"] =
        static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
    state.counters["setup_allocs"] =
        static_cast<double>(setupAllocations) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * width * height);
}
void PictureRowsArguments(benchmark::internal::Benchmark* b) {
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    for (int scene = RelativisticCamera; scene <= TurnedRelativisticWords; ++scene) {
        b->Args({scene, 1});
        if (cores > 1) {
            b->Args({scene, cores});
        }
    }
}
BENCHMARK(BM_PictureRows)
    ->ArgNames({"scene", "threads"})
    ->Apply(PictureRowsArguments)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The live view's full-size frame, 1920 x 1080, made from the answers as the view makes it:
// the set-up and every row into memory on the given number of threads.
void BM_FullHdFrame(benchmark::State& state) {
    SetUpScene(static_cast<Scene>(state.range(0)));
    const int threads = static_cast<int>(state.range(1));
    constexpr int width = 1920, height = 1080;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (auto _ : state) {
        const PictureSetup setup = MakePictureSetupFromAnswers(Experiment.Answers, width, height);
        RenderPicture(setup, PixelSink{pixels.data(), width}, threads);
    }
    state.SetItemsProcessed(state.iterations() * width * height);
    state.SetLabel(RowKernelName(ChosenRowKernel()));  // (RELCAM_ROW_KERNEL forces one)
}
void FullHdArguments(benchmark::internal::Benchmark* b) {
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    for (const int scene : {AtRest, RelativisticWordsDoppler, RelativisticCamera,
                            ClassicalCameraSpeed2, TurnedRelativisticWords, GreyDoppler}) {
        b->Args({scene, 1});
        if (cores > 1) {
            b->Args({scene, cores});
        }
    }
}
BENCHMARK(BM_FullHdFrame)
    ->ArgNames({"scene", "threads"})
    ->Apply(FullHdArguments)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A relativistic picture's rows on one thread, as the runs' per-axis model draws them (exact 0)
// and exact in every direction (exact 1), for every relativistic scene: the two side by side.
void BM_ModelOrExactRows(benchmark::State& state) {
    SetUpScene(static_cast<Scene>(state.range(0)));
    RunAnswers& e = Experiment.Answers;
    const RunProgress& run = Experiment.Run;
    e.Exact = state.range(1) != 0;
    const int width = run.PicRight - run.PicLeft + 1, height = run.PicBottom - run.PicTop + 1;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    const PictureSetup setup = MakePictureSetup(e, run.Moment, run.Film, width, height);
    if (setup.Exact != e.Exact) {
        state.SkipWithError("the set-up is not the one asked for");
        return;
    }
    for (auto _ : state) {
        RenderPicture(setup, PixelSink{pixels.data(), width}, 1);
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}
void ModelOrExactArguments(benchmark::internal::Benchmark* b) {
    for (const int scene :
         {RelativisticCamera, RelativisticWordsDoppler, GreyDoppler, TurnedRelativisticWords,
          ObliqueCameraGreyDoppler, ObliqueWordsDoppler}) {
        b->Args({scene, 0});  // the two of a scene one after the other
        b->Args({scene, 1});
    }
}
BENCHMARK(BM_ModelOrExactRows)
    ->ArgNames({"scene", "exact"})
    ->Apply(ModelOrExactArguments)
    ->Unit(benchmark::kMillisecond);

// A picture's rows on one thread as the camera has it (view 0), with the free look turned to the
// right and up (view 1), and all around (view 2), for scenes at rest and moving: what the look
// and the whole sphere of directions cost against the pinhole picture.
void BM_LookRows(benchmark::State& state) {
    SetUpScene(static_cast<Scene>(state.range(0)));
    RunAnswers& e = Experiment.Answers;
    const RunProgress& run = Experiment.Run;
    const int view = static_cast<int>(state.range(1));
    e.Heading = view == 1 ? 30 : 0;
    e.Pitch = view == 1 ? 10 : 0;
    e.AllAround = view == 2;
    const int width = run.PicRight - run.PicLeft + 1, height = run.PicBottom - run.PicTop + 1;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    const PictureSetup setup = MakePictureSetup(e, run.Moment, run.Film, width, height);
    for (auto _ : state) {
        RenderPicture(setup, PixelSink{pixels.data(), width}, 1);
    }
    e.Heading = e.Pitch = 0;
    e.AllAround = false;
    state.SetItemsProcessed(state.iterations() * width * height);
}
void LookArguments(benchmark::internal::Benchmark* b) {
    for (const int scene : {AtRest, RelativisticCamera, GreyDoppler, ClassicalCameraSpeed2}) {
        for (const int view : {0, 1, 2}) {
            b->Args({scene, view});
        }
    }
}
BENCHMARK(BM_LookRows)
    ->ArgNames({"scene", "view"})
    ->Apply(LookArguments)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace relcam
