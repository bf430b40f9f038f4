// The Qt drawing surface at the rates the renderer and the GIF writer use it: one PutPoint per
// pixel of a row, one PointIndexAt per pixel when a picture is saved, text lines, and the whole
// way of a rendered large picture from its rows to the saved file as relcam-batch goes it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "experiment/picture_setup.h"
#include "experiment/renderer.h"
#include "experiment/run_answers.h"
#include "kernel/gif.h"
#include "kernel/palette.h"
#include "kernel/raster.h"
#include "window/image_surface.h"

namespace {

constexpr int Width = 1280, Height = 1024;

template <class SurfaceType>
void PutPointRow(benchmark::State& state, SurfaceType& surface) {
    relcam::ResetPaletteUnit();
    relcam::DrawingCanvas = &surface;
    int y = 0;
    for (auto _ : state) {
        for (int x = 0; x < Width; ++x)
            relcam::PutPoint(x, y, x & 255);
        y = (y + 1) % Height;
    }
    state.SetItemsProcessed(state.iterations() * Width);
    relcam::DrawingCanvas = nullptr;
}

void BM_PutPointRowImageSurface(benchmark::State& state) {
    relcam::ImageSurface surface(Width, Height, state.range(0) != 0);
    PutPointRow(state, surface);
}
BENCHMARK(BM_PutPointRowImageSurface)->Arg(0)->Arg(1)->ArgName("mono");

void BM_PutPointRowRaster(benchmark::State& state) {
    relcam::Raster surface(Width, Height);
    PutPointRow(state, surface);
}
BENCHMARK(BM_PutPointRowRaster);

void BM_PointIndexAtRow(benchmark::State& state) {
    relcam::ResetPaletteUnit();
    relcam::ImageSurface surface(Width, Height);
    relcam::DrawingCanvas = &surface;
    for (int x = 0; x < Width; ++x)
        relcam::PutPoint(x, 0, x % 16);
    for (auto _ : state) {
        unsigned sum = 0;
        for (int x = 0; x < Width; ++x)
            sum += relcam::PointIndexAt(x, 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Width);
    relcam::DrawingCanvas = nullptr;
}
BENCHMARK(BM_PointIndexAtRow);

void BM_TextLine(benchmark::State& state) {
    relcam::ImageSurface surface(Width, Height, state.range(0) != 0);
    surface.SetFont({"Courier", 16, false});
    for (auto _ : state) {
        surface.TextOut(10, 40, " Koordinaten des Wortmittelpunktes:   -50.00   0.00   0.00");
    }
}
BENCHMARK(BM_TextLine)->Arg(0)->Arg(1)->ArgName("mono");

// A header line as a run draws it: the kernel's TextAt measures the text, then draws it.
void BM_TextAtLine(benchmark::State& state) {
    relcam::ResetPaletteUnit();
    relcam::ImageSurface surface(Width, Height);
    surface.SetFont({"Courier New", 13, false});
    relcam::DrawingCanvas = &surface;
    for (auto _ : state) {
        relcam::TextAt(0, 45, " Koordinaten des Wortmittelpunktes:   -50.00   0.00   0.00", 0);
    }
    relcam::DrawingCanvas = nullptr;
}
BENCHMARK(BM_TextAtLine);

// A large picture (544 x 352) rendered once into memory, then per iteration what follows the
// renderer: the rows into the surface, the overlay lines, the picture's indices as shown (the
// overlay's rows read back from the surface) and the GIF file. Scene 0 is the words at
// rest, scene 1 the camera at -0.99 c (Doppler colours), whose picture compresses less well, scene
// 2 the same camera without Doppler colours: long runs of sky and floor beside a fine checker
// pattern near the horizon.
void BM_RowsToGifFile(benchmark::State& state) {
    constexpr int PictureWidth = 544, PictureHeight = 352, Left = 228, Top = 120;
    relcam::ResetPaletteUnit();
    relcam::UseSpectrumPalette();
    relcam::RunAnswers answers;
    answers.WordX = -50;
    answers.FocalLength = 0.025;
    if (state.range(0) >= 1) {
        answers.Relativistic = answers.CameraMoves = true;
        answers.Doppler = state.range(0) == 1;
        answers.CameraVelocity = relcam::MakeVector(-0.99, 0, 0);
    }
    const relcam::PictureSetup setup =
        relcam::MakePictureSetupFromAnswers(answers, PictureWidth, PictureHeight);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(PictureWidth) * PictureHeight);
    relcam::RenderPicture(setup, relcam::PixelSink{pixels.data(), PictureWidth}, 1);
    std::vector<std::uint8_t> indices(pixels.size());
    constexpr int OverlayRows = 48;  // the text lines end above row 30, and a line of room

    relcam::ImageSurface surface(1000, 700);
    surface.SetFont({"Courier New", 13, false});
    relcam::DrawingCanvas = &surface;
    const std::string name = "/tmp/relcam_bench_rows_" + std::to_string(getpid()) + ".gif";
    for (auto _ : state) {
        for (int row = 0; row < PictureHeight; ++row) {
            relcam::PutPoints(Left, Top + row, pixels.data() + row * PictureWidth, PictureWidth);
        }
        relcam::SetTextBackground(relcam::BlackIndex);
        relcam::TextAt(Left + 8, Top + 19, "x = -50.00 m", relcam::WhiteIndex);
        relcam::TextAt(Left + 8, Top + 29, "y = 0.00 m", relcam::WhiteIndex);
        relcam::SetTextBackground(relcam::WhiteIndex);
        indices = pixels;
        relcam::IndicesAsShown(Left, Top, PictureWidth, PictureHeight, OverlayRows, indices.data());
        benchmark::DoNotOptimize(relcam::WriteGifPicture(
            name, PictureWidth, PictureHeight, indices.data(), relcam::PaletteRgbTable()));
    }
    std::remove(name.c_str());
    state.SetItemsProcessed(state.iterations() * PictureWidth * PictureHeight);
    relcam::DrawingCanvas = nullptr;
    relcam::ResetPaletteUnit();
}
BENCHMARK(BM_RowsToGifFile)->DenseRange(0, 2)->ArgName("scene")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
