// The camera's picture rectangle and film window, the scene of each picture (Lorentz
// contraction, relative velocity, floor) and the turn of the camera towards the words.
#include "experiment/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

#include "experiment/state.h"
#include "experiment/stepping.h"
#include "kernel/console.h"
#include "tests/experiment/fixture.h"

namespace relcam::testing {
namespace {

using SceneTest = ExperimentTest;

struct RectangleCase {
    bool single;
    const char* large;
    int left, top, right, bottom;
};

TEST_F(SceneTest, PictureRectangleInADrawingAreaOf1000x700) {
    const RectangleCase cases[] = {
        {false, "n", 420, 294, 579, 405},  // small sequence picture, centred
        {true, "N", 420, 294, 579, 405},   // single small picture, centred
        {false, "j", 228, 174, 771, 525},  // large sequence picture, centred
        {true, "j", 50, 96, 950, 690},     // single large picture fills the area below the header
    };
    for (const RectangleCase& c : cases) {
        Experiment.SinglePicture = c.single;
        Experiment.LargeAnswer = c.large;
        PrepareRun();
        const TExperiment& e = Experiment;
        EXPECT_EQ(e.PicLeft, c.left) << c.single << c.large;
        EXPECT_EQ(e.PicTop, c.top) << c.single << c.large;
        EXPECT_EQ(e.PicRight, c.right) << c.single << c.large;
        EXPECT_EQ(e.PicBottom, c.bottom) << c.single << c.large;
        EXPECT_EQ(e.CurrentRow, e.PicTop);
        const double ratio = (e.PicBottom - e.PicTop + 1.0) / (e.PicRight - e.PicLeft + 1.0);
        EXPECT_DOUBLE_EQ(WorldX(e.PicLeft), -0.018);
        EXPECT_DOUBLE_EQ(WorldX(e.PicRight), 0.018);
        EXPECT_DOUBLE_EQ(WorldY(e.PicTop), 0.018 * ratio);
        EXPECT_DOUBLE_EQ(WorldY(e.PicBottom), -0.018 * ratio);
    }
}

struct PictureCase {
    const char* name;
    bool relativistic, cameraMoves;
    double vx;
    double gammaX, letterDepth, wordSpacing, sceneX, secondCentreX;
};
// Named by its case in the test list (instead of a dump of the record's bytes).
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

class ScenePicture : public ExperimentTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(ScenePicture, ContractsWhatTheCameraSeesMoving) {
    const PictureCase& c = GetParam();
    TExperiment& e = Experiment;
    e.Relativistic = c.relativistic;
    e.CameraMoves = c.cameraMoves;
    e.WordX = -50;
    e.WordZ = 10;
    (c.cameraMoves ? e.CameraVelocity : e.WordVelocity) = MakeVector(c.vx, 0, 0);
    PrepareRun();
    PreparePicture();
    EXPECT_DOUBLE_EQ(e.GammaX, c.gammaX);
    EXPECT_DOUBLE_EQ(e.GammaY, 1);
    EXPECT_DOUBLE_EQ(e.GammaZ, 1);
    EXPECT_DOUBLE_EQ(e.LetterDepth, c.letterDepth);
    EXPECT_DOUBLE_EQ(e.LetterWidth, 50);
    EXPECT_DOUBLE_EQ(e.LetterHeight, 90);
    EXPECT_DOUBLE_EQ(e.WordSpacing, c.wordSpacing);
    EXPECT_DOUBLE_EQ(e.SceneX, c.sceneX);
    EXPECT_DOUBLE_EQ(e.WordCentre.X, c.secondCentreX);
    EXPECT_DOUBLE_EQ(e.WordX, -50);
    EXPECT_DOUBLE_EQ(e.Floor.Centre.Z, 10 - 45);  // at the letters' feet
    EXPECT_DOUBLE_EQ(e.RelativeVelocity.X, c.cameraMoves ? -c.vx : c.vx);
    EXPECT_DOUBLE_EQ(e.Speed, std::fabs(c.vx));
    EXPECT_TRUE(e.WordSolid1.Valid);
    EXPECT_TRUE(e.WordSolid2.Valid);
}

INSTANTIATE_TEST_SUITE_P(
    Motion, ScenePicture,
    ::testing::Values(PictureCase{"ClassicalFastCamera", false, true, -2, 1, 10, 150, -50, -200},
                      PictureCase{"RelativisticWord", true, false, -0.6, 1.25, 8, 150, -50, -200},
                      PictureCase{"RelativisticCamera", true, true, -0.6, 1.25, 8, 120, -40, -160}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

TEST_F(SceneTest, WordsAndColoursOfTheRun) {
    TExperiment& e = Experiment;
    e.Relativistic = true;
    e.GreyScale = false;
    PrepareRun();
    EXPECT_EQ(e.Word1Text, "Photon");
    EXPECT_EQ(e.Word2Text, "Lichtuhr");
    EXPECT_EQ(e.Word1Split, 3);
    EXPECT_EQ(e.Word2Split, 4);
    EXPECT_EQ(FaceColourPlusX, 35);
    EXPECT_EQ(FaceColourMinusX, 120);
    EXPECT_EQ(e.FloorColour, 210);
    EXPECT_EQ(e.FloorMarkColour, 230);
    EXPECT_EQ(e.SecondWordOffset, 110);
    e.Relativistic = false;
    e.GreyScale = true;
    PrepareRun();
    EXPECT_EQ(e.Word1Text, "Kompass");
    EXPECT_EQ(e.Word2Text, "Uhrwerk");
    EXPECT_EQ(FaceColourMinusZ, 255);
    EXPECT_EQ(e.FloorColour, 200);
    EXPECT_EQ(e.FloorMarkColour, 150);
    EXPECT_EQ(e.SecondWordOffset, 0);
}

TEST_F(SceneTest, DefaultAcceleratedRunConstants) {
    TExperiment& e = Experiment;
    e.Accelerated = true;
    e.WordX = -50;
    e.X2 = 300;
    e.FinalSpeed = -0.9;
    e.PictureCount = 10;
    PrepareRun();
    const double finalGamma = 1 / std::sqrt(1 - 0.81);
    EXPECT_NEAR(finalGamma, 2.294, 1e-3);
    EXPECT_DOUBLE_EQ(e.StartX, -50);
    EXPECT_DOUBLE_EQ(e.AccelDistance, 350);
    EXPECT_NEAR(e.Acceleration / 3.3278e14, 1, 1e-4);
    EXPECT_NEAR(e.TotalTime / 1.8613e-6, 1, 1e-4);
    EXPECT_DOUBLE_EQ(e.TimeStep, e.TotalTime / 9);
}

// Small final speeds keep their acceleration (gamma - 1 is not lost to rounding) and the
// relativistic run still arrives at X2 with the final speed.
TEST_F(SceneTest, SmallFinalSpeedsStillAccelerate) {
    for (const double speed : {1e-9, 1e-4, 0.5, 0.999999}) {
        TExperiment& e = Experiment;
        e.Accelerated = e.Relativistic = true;
        e.WordX = -50;
        e.X2 = 300;
        e.FinalSpeed = speed;
        e.PictureCount = 4;
        PrepareRun();
        ASSERT_TRUE(MotionCanBeFormed({e.Acceleration, e.TotalTime})) << speed;
        e.Time = 0;
        for (int i = 1; i < e.PictureCount; ++i) {
            MoveToNextPicture();
        }
        EXPECT_NEAR(e.WordX, 300, 1e-6) << speed;
        EXPECT_NEAR(e.Speed / speed, 1, 1e-9) << speed;
    }
    EXPECT_FALSE(MotionCanBeFormed(AcceleratedMotionFor(1e-200, 350)));
    EXPECT_NEAR(GammaMinusOne(1e-9), 5e-19, 1e-30);
}

TEST_F(SceneTest, CameraTurnShowsTheApparentMidpoint) {
    TExperiment& e = Experiment;
    e.WordSpacing = 150;
    const TVector centre = MakeVector(-50, 20, 0);
    struct Case {
        bool relativistic, cameraMoves;
        TVector velocity;
    };
    const Case cases[] = {
        {true, false, MakeVector(0, 0, 0)},    // at rest: straight at the midpoint
        {true, false, MakeVector(0.6, 0, 0)},  // light-travel time from the moving midpoint
        {false, true, MakeVector(-2, 0, 0)},   // classical moving camera: t = |T|
    };
    for (const Case& c : cases) {
        e.Relativistic = c.relativistic;
        e.CameraMoves = c.cameraMoves;
        const TMatrix turn = TurnCameraToWord(centre, c.velocity);
        const TVector mid = MakeVector(-125, 20, 0);
        double t = mid.Length;
        if (!c.cameraMoves) {
            // |mid - t v| = t, the larger root
            const double b = DotProduct(mid, c.velocity),
                         beta2 = c.velocity.Length * c.velocity.Length;
            t = (-b + std::sqrt(b * b + (1 - beta2) * mid.Length * mid.Length)) / (1 - beta2);
        }
        const TVector seen = MakeVector(mid.X - t * c.velocity.X, mid.Y - t * c.velocity.Y, 0);
        TVector axis = MakeVector(1, 0, 0);
        ApplyMatrix(turn, axis);
        // The picture centre's light comes from the apparent midpoint towards the camera.
        EXPECT_NEAR(axis.X, -seen.X / seen.Length, 1e-12);
        EXPECT_NEAR(axis.Y, -seen.Y / seen.Length, 1e-12);
        EXPECT_NEAR(axis.Z, 0, 1e-12);
    }
}

TEST_F(SceneTest, CameraTurnsToWordsFarAway) {
    // |T|^2 is beyond any double here. Words straight to the side moving with 0.6 c along x
    // are seen where they were when the light left: relativistically T - 1.25 |T| V, for the
    // classical moving camera T - |T| V.
    Experiment.WordSpacing = 150;
    for (const bool cameraMoves : {false, true}) {
        Experiment.CameraMoves = cameraMoves;
        Experiment.Relativistic = !cameraMoves;
        const double tau = cameraMoves ? 1.0 : 1.25;
        const double length = std::hypot(0.6 * tau, 1.0);
        TVector axis = MakeVector(1, 0, 0);
        ApplyMatrix(TurnCameraToWord(MakeVector(-50, 1e200, 0), MakeVector(0.6, 0, 0)), axis);
        EXPECT_NEAR(axis.X, 0.6 * tau / length, 1e-9) << cameraMoves;
        EXPECT_NEAR(axis.Y, -1 / length, 1e-9) << cameraMoves;
    }
    // A midpoint at the camera itself: no direction to turn to, and no NaN.
    Experiment.CameraMoves = false;
    TVector axis = MakeVector(1, 0, 0);
    ApplyMatrix(TurnCameraToWord(MakeVector(75, 0, 0), MakeVector(0.6, 0, 0)), axis);
    EXPECT_FALSE(std::isnan(axis.X) || std::isnan(axis.Y));
}

}  // namespace
}  // namespace relcam::testing
