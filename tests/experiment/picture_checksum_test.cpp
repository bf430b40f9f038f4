// Every mode of the renderer pinned by checksums of its pictures: relativistic and classical,
// camera or words moving, colours and grey levels, Doppler, the turned camera, the second image
// of a camera faster than light, uniform and accelerated runs, small, large and single large
// pictures. The checksums were taken from the renderer before it was made reentrant and fast;
// any change of one pixel in any mode shows here. Small pictures are rendered whole, large ones
// every few rows (a few of them whole) to keep the sanitizer build quick.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "experiment/packet_rows.h"
#include "experiment/renderer.h"
#include "experiment/scene.h"
#include "experiment/state.h"
#include "experiment/stepping.h"
#include "geometry/raycast.h"
#include "kernel/palette.h"
#include "tests/experiment/fixture.h"

namespace relcam::testing {
namespace {

enum class Size { Small, Large, SingleLarge };
enum class Run { One, Uniform, Accelerated };

struct SceneCase {
    const char* name;
    bool relativistic, cameraMoves, grey, doppler, turn;
    Size size;
    TVector velocity;  // of the moving body (camera or words), c
    double x, y, z, focalLength;
    Run run;
    int pictures;
    double stepX, stepY;  // a uniform run's steps; an accelerated run's final speed and end x
    int rowStep;          // every rowStep-th row from the top is rendered
    std::uint64_t checksum;
};

TVector V(double x, double y, double z) {
    return MakeVector(x, y, z);
}

// clang-format off
const SceneCase Scenes[] = {
    // name                     rel    camera grey   dopplr turn   size              velocity            x      y    z    f      run               n  stepX  stepY rows checksum
    {"rest_large_whole",        false, false, false, false, false, Size::Large,       V(0, 0, 0),        -50,   0,   0,   0.025, Run::One,         1, 0,     0,    1,   0xc9b340de41441251ull},
    {"rest_grey_small",         false, false, true,  false, false, Size::Small,       V(0, 0, 0),        -50,   0,   0,   0.025, Run::One,         1, 0,     0,    1,   0x6668f37d303673d3ull},
    {"rest_offset_small",       false, true,  false, true,  true,  Size::Small,       V(0, 0, 0),        -80,   30,  20,  0.05,  Run::One,         1, 0,     0,    1,   0xb2f295e4cbde6688ull},
    {"rel_camera_large_whole",  true,  true,  false, false, false, Size::Large,       V(-0.99, 0, 0),    -50,   0,   0,   0.025, Run::One,         1, 0,     0,    1,   0x2e8729b1650c84f6ull},
    {"rel_words_doppler_large", true,  false, false, true,  false, Size::Large,       V(-0.99, 0, 0),    -50,   0,   0,   0.025, Run::One,         1, 0,     0,    1,   0xb1b0aa36d4253221ull},
    {"rel_camera_grey_doppler", true,  true,  true,  true,  false, Size::Large,       V(-0.99, 0, 0),    -50,   0,   0,   0.025, Run::One,         1, 0,     0,    4,   0xf16b92db3192a23bull},
    {"rel_words_grey_doppler",  true,  false, true,  true,  false, Size::Small,       V(0.8, 0, 0),      -50,   0,   0,   0.025, Run::One,         1, 0,     0,    1,   0x515028de55b23f2aull},
    {"rel_camera_turned_grey",  true,  true,  true,  false, true,  Size::Small,       V(-0.6, 0.3, 0),   -50,   10,  0,   0.025, Run::One,         1, 0,     0,    1,   0xc45b47b247b60b02ull},
    {"rel_words_turned_dopp",   true,  false, false, true,  true,  Size::Small,       V(0.5, 0, 0.2),    -60,   0,   5,   0.025, Run::One,         1, 0,     0,    1,   0x73020c03f77d0175ull},
    {"rel_camera_along_y",      true,  true,  false, true,  false, Size::Small,       V(0, -0.8, 0),     -50,   20,  0,   0.025, Run::One,         1, 0,     0,    1,   0x7cf17c897cc82c1eull},
    {"rel_camera_near_c",       true,  true,  false, true,  false, Size::Small,       V(-0.999999, 0, 0),-50,   0,   0,   0.025, Run::One,         1, 0,     0,    1,   0x34b058a1082b2ebdull},
    {"cls_camera_2c_large",     false, true,  false, false, false, Size::Large,       V(-2, 0, 0),       -50,   0,   0,   0.025, Run::One,         1, 0,     0,    1,   0x57a2a71930c6573cull},
    {"cls_camera_2c_grey",      false, true,  true,  true,  false, Size::Small,       V(-2, 0, 0),       -50,   0,   0,   0.025, Run::One,         1, 0,     0,    1,   0xf7e330716b8b18a8ull},
    {"cls_camera_ftl_oblique",  false, true,  false, true,  true,  Size::Small,       V(-1.5, 0.4, 0),   -50,   0,   0,   0.025, Run::One,         1, 0,     0,    1,   0xff6acf03811de4a5ull},
    {"cls_camera_doppler",      false, true,  false, true,  false, Size::Small,       V(-0.5, 0, 0),     -50,   0,   0,   0.025, Run::One,         1, 0,     0,    1,   0xc9808bcf2038b0d1ull},
    {"cls_words_doppler",       false, false, false, true,  false, Size::Small,       V(0.9, 0, 0),      -50,   0,   0,   0.025, Run::One,         1, 0,     0,    1,   0x335c074460907cd1ull},
    {"cls_words_grey_doppler",  false, false, true,  true,  true,  Size::Small,       V(0.3, 0.1, 0),    -50,   0,   0,   0.025, Run::One,         1, 0,     0,    1,   0x731436797072239cull},
    {"floor_marks_wide",        false, true,  false, false, false, Size::Large,       V(-0.5, 0, 0),     -5,    1000,40,  0.002, Run::One,         1, 0,     0,    3,   0x1307fb80c7d13c48ull},
    {"far_words_large",         true,  false, false, true,  false, Size::Large,       V(0.6, 0, 0),      -2000, 0,   0,   0.1,   Run::One,         1, 0,     0,    5,   0x84b7efc7dc52e983ull},
    {"uniform_rel_camera",      true,  true,  false, false, false, Size::Small,       V(-0.9, 0, 0),     -50,   0,   0,   0.025, Run::Uniform,     4, 40,    0,    1,   0xff1cbb6034967932ull},
    {"uniform_cls_words_xy",    false, false, true,  true,  false, Size::Small,       V(0.5, 0.2, 0),    -50,   30,  0,   0.025, Run::Uniform,     3, 20,    -10,  1,   0x5de9316a5c663dd9ull},
    {"accel_rel_words",         true,  false, false, true,  false, Size::Small,       V(0, 0, 0),        -50,   0,   0,   0.025, Run::Accelerated, 5, 0.9,   250,  1,   0xaf4f9295ef3c6663ull},
    {"accel_rel_camera_grey",   true,  true,  true,  true,  true,  Size::Small,       V(0, 0, 0),        -50,   0,   0,   0.025, Run::Accelerated, 4, -0.9,  -300, 1,   0x41730a7178addad2ull},
    {"accel_cls_camera",        false, true,  false, true,  false, Size::Large,       V(0, 0, 0),        -50,   0,   0,   0.025, Run::Accelerated, 3, -0.9,  -300, 6,   0x8d78ea411e528324ull},
    {"single_large_rel_camera", true,  true,  false, true,  false, Size::SingleLarge, V(-0.8, 0, 0),     -50,   0,   0,   0.025, Run::One,         1, 0,     0,    7,   0x362132ac5d21e21eull},
    {"single_large_rest_whole", false, false, false, false, false, Size::SingleLarge, V(0, 0, 0),        -50,   0,   0,   0.025, Run::One,         1, 0,     0,    1,   0x62476f80e9da4a3eull},
};
// clang-format on

void PrintTo(const SceneCase& c, std::ostream* out) {
    *out << c.name;
}

std::uint64_t Mix(std::uint64_t hash, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        hash = (hash ^ ((value >> (8 * i)) & 0xFF)) * 0x100000001B3ull;  // FNV-1a
    }
    return hash;
}

// The ways to the pixels: the window's steps, the rows of the set-up made from the run (on
// several threads where the picture is rendered whole), the set-up made from the answers alone,
// and the set-up's rows from the narrower builds of the row kernel, which the program uses only
// where the processor lacks a wider one: the baseline build, the SSE4.1 build and the AVX2
// build. (The ways through RenderPicture take the kernel that RELCAM_ROW_KERNEL names: ctest runs
// them once for each.)
enum class Path {
    WindowSteps,
    SetupRows,
    SetupFromAnswers,
    BaselineKernel,
    Sse4Kernel,
    Avx2Kernel
};

class PictureChecksumTest : public ExperimentTest, public ::testing::WithParamInterface<SceneCase> {
  protected:
    void SetAnswers(const SceneCase& c) {
        RunAnswers& e = Experiment.Answers;
        e.Relativistic = c.relativistic;
        e.CameraMoves = c.cameraMoves;
        e.GreyScale = c.grey;
        e.Doppler = c.doppler;
        e.TurnCamera = c.turn;
        e.SinglePicture = c.size == Size::SingleLarge;
        // New strings moved in: GCC 12 at -O3 warns (-Wrestrict, a false alarm) when a short
        // literal is assigned to a string here (see StartAnswers).
        e.LargeAnswer = std::string(c.size == Size::Small ? "n" : "j");
        e.PictureName = std::string("single.gif");
        (c.cameraMoves ? e.CameraVelocity : e.WordVelocity) = c.velocity;
        e.WordX = c.x;
        e.WordY = c.y;
        e.WordZ = c.z;
        e.FocalLength = c.focalLength;
        e.FocalLengthText = "0.025";
        e.Accelerated = c.run == Run::Accelerated;
        e.PictureCount = c.pictures;
        if (c.run == Run::Uniform) {
            e.DeltaX = c.stepX;
            e.DeltaY = c.stepY;
        } else if (c.run == Run::Accelerated) {
            e.FinalSpeed = c.stepX;
            e.X2 = c.x + c.stepY;
        }
    }

