// One live-view frame (544 x 352, all around 704 x 352, on one thread) of the scenes the web
// page's targets name and of the free look, timed the same way in the native build and in the
// WebAssembly build under Node and in headless Chromium: bench/web.sh runs them side by side. Prints "scene cpu-ms wall-ms
// checksum" lines: the median processor time of a frame (what a shared machine's other work does
// not stretch) and the least wall time; the checksums must agree between the two builds.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "experiment/picture_setup.h"
#include "experiment/renderer.h"
#include "experiment/state.h"
#include "kernel/console.h"
#include "live/values.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
// Node's processor time of the process (its compiler threads are idle once the code is hot); in
// a browser, where no processor time is told, the page's clock (bench/web_frame_browser.py serves
// the page isolated, so that the clock is fine-grained).
EM_JS(double, ProcessorMs, (), {
    if (typeof process === 'undefined') {
        return performance.now();
    }
    const used = process.cpuUsage();
    return (used.user + used.system) / 1000;
});
#else
double ProcessorMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
#endif

namespace {

using namespace relcam;

struct Scene {
    const char* name;
    bool cameraMoves, relativistic, doppler;
    double speed, direction;
    // The free look: heading and pitch (degrees), the field of view across (0: the focal
    // length's) and the all-around picture (twice as wide as high).
    double heading = 0, pitch = 0, fieldOfView = 0;
    bool allAround = false;
};

constexpr Scene Scenes[] = {
    {"words_0.8c_doppler", false, true, true, 0.8, 0},
    {"camera_0.99c", true, true, false, 0.99, 180},
    {"rest", true, false, false, 0, 180},
    {"look_wide_0.9c", true, true, true, 0.9, 180, 150, 10, 120},
    {"all_around_0.9c", true, true, true, 0.9, 180, 0, 0, 0, true},
};

std::uint64_t Checksum(const std::vector<std::uint8_t>& pixels) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const std::uint8_t p : pixels) {
        hash = (hash ^ p) * 0x100000001B3ull;
    }
    return hash;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;  // per scene
    InitExperiment();
    Language = 2;
    const RunAnswers base = Experiment.Answers;
    constexpr int Height = 352;
    for (const Scene& scene : Scenes) {
        const int Width = scene.allAround ? 2 * Height : 544;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(Width) * Height);
        LiveValues v = StartValuesFrom(base);
        v.cameraMoves = scene.cameraMoves;
        v.speedLine = false;
        SetRelativistic(v, scene.relativistic);
        v.doppler = scene.doppler;
        SetDirection(v, scene.direction);
        SetSpeed(v, scene.speed);
        SetLook(v, scene.heading, scene.pitch);
        if (scene.fieldOfView > 0) {
            v.focalLength = FocalLengthForView(scene.fieldOfView);
        }
        v.allAround = scene.allAround;
        const RunAnswers answers = AnswersFor(base, v);
        // A frame as the page makes it: the set-up from the values, then every row.
        std::vector<double> wall, processor;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (wall.size() < 5 || std::chrono::steady_clock::now() < end) {
            const auto start = std::chrono::steady_clock::now();
            const double startMs = ProcessorMs();
            const PictureSetup setup = MakePictureSetupFromAnswers(answers, Width, Height);
            RenderRows(setup, 0, Height - 1, PixelSink{pixels.data(), Width});
            processor.push_back(ProcessorMs() - startMs);
            wall.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        // The later half: the code is hot by then (WebAssembly is compiled once more when hot).
        processor.erase(processor.begin(), processor.begin() + processor.size() / 2);
        std::nth_element(processor.begin(), processor.begin() + processor.size() / 2,
                         processor.end());
        std::printf("%s %.3f %.3f %016llx\n", scene.name, processor[processor.size() / 2],
                    *std::min_element(wall.begin(), wall.end()),
                    static_cast<unsigned long long>(Checksum(pixels)));
    }
    return 0;
}
