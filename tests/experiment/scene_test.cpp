// The camera's picture rectangle and film window, the scene of each picture (Lorentz
// contraction, relative velocity, floor), the run's motion and the turn of the camera towards
// the words.
#include "experiment/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

#include "experiment/picture_setup.h"
#include "experiment/run_motion.h"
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
        Experiment.Answers.SinglePicture = c.single;
        Experiment.Answers.LargeAnswer = c.large;
        PrepareRun();
        const RunProgress& e = Experiment.Run;
        EXPECT_EQ(e.PicLeft, c.left) << c.single << c.large;
        EXPECT_EQ(e.PicTop, c.top) << c.single << c.large;
        EXPECT_EQ(e.PicRight, c.right) << c.single << c.large;
        EXPECT_EQ(e.PicBottom, c.bottom) << c.single << c.large;
        EXPECT_EQ(e.CurrentRow, e.PicTop);
        // The film's edges lie on the centres of the outer pixels.
        const double ratio = (e.PicBottom - e.PicTop + 1.0) / (e.PicRight - e.PicLeft + 1.0);
        const FilmWindow& f = e.Film;
        EXPECT_DOUBLE_EQ(f.left, -0.018);
        EXPECT_DOUBLE_EQ((e.PicRight - e.PicLeft) / f.scaleX + f.left, 0.018);
        EXPECT_DOUBLE_EQ(f.top, 0.018 * ratio);
        EXPECT_DOUBLE_EQ(-(e.PicBottom - e.PicTop) / f.scaleY + f.top, -0.018 * ratio);
    }
}

struct PictureCase {
    const char* name;
    bool relativistic, cameraMoves;
    double vx;
    double letterDepth, wordSpacing, sceneX;
};
// Named by its case in the test list (instead of a dump of the answers' bytes).
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

class ScenePicture : public ExperimentTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(ScenePicture, ContractsWhatTheCameraSeesMoving) {
    const PictureCase& c = GetParam();
    RunAnswers a = StartAnswers();
    a.Relativistic = c.relativistic;
    a.CameraMoves = c.cameraMoves;
    a.WordX = -50;
    a.WordZ = 10;
    a.FocalLength = 0.025;
    (c.cameraMoves ? a.CameraVelocity : a.WordVelocity) = MakeVector(c.vx, 0, 0);
    const RunAnswers before = a;
    const PictureSetup s = MakePictureSetup(a, MomentOfAnswers(a), PictureFilm(544, 352), 544, 352);
    EXPECT_DOUBLE_EQ(s.LetterDepth, c.letterDepth);
    EXPECT_DOUBLE_EQ(s.LetterWidth, 50);
    EXPECT_DOUBLE_EQ(s.WordSpacing, c.wordSpacing);
    EXPECT_DOUBLE_EQ(s.SceneX, c.sceneX);
    EXPECT_DOUBLE_EQ(s.Floor.Centre.Z, 10 - 45);  // at the letters' feet
    EXPECT_DOUBLE_EQ(s.Velocity.X, c.cameraMoves ? -c.vx : c.vx);
    EXPECT_DOUBLE_EQ(s.Gamma, c.relativistic ? 1.25 : 1);
    EXPECT_EQ(a.WordX, before.WordX);  // the answers keep the rest-frame position
}

