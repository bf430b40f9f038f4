// Saving a finished picture: SaveGif of a 544 x 352 picture with the spectrum palette, and the
// same encoding with the plain palette search of PointIndexAt as the pixel source.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "kernel/gif.h"
#include "kernel/palette.h"
#include "kernel/raster.h"

namespace {

using namespace relcam;

constexpr int Width = 544, Height = 352;

// A picture like the camera's: white sky, a checkered floor whose colours shift with the
// row, and two blocks of letters in bands of spectrum colours.
void PaintScene(Raster& raster) {
    DrawingCanvas = &raster;
    UseSpectrumPalette();
    const int horizon = Height * 2 / 5;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            int index = WhiteIndex;
            if (y >= horizon) {
                const int depth = y - horizon + 1;
                const int cell = (x - Width / 2) * 8 / depth + 4000 / depth;
                index = (cell & 1) ? 60 + depth / 6 : 150 + depth / 8;
            }
            const bool word1 = y > 90 && y < 200 && x > 60 && x < 250 && (x / 22) % 2 == 0;
            const bool word2 = y > 120 && y < 230 && x > 300 && x < 500 && (x / 18) % 3 != 2;
            if (word1) {
                index = 20 + (x + y) / 9 % 40;
            } else if (word2) {
                index = 180 + (x * 3 + y) / 11 % 60;
            }
            PutPoint(x, y, index);
        }
    }
}

void PaintNoise(Raster& raster) {
    DrawingCanvas = &raster;
    UseSpectrumPalette();
    std::mt19937 random(7);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            PutPoint(x, y, static_cast<int>(random() % 256));
        }
    }
}

std::string FileName() {
    return "/tmp/relcam_bench_" + std::to_string(getpid()) + ".gif";
}

void SaveGifOf(benchmark::State& state, void (*paint)(Raster&)) {
    Raster raster(Width, Height);
    paint(raster);
    const std::string name = FileName();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaveGif(name, 0, 0, Width - 1, Height - 1));
    }
    std::remove(name.c_str());
    state.SetItemsProcessed(state.iterations() * Width * Height);
    DrawingCanvas = nullptr;
}

void EncodeWithPointIndexAt(benchmark::State& state, void (*paint)(Raster&)) {
    Raster raster(Width, Height);
    paint(raster);
    GifPixelSource = PointIndexAt;
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        EncodeGif(0, 0, Width - 1, Height - 1, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * Width * Height);
    DrawingCanvas = nullptr;
}

void BM_SaveGif_Scene(benchmark::State& state) {
    SaveGifOf(state, PaintScene);
}
void BM_SaveGif_Noise(benchmark::State& state) {
    SaveGifOf(state, PaintNoise);
}
void BM_EncodeGif_PointIndexAt_Scene(benchmark::State& state) {
    EncodeWithPointIndexAt(state, PaintScene);
}
void BM_EncodeGif_PointIndexAt_Noise(benchmark::State& state) {
    EncodeWithPointIndexAt(state, PaintNoise);
}

BENCHMARK(BM_SaveGif_Scene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveGif_Noise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeGif_PointIndexAt_Scene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeGif_PointIndexAt_Noise)->Unit(benchmark::kMillisecond);

}  // namespace
