// Saving a finished picture of 544 x 352 in the spectrum palette: its indices as shown (every row
// read back from the drawing, or the rendered indices mapped, as a run does below its overlay)
// and the file written, against the same encoding of indices found by PointIndexAt's plain
// palette search.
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
// row, and two blocks of letters in bands of spectrum colours. Drawn into the raster and kept
// as rendered indices.
void PaintScene(Raster& raster, std::vector<std::uint8_t>& rendered) {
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
            rendered[static_cast<std::size_t>(y) * Width + x] = static_cast<std::uint8_t>(index);
        }
    }
}

void PaintNoise(Raster& raster, std::vector<std::uint8_t>& rendered) {
    DrawingCanvas = &raster;
    UseSpectrumPalette();
    std::mt19937 random(7);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const int index = static_cast<int>(random() % 256);
            PutPoint(x, y, index);
            rendered[static_cast<std::size_t>(y) * Width + x] = static_cast<std::uint8_t>(index);
        }
    }
}

std::string FileName() {
    return "/tmp/relcam_bench_" + std::to_string(getpid()) + ".gif";
}

using Paint = void (*)(Raster&, std::vector<std::uint8_t>&);

// redrawnRows = Height reads every row back from the drawing; 0 maps the rendered indices.
void SavePictureOf(benchmark::State& state, Paint paint, int redrawnRows) {
    Raster raster(Width, Height);
    std::vector<std::uint8_t> rendered(static_cast<std::size_t>(Width) * Height);
    paint(raster, rendered);
    std::vector<std::uint8_t> indices(rendered.size());
    const std::string name = FileName();
    for (auto _ : state) {
        indices = rendered;
        IndicesAsShown(0, 0, Width, Height, redrawnRows, indices.data());
        benchmark::DoNotOptimize(
            WriteGifPicture(name, Width, Height, indices.data(), PaletteRgbTable()));
    }
    std::remove(name.c_str());
    state.SetItemsProcessed(state.iterations() * Width * Height);
    DrawingCanvas = nullptr;
}

void EncodeWithPointIndexAt(benchmark::State& state, Paint paint) {
    Raster raster(Width, Height);
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(Width) * Height);
    paint(raster, indices);
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                indices[static_cast<std::size_t>(y) * Width + x] = PointIndexAt(x, y);
            }
        }
        EncodeGifPicture(Width, Height, indices.data(), Width, PaletteRgbTable(), bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * Width * Height);
    DrawingCanvas = nullptr;
}

void BM_SavePictureReadBack_Scene(benchmark::State& state) {
    SavePictureOf(state, PaintScene, Height);
}
void BM_SavePictureReadBack_Noise(benchmark::State& state) {
    SavePictureOf(state, PaintNoise, Height);
}
void BM_SavePictureRendered_Scene(benchmark::State& state) {
    SavePictureOf(state, PaintScene, 0);
}
void BM_SavePictureRendered_Noise(benchmark::State& state) {
    SavePictureOf(state, PaintNoise, 0);
}
void BM_EncodeGif_PointIndexAt_Scene(benchmark::State& state) {
    EncodeWithPointIndexAt(state, PaintScene);
}
void BM_EncodeGif_PointIndexAt_Noise(benchmark::State& state) {
    EncodeWithPointIndexAt(state, PaintNoise);
}

BENCHMARK(BM_SavePictureReadBack_Scene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePictureReadBack_Noise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePictureRendered_Scene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePictureRendered_Noise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeGif_PointIndexAt_Scene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeGif_PointIndexAt_Noise)->Unit(benchmark::kMillisecond);

}  // namespace