INSTANTIATE_TEST_SUITE_P(
    Motion, ScenePicture,
    ::testing::Values(PictureCase{"ClassicalFastCamera", false, true, -2, 10, 150, -50},
                      PictureCase{"RelativisticWord", true, false, -0.6, 8, 150, -50},
                      PictureCase{"RelativisticCamera", true, true, -0.6, 8, 120, -40}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

TEST_F(SceneTest, WordsAndColoursOfTheRun) {
    const RunWords relativistic = WordsOfRun(true), classical = WordsOfRun(false);
    EXPECT_EQ(relativistic.first, "Photon");
    EXPECT_EQ(relativistic.second, "Lichtuhr");
    EXPECT_EQ(relativistic.firstSplit, 3);
    EXPECT_EQ(relativistic.secondSplit, 4);
    EXPECT_EQ(classical.first, "Kompass");
    EXPECT_EQ(classical.second, "Uhrwerk");

    RunAnswers& a = Experiment.Answers;
    a.Relativistic = true;
    a.GreyScale = false;
    PrepareRun();
    EXPECT_EQ(WordFaceColours(false).PlusX, 35);
    EXPECT_EQ(WordFaceColours(false).MinusX, 120);
    PictureSetup s = MakePictureSetupFromAnswers(a, 160, 112);
    EXPECT_EQ(s.FloorColour, 210);
    EXPECT_EQ(s.FloorMarkColour, 230);
    EXPECT_EQ(s.SecondWordOffset, 110);
    a.Relativistic = false;
    a.GreyScale = true;
    PrepareRun();
    EXPECT_EQ(WordFaceColours(true).MinusZ, 255);
    s = MakePictureSetupFromAnswers(a, 160, 112);
    EXPECT_EQ(s.FloorColour, 200);
    EXPECT_EQ(s.FloorMarkColour, 150);
    EXPECT_EQ(s.SecondWordOffset, 0);
}

TEST_F(SceneTest, DefaultAcceleratedRunConstants) {
    RunAnswers a;
    a.Accelerated = true;
    a.WordX = -50;
    a.X2 = 300;
    a.FinalSpeed = -0.9;
    a.PictureCount = 10;
    const RunMotion m = MotionOfRun(a);
    const double finalGamma = 1 / std::sqrt(1 - 0.81);
    EXPECT_NEAR(finalGamma, 2.294, 1e-3);
    EXPECT_DOUBLE_EQ(m.StartX, -50);
    EXPECT_NEAR(m.Acceleration / 3.3278e14, 1, 1e-4);
    EXPECT_NEAR(m.TotalTime / 1.8613e-6, 1, 1e-4);
    EXPECT_DOUBLE_EQ(m.TimeStep, m.TotalTime / 9);
}

// Small final speeds keep their acceleration (gamma - 1 is not lost to rounding) and the
// relativistic run still arrives at X2 with the final speed.
TEST_F(SceneTest, SmallFinalSpeedsStillAccelerate) {
    for (const double speed : {1e-9, 1e-4, 0.5, 0.999999}) {
        RunAnswers a;
        a.Accelerated = a.Relativistic = true;
        a.WordX = -50;
        a.X2 = 300;
        a.FinalSpeed = speed;
        a.PictureCount = 4;
        const RunMotion motion = MotionOfRun(a);
        ASSERT_TRUE(MotionCanBeFormed({motion.Acceleration, motion.TotalTime})) << speed;
        PictureMoment m = FirstMoment(a);
        for (int i = 1; i < a.PictureCount; ++i) {
            EXPECT_FALSE(RunHasEnded(a, motion, m)) << speed;
            m = NextMoment(a, motion, m);
        }
        EXPECT_FALSE(RunHasEnded(a, motion, m)) << speed;
        EXPECT_TRUE(RunHasEnded(a, motion, NextMoment(a, motion, m))) << speed;
        EXPECT_NEAR(m.WordX, 300, 1e-6) << speed;
        EXPECT_NEAR(m.WordVelocity.X / speed, 1, 1e-9) << speed;
    }
    EXPECT_FALSE(MotionCanBeFormed(AcceleratedMotionFor(1e-200, 350)));
    EXPECT_NEAR(GammaMinusOne(1e-9), 5e-19, 1e-30);
}

TEST_F(SceneTest, CameraTurnShowsTheApparentMidpoint) {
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
        const TMatrix turn =
            TurnCameraToWord(centre, c.velocity, 150, c.cameraMoves, c.relativistic);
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
    for (const bool cameraMoves : {false, true}) {
        const double tau = cameraMoves ? 1.0 : 1.25;
        const double length = std::hypot(0.6 * tau, 1.0);
        TVector axis = MakeVector(1, 0, 0);
        ApplyMatrix(TurnCameraToWord(MakeVector(-50, 1e200, 0), MakeVector(0.6, 0, 0), 150,
                                     cameraMoves, !cameraMoves),
                    axis);
        EXPECT_NEAR(axis.X, 0.6 * tau / length, 1e-9) << cameraMoves;
        EXPECT_NEAR(axis.Y, -1 / length, 1e-9) << cameraMoves;
    }
    // A midpoint at the camera itself: no direction to turn to, and no NaN.
    TVector axis = MakeVector(1, 0, 0);
    ApplyMatrix(TurnCameraToWord(MakeVector(75, 0, 0), MakeVector(0.6, 0, 0), 150, false, true),
                axis);
    EXPECT_FALSE(std::isnan(axis.X) || std::isnan(axis.Y));
}

}  // namespace
}  // namespace relcam::testing
