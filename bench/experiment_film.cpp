// A film of 36 pictures of 544 x 352 against the 36 pictures themselves: saving the pictures
// (their indices as shown and the file, as a run does), writing the film from frames in memory,
// and the film as the program makes it, read back from the 36 saved files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "experiment/sequence_film.h"
#include "experiment/status_files.h"
#include "kernel/gif.h"
#include "kernel/gif_film.h"
#include "kernel/palette.h"
#include "kernel/raster.h"

namespace {

using namespace relcam;
namespace fs = std::filesystem;

constexpr int Width = 544, Height = 352, Pictures = 36;

// A picture like the camera's, moving with the picture's number: white sky, a checkered floor
// whose colours shift with the row, and two blocks of letters in bands of spectrum colours.
int SceneIndex(int x, int y, int n) {
    const int horizon = Height * 2 / 5;
    int index = WhiteIndex;
    if (y >= horizon) {
        const int depth = y - horizon + 1;
        const int cell = (x - Width / 2 + 7 * n) * 8 / depth + 4000 / depth;
        index = (cell & 1) ? 60 + depth / 6 : 150 + depth / 8;
    }
    const int shift = 6 * n;
    const bool word1 = y > 90 && y < 200 && x > 60 + shift && x < 250 + shift && (x / 22) % 2 == 0;
    const bool word2 =
        y > 120 && y < 230 && x > 300 - shift && x < 500 - shift && (x / 18) % 3 != 2;
    if (word1) {
        index = 20 + (x + y + n) / 9 % 40;
    } else if (word2) {
        index = 180 + (x * 3 + y + n) / 11 % 60;
    }
    return index;
}

struct Sequence {
    std::vector<std::unique_ptr<Raster>> rasters;     // as drawn
    std::vector<std::vector<std::uint8_t>> rendered;  // the indices drawn
    std::vector<std::vector<std::uint8_t>> frames;    // the same as shown (read back)
    fs::path folder;
    Sequence() {
        UseSpectrumPalette();
        folder = fs::temp_directory_path() / ("relcam_bench_film_" + std::to_string(getpid()));
        fs::create_directories(folder);
        for (int n = 0; n < Pictures; ++n) {
            rasters.push_back(std::make_unique<Raster>(Width, Height));
            DrawingCanvas = rasters.back().get();
            std::vector<std::uint8_t> drawn(static_cast<std::size_t>(Width) * Height);
            std::vector<std::uint8_t> frame(drawn.size());
            for (int y = 0; y < Height; ++y) {
                for (int x = 0; x < Width; ++x) {
                    const int index = SceneIndex(x, y, n);
                    PutPoint(x, y, index);
                    drawn[static_cast<std::size_t>(y) * Width + x] =
                        static_cast<std::uint8_t>(index);
                    frame[static_cast<std::size_t>(y) * Width + x] = PointIndexAt(x, y);
                }
            }
            rendered.push_back(std::move(drawn));
            frames.push_back(std::move(frame));
        }
        DrawingCanvas = nullptr;
    }
    ~Sequence() { fs::remove_all(folder); }
    std::string PictureName(int n) const {
        return (folder / SequenceFileName(true, true, n)).string();
    }
    // Saves picture n as a run does: the rendered indices as shown (no overlay drawn over them).
    bool Save(int n, std::vector<std::uint8_t>& indices, GifFileFacts* facts = nullptr) const {
        const std::size_t i = static_cast<std::size_t>(n);
        DrawingCanvas = rasters[i].get();
        indices = rendered[i];
        IndicesAsShown(0, 0, Width, Height, 0, indices.data());
        const bool saved = WriteGifPicture(PictureName(n), Width, Height, indices.data(),
                                           PaletteRgbTable(), facts);
        DrawingCanvas = nullptr;
        return saved;
    }
};

Sequence& TheSequence() {
    static Sequence sequence;
    return sequence;
}

void BM_Save36Pictures(benchmark::State& state) {
    Sequence& s = TheSequence();
    std::vector<std::uint8_t> indices;
    for (auto _ : state) {
        for (int n = 0; n < Pictures; ++n) {
            benchmark::DoNotOptimize(s.Save(n, indices));
        }
    }
    state.SetItemsProcessed(state.iterations() * Pictures);
}

void BM_FilmOf36FramesInMemory(benchmark::State& state) {
    Sequence& s = TheSequence();
    const std::string name = (s.folder / "frames.gif").string();
    for (auto _ : state) {
        GifFilmWriter film;
        film.Open(name, Width, Height, PaletteRgbTable());
        for (const auto& frame : s.frames) {
            film.AddFrame(frame.data(), Width, DefaultFilmDelayCs);
        }
        benchmark::DoNotOptimize(film.Finish());
    }
    state.SetItemsProcessed(state.iterations() * Pictures);
}

// What the film command and relcam-batch --film do: read the saved pictures back, write the film.
void BM_FilmOf36SavedPictures(benchmark::State& state) {
    Sequence& s = TheSequence();
    SequenceRecord record{true, true, {}};
    std::vector<std::uint8_t> indices;
    for (int n = 0; n < Pictures; ++n) {
        GifFileFacts facts;
        s.Save(n, indices, &facts);
        record.pictures.push_back({n, s.PictureName(n), true, facts});
    }
    const std::string name = (s.folder / "sequence.gif").string();
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteSequenceFilm(record, name, DefaultFilmDelayCs).frames);
    }
    state.SetItemsProcessed(state.iterations() * Pictures);
    state.counters["film_bytes"] = static_cast<double>(fs::file_size(name));
    std::uintmax_t pictureBytes = 0;
    for (int n = 0; n < Pictures; ++n) {
        pictureBytes += fs::file_size(s.PictureName(n));
    }
    state.counters["pictures_bytes"] = static_cast<double>(pictureBytes);
}

BENCHMARK(BM_Save36Pictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilmOf36FramesInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilmOf36SavedPictures)->Unit(benchmark::kMillisecond);

}  // namespace
