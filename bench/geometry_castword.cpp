// Rays per second of the reference cast CastRayAtWord for the word "Photon" as the experiment
// builds it by default, one ray per pixel of a 544 x 352 film, with the word at rest and moving at
// 0.99 c towards the camera's back (relativistic picture, camera at rest).
#include <benchmark/benchmark.h>

#include <vector>

#include "geometry/alphabet.h"
#include "tests/geometry/reference_casts.h"

namespace {

using namespace relcam;

constexpr int kFilmColumns = 544, kFilmRows = 352;
constexpr double kFocalLength = 0.025, kFilmWidth = 0.036;

// The camera's rays: the light reaching film point (u, w) through the pinhole at the origin
// travels along (focal length, -u, -w).
std::vector<TRay> FilmRays() {
    std::vector<TRay> rays;
    rays.reserve(kFilmColumns * kFilmRows);
    const double halfWidth = kFilmWidth / 2, halfHeight = halfWidth * kFilmRows / kFilmColumns;
    for (int row = 0; row < kFilmRows; ++row) {
        const double w = halfHeight - row * (2 * halfHeight) / (kFilmRows - 1);
        for (int column = 0; column < kFilmColumns; ++column) {
            const double u = -halfWidth + column * kFilmWidth / (kFilmColumns - 1);
            rays.push_back(MakeRay(MakeVector(0, 0, 0), MakeVector(kFocalLength, -u, -w)));
        }
    }
    return rays;
}

void CastWordOverFilm(benchmark::State& state, double speed) {
    const FaceColours colours{1, 2, 3, 4, 5, 6};
    static TWordSolid word;  // about 50 kB, built once like the experiment's words
    BuildWordSolid("Photon", MakeVector(-50, 0, 0), 3, 50, 10, 90, colours, word);
    const std::vector<TRay> rays = FilmRays();
    const TVector velocity = MakeVector(speed, 0, 0);

    std::size_t next = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        const THit hit = CastRayAtWord(rays[next], word, velocity, 1.0, false, true);
        benchmark::DoNotOptimize(hit);
        hits += hit.Found;
        if (++next == rays.size()) {
            next = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_fraction"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_CastRayAtWord_AtRest(benchmark::State& state) {
    CastWordOverFilm(state, 0);
}
void BM_CastRayAtWord_Moving099(benchmark::State& state) {
    CastWordOverFilm(state, 0.99);
}

BENCHMARK(BM_CastRayAtWord_AtRest);
BENCHMARK(BM_CastRayAtWord_Moving099);

}  // namespace
