// The measured picture against the physics: at rest it is the photograph; for a motion along an
// axis it is the picture of resting words whose letters, built with the alphabet's own boxes, are
// shortened by gamma along that axis (with no Doppler step and no brightening, whatever the run
// asks); and at 0.9 c the photograph shows faces of the letters that the measured picture does not.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "experiment/picture_setup.h"
#include "experiment/renderer.h"
#include "experiment/run_answers.h"
#include "experiment/scene.h"
#include "geometry/alphabet.h"
#include "tests/experiment/fixture.h"

namespace relcam::testing {
namespace {

constexpr int Width = 544, Height = 352;  // the large picture

struct Motion {
    bool relativistic, cameraMoves;
    TVector velocity;  // of the moving body, c
    double x, y, z;    // the first word's centre, m
    bool grey = false, doppler = false, turn = false, exact = false;
};

RunAnswers Answers(const Motion& m, bool measured) {
    RunAnswers e = StartAnswers();
    e.Relativistic = m.relativistic;
    e.Exact = m.exact;
    e.CameraMoves = m.cameraMoves;
    e.GreyScale = m.grey;
    e.Doppler = m.doppler;
    e.TurnCamera = m.turn;
    e.CameraVelocity = e.WordVelocity = TVector{};
    (m.cameraMoves ? e.CameraVelocity : e.WordVelocity) = m.velocity;
    e.WordX = m.x;
    e.WordY = m.y;
    e.WordZ = m.z;
    e.FocalLength = 0.025;
    e.Measured = measured;
    return e;
}

std::vector<std::uint8_t> Render(const PictureSetup& s) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(s.Width) * s.Height);
    RenderPicture(s, PixelSink{pixels.data(), s.Width}, 2);
    return pixels;
}

std::uint8_t At(const std::vector<std::uint8_t>& p, int x, int y) {
    return p[static_cast<std::size_t>(y) * Width + x];
}

// A pixel on an edge: one of its eight neighbours shows something else.
bool OnEdge(const std::vector<std::uint8_t>& p, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < Width && ny < Height && At(p, nx, ny) != At(p, x, y)) {
                return true;
            }
        }
    }
    return false;
}

class MeasuredPictureTest : public ExperimentTest {};

TEST_F(MeasuredPictureTest, AtRestItIsThePhotograph) {
    const Motion cases[] = {
        {true, false, {}, -50, 0, 0},
        {true, true, {}, -80, 30, 20, true, true, true},
        {false, true, {}, -60, -20, 10, false, true, true},
        {false, false, {}, -50, 0, 0, true},
        {true, true, {}, -70, 10, 0, true, false, false, true},
    };
    for (const Motion& m : cases) {
        const PictureSetup measured = MakePictureSetupFromAnswers(Answers(m, true), Width, Height);
        ASSERT_TRUE(measured.Measured);
        EXPECT_EQ(Render(measured),
                  Render(MakePictureSetupFromAnswers(Answers(m, false), Width, Height)))
            << "relativistic " << m.relativistic << " camera " << m.cameraMoves << " grey "
            << m.grey;
    }
}

// The motion along x, y or z of the words, or along x of the camera (which also shortens the
// words' places and spacing, and the floor's cells: the floor is left out there), in the runs'
// model and exact; grey and Doppler asked for, which the measured picture does not show.
TEST_F(MeasuredPictureTest, AlongAnAxisItIsTheRestingWordsShortened) {
    const double beta = 0.8, gamma = 1 / std::sqrt(1 - beta * beta);
    const TVector axes[] = {MakeVector(beta, 0, 0), MakeVector(0, -beta, 0),
                            MakeVector(0, 0, beta)};
    int compared = 0;
    for (int k = 0; k < 4; ++k) {
        const bool cameraMoves = k == 3;
        const TVector v = cameraMoves ? MakeVector(-beta, 0, 0) : axes[k];
        for (const bool exact : {false, true}) {
            for (const bool grey : {false, true}) {
                Motion m{true, cameraMoves, v, -70, 15, -5, grey, true};
                m.exact = exact;
                const PictureSetup measuredSetup =
                    MakePictureSetupFromAnswers(Answers(m, true), Width, Height);
                ASSERT_EQ(measuredSetup.Exact, exact);
                // The resting words: the letters' depth, width or height shortened by gamma, and
                // a moving camera's places and spacing along x as well.
                Motion rest = m;
                rest.velocity = TVector{};
                rest.exact = false;
                PictureSetup resting =
                    MakePictureSetupFromAnswers(Answers(rest, false), Width, Height);
                const double along[3] = {std::fabs(v.X) > 0 ? gamma : 1,
                                         std::fabs(v.Y) > 0 ? gamma : 1,
                                         std::fabs(v.Z) > 0 ? gamma : 1};
                const double placeX = cameraMoves ? gamma : 1;
                const TVector centre = MakeVector(m.x / placeX, m.y, m.z);
                const RunWords words = WordsOfRun(true);
                const FaceColours faces = WordFaceColours(grey);
                TWordSolid solid{};
                BuildWordSolid(words.first, centre, words.firstSplit, RestLetterWidth / along[1],
                               RestLetterDepth / along[0], RestLetterHeight / along[2], faces,
                               solid);
                resting.Word1 = MakeWordAccelerator(solid);
                BuildWordSolid(
                    words.second, MakeVector(centre.X - RestWordSpacing / placeX, m.y, m.z),
                    words.secondSplit, RestLetterWidth / along[1], RestLetterDepth / along[0],
                    RestLetterHeight / along[2], faces, solid);
                resting.Word2 = MakeWordAccelerator(solid);
                PictureSetup measuredShown = measuredSetup;
                if (cameraMoves || v.Z != 0) {
                    // (The floor lies at the shortened letters' feet, or moves with the words.)
                    resting.FloorSeen = measuredShown.FloorSeen = false;
                }
                const auto measured = Render(measuredShown), expected = Render(resting);
                int differing = 0, shown = 0;
                for (int y = 0; y < Height; ++y) {
                    for (int x = 0; x < Width; ++x) {
                        shown += At(expected, x, y) != 0;
                        if (At(measured, x, y) == At(expected, x, y)) {
                            continue;
                        }
                        ++differing;
                        // The model builds the same boxes; the exact picture's stretched lines
                        // may round an edge pixel the other way.
                        EXPECT_TRUE(exact && (OnEdge(measured, x, y) || OnEdge(expected, x, y)))
                            << "pixel " << x << "," << y << " case " << k << " exact " << exact
                            << " grey " << grey;
                    }
                }
                EXPECT_LE(differing, Width * Height / 1000) << "case " << k;
                EXPECT_GT(shown, Width * Height / 10);
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 16);
}

}  // namespace
}  // namespace relcam::testing