    static std::uint64_t MixRow(std::uint64_t hash, int row, const std::uint8_t* pixels,
                                int width) {
        hash = Mix(hash, static_cast<std::uint32_t>(row));
        for (int x = 0; x < width; ++x) {
            hash = Mix(hash, pixels[x]);
        }
        return hash;
    }

    // The pictures of the run, summed up row by row as they are drawn (before the overlay of a
    // finished picture).
    std::uint64_t Checksum(const SceneCase& c, Path path) {
        SetAnswers(c);
        const RunAnswers answers = Experiment.Answers;
        // Another scene set up from its answers in the middle of the run must not disturb it.
        RunAnswers other = answers;
        other.GreyScale = !other.GreyScale;
        other.Relativistic = !other.Relativistic;
        other.WordVelocity = MakeVector(0.5, 0, 0);
        PrepareRun();
        RunProgress& e = Experiment.Run;
        std::uint64_t hash = 0xCBF29CE484222325ull;
        std::vector<std::uint8_t> pixels;
        for (int picture = 0; picture < c.pictures; ++picture) {
            e.CurrentRow = e.PicTop;
            PreparePicture();
            const int width = e.PicRight - e.PicLeft + 1, height = e.PicBottom - e.PicTop + 1;
            pixels.assign(static_cast<std::size_t>(width) * height, 0);
            const PixelSink sink{pixels.data(), width};
            if (path != Path::WindowSteps) {
                const PictureSetup setup =
                    path == Path::SetupFromAnswers
                        ? MakePictureSetupFromAnswers(answers, width, height)
                        : MakePictureSetup(answers, e.Moment, e.Film, width, height);
                if (path == Path::BaselineKernel || path == Path::Sse4Kernel ||
                    path == Path::Avx2Kernel) {
                    const auto kernel = path == Path::BaselineKernel ? RenderPacketRowsBaseline
                                        : path == Path::Sse4Kernel   ? RenderPacketRowsSse4
                                                                     : RenderPacketRowsAvx2;
                    if (c.rowStep == 1) {
                        kernel(setup, 0, height - 1, pixels.data(), width);  // in bands
                    } else {
                        for (int row = 0; row < height; row += c.rowStep) {
                            kernel(setup, row, row, pixels.data(), width);
                        }
                    }
                } else if (c.rowStep == 1) {
                    RenderPicture(setup, sink, 3);
                } else {
                    for (int row = 0; row < height; row += c.rowStep) {
                        RenderRows(setup, row, row, sink);
                    }
                }
            }
            for (int row = 0; row < height; row += c.rowStep) {
                std::uint8_t* line = pixels.data() + static_cast<std::size_t>(row) * width;
                if (path == Path::WindowSteps) {
                    e.CurrentRow = e.PicTop + row;
                    RenderRow();
                    for (int x = 0; x < width; ++x) {
                        line[x] = PointIndexAt(e.PicLeft + x, e.PicTop + row);
                    }
                    if (row == 0) {
                        MakePictureSetupFromAnswers(other, 40, 30);
                    }
                }
                hash = MixRow(hash, row, line, width);
            }
            MoveToNextPicture();
        }
        return hash;
    }
};

TEST_P(PictureChecksumTest, WindowStepsDrawTheRecordedPicture) {
    const SceneCase& c = GetParam();
    const std::uint64_t hash = Checksum(c, Path::WindowSteps);
    EXPECT_EQ(hash, c.checksum) << c.name << " 0x" << std::hex << hash << "ull";
}

TEST_P(PictureChecksumTest, SetupRowsDrawTheRecordedPicture) {
    const SceneCase& c = GetParam();
    EXPECT_EQ(Checksum(c, Path::SetupRows), c.checksum);
}

TEST_P(PictureChecksumTest, BaselineKernelDrawsTheRecordedPicture) {
    const SceneCase& c = GetParam();
    EXPECT_EQ(Checksum(c, Path::BaselineKernel), c.checksum);
}

// The pictures above come from the widest kernel that the processor runs: the narrower ones are
// held to them as well.
TEST_P(PictureChecksumTest, Sse4KernelDrawsTheRecordedPicture) {
    if (!Sse4RowKernelRuns()) {
        GTEST_SKIP() << "no SSE4.1 kernel here";
    }
    const SceneCase& c = GetParam();
    EXPECT_EQ(Checksum(c, Path::Sse4Kernel), c.checksum);
}

TEST_P(PictureChecksumTest, Avx2KernelDrawsTheRecordedPicture) {
    if (!Avx2RowKernelRuns()) {
        GTEST_SKIP() << "no AVX2 kernel here";
    }
    const SceneCase& c = GetParam();
    EXPECT_EQ(Checksum(c, Path::Avx2Kernel), c.checksum);
}

// RELCAM_ROW_KERNEL names a kernel where it runs here; else the widest below it, or (unknown
// or unset) the widest of all, runs.
TEST(RowKernelChoiceTest, TakesTheNamedKernelWhereItRuns) {
    const RowKernel widest = Avx512RowKernelRuns() ? RowKernel::Avx512
                             : Avx2RowKernelRuns() ? RowKernel::Avx2
                             : Sse4RowKernelRuns() ? RowKernel::Sse4
                                                   : RowKernel::Baseline;
    const RowKernel sse4 = Sse4RowKernelRuns() ? RowKernel::Sse4 : RowKernel::Baseline;
    const struct {
        const char* asked;
        RowKernel taken;
    } cases[] = {
        {nullptr, widest},
        {"", widest},
        {"avx9", widest},
        {"AVX2", widest},
        {"baseline", RowKernel::Baseline},
        {"sse4", sse4},
        {"avx2", Avx2RowKernelRuns() ? RowKernel::Avx2 : sse4},
        {"avx512", widest},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RowKernelFor(c.asked, false), c.taken) << (c.asked ? c.asked : "(unset)");
    }
    EXPECT_STREQ(RowKernelName(RowKernelFor("baseline", false)), "baseline");
}

// The set-up made from the answers alone gives the first large picture of the run.
using SetupFromAnswersTest = PictureChecksumTest;
TEST_P(SetupFromAnswersTest, DrawsTheFirstLargePicture) {
    const SceneCase& c = GetParam();
    EXPECT_EQ(Checksum(c, Path::SetupFromAnswers), c.checksum);
}

std::vector<SceneCase> SingleLargeSequencePictures() {
    std::vector<SceneCase> scenes;
    for (const SceneCase& c : Scenes) {
        if (c.size == Size::Large && c.pictures == 1) {
            scenes.push_back(c);
        }
    }
    return scenes;
}

INSTANTIATE_TEST_SUITE_P(EveryMode, PictureChecksumTest, ::testing::ValuesIn(Scenes),
                         [](const ::testing::TestParamInfo<SceneCase>& info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(LargePictures, SetupFromAnswersTest,
                         ::testing::ValuesIn(SingleLargeSequencePictures()),
                         [](const ::testing::TestParamInfo<SceneCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace relcam::testing
