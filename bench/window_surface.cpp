// The Qt drawing surface at the rates the renderer and the GIF writer use it: one PutPoint per
// pixel of a row, one PointIndexAt per pixel when a picture is saved, and text lines.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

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
