// The measured picture against the physics: at rest it is the photograph; for a motion along an
// axis it is the picture of resting words whose letters, built with the alphabet's own boxes, are
// shortened by gamma along that axis (with no Doppler step and no brightening, whatever the run
// asks); and at 0.9 c the photograph shows faces of the letters that the measured picture does not.
// A camera turned to the words looks at where they are measured.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "experiment/picture_setup.h"
#include "experiment/pixel_probe.h"
#include "experiment/renderer.h"
#include "experiment/run_answers.h"
#include "experiment/scene.h"
#include "geometry/alphabet.h"
#include "tests/experiment/fixture.h"
#include "tests/experiment/large_picture.h"

namespace relcam::testing {
namespace {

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

// Moving words stand at the answers' place at the picture's moment: a camera turned to them sees
// the point midway between their centres in the middle column of the measured picture.
TEST_F(MeasuredPictureTest, TheTurnedCameraLooksAtTheWordsWhereTheyAre) {
    for (const bool exact : {false, true}) {
        Motion m{true, false, MakeVector(0.5, -0.6, 0.3), -70, 40, -10, false, false, true};
        m.exact = exact;
        const PictureSetup s = MakePictureSetupFromAnswers(Answers(m, true), Width, Height);
        ASSERT_TRUE(s.TurnCamera && s.Measured);
        const TVector middle = MakeVector(m.x - RestWordSpacing / 2, m.y, m.z);
        const auto& turn = s.CameraTurn.m;
        // The middle's direction in the turned camera's own axes, and the film point there.
        const double x = turn[0][0] * middle.X + turn[1][0] * middle.Y + turn[2][0] * middle.Z;
        const double y = turn[0][1] * middle.X + turn[1][1] * middle.Y + turn[2][1] * middle.Z;
        const double column = (s.FocalLength * y / -x - s.Film.left) * s.Film.scaleX;
        EXPECT_NEAR(column, (Width - 1) / 2.0, 1e-6) << "exact " << exact;
    }
}

// The faces of the letters that a picture shows: each word pixel's point (told by the pixel probe)
// lies on one face of one of its letter's boxes, in the scene as both pictures cast it.
std::map<std::array<int, 4>, int> FacesShown(const PictureSetup& s) {
    std::map<std::array<int, 4>, int> shown;
    for (int row = 0; row < s.Height; ++row) {
        for (int column = 0; column < s.Width; ++column) {
            const PixelStory story = ProbePixel(s, column, row);
            if (story.Object != SeenObject::Word) {
                continue;
            }
            const TVector p = s.Exact ? story.RestPoint : story.NowAt;
            const WordAccelerator& word = story.Word == 1 ? s.Word1 : s.Word2;
            double nearest = 1e-6 * p.Length;
            std::array<int, 4> face{story.Word, story.Letter, -1, -1};
            for (int b = 0; b < MaxLetterBoxes; ++b) {
                const PinholeBox& box =
                    word.Boxes[static_cast<std::size_t>(story.Letter * MaxLetterBoxes + b)];
                for (int f = 0; f < box.FaceCount; ++f) {
                    const PinholeFace& q = box.Faces[static_cast<std::size_t>(f)];
                    const double x = p.X - q.CX, y = p.Y - q.CY, z = p.Z - q.CZ;
                    const double off = std::fabs(x * q.NX + y * q.NY + z * q.NZ);
                    if (off < nearest &&
                        std::fabs(x * q.UX + y * q.UY + z * q.UZ) <= q.HalfU + 1e-6 &&
                        std::fabs(x * q.VX + y * q.VY + z * q.VZ) <= q.HalfV + 1e-6) {
                        nearest = off;
                        face[2] = b;
                        face[3] = f;
                    }
                }
            }
            EXPECT_GE(face[2], 0) << "pixel " << column << "," << row;
            ++shown[face];
        }
    }
    return shown;
}

// Words approaching at 0.9 c are measured contracted and near, filling the picture; their
// photograph, made of light that left them earlier and reaches the camera aberrated from a wide
// cone of their own frame, shows them far, whole, turned and stretched, with many faces that the
// measured picture does not show (at least three with 100 pixels or more). In the runs' model
// (exact for motion along an axis) and exact, also for an oblique motion of the camera.
TEST_F(MeasuredPictureTest, ThePhotographShowsFacesTheMeasuredPictureDoesNot) {
    const Motion cases[] = {
        {true, false, MakeVector(0.9, 0, 0), -40, 0, 0},
        {true, false, MakeVector(0.9, 0, 0), -40, 0, 0, false, false, false, true},
        {true, true, MakeVector(-0.7, -0.55, 0.1), -60, 30, 0, false, false, false, true},
    };
    for (const Motion& m : cases) {
        const auto photographed =
            FacesShown(MakePictureSetupFromAnswers(Answers(m, false), Width, Height));
        const auto measured =
            FacesShown(MakePictureSetupFromAnswers(Answers(m, true), Width, Height));
        int hidden = 0, large = 0;
        for (const auto& [face, pixels] : photographed) {
            if (measured.count(face) == 0) {
                ++hidden;
                large += pixels >= 100;
            }
        }
        EXPECT_GE(large, 3) << "exact " << m.exact;
    }
}

}  // namespace
}  // namespace relcam::testing
