// The row renderer: the grey-scale intensity factor, the Doppler step and the colour rules of
// whole pictures (second word, floor marks, grey levels, the second image of a camera faster
// than light).
#include "experiment/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <set>

#include "experiment/scene.h"
#include "experiment/state.h"
#include "experiment/stepping.h"
#include "geometry/raycast.h"
#include "kernel/console.h"
#include "kernel/palette.h"
#include "tests/experiment/fixture.h"

namespace relcam::testing {
namespace {

using RendererTest = ExperimentTest;

// The grey-scale brightening of a relativistic picture is the square of the Doppler factor of
// the light: 1 / (gamma (1 - beta sin theta))^2, theta measured from the plane perpendicular to
// the motion. The first-order aberration turned most of these pixels black.
TEST(IntensityFactor, RelativisticIsSquareOfDopplerFactor) {
    for (const double beta : {0.3, 0.6, 0.8, 0.99}) {
        const double gamma = 1 / std::sqrt(1 - beta * beta);
        for (const double theta : {-89.0, -60.0, -30.0, 0.0, 12.0, 30.0, 45.0, 60.0, 85.0}) {
            const double t = theta * std::numbers::pi / 180;
            const double expected = 1 / std::pow(gamma * (1 - beta * std::sin(t)), 2);
            const double factor = IntensityFactor(EmissionAngle(theta, beta, gamma), beta, gamma);
            EXPECT_NEAR(factor / expected, 1, 1e-9) << "beta " << beta << " theta " << theta;
        }
    }
    EXPECT_NEAR(IntensityFactor(EmissionAngle(30, 0.8, 1 / 0.6), 0.8, 1 / 0.6), 1, 1e-12);
}

TEST(IntensityFactor, ClassicalKeepsItsFormula) {
    for (const double theta : {-90.0, -45.0, 0.0, 30.0, 89.0, 90.0}) {
        EXPECT_NEAR(EmissionAngle(theta, 0, 1), theta, 1e-9);
        EXPECT_NEAR(IntensityFactor(theta, 0, 1), 1, 1e-6) << theta;
    }
    EXPECT_EQ(IntensityFactor(91, 0, 1), 0);
    EXPECT_NEAR(EmissionAngle(30, 0.5, 1), std::asin(0.5 - 0.5 * 0.75) * 180 / std::numbers::pi,
                1e-12);
    // sin t - beta cos^2 t below -1: no emission angle
    EXPECT_EQ(EmissionAngle(0, 2, 1), 91);
}

// The grey level of a lit surface: the closed form of the factor is used only where it rounds as
// the angles computed with the library's functions do; every level must be theirs, also at the
// speeds where the factor is steep (near c, and a classical camera faster than light), along the
// motion and across it, and where the value lies near a half.
TEST(IntensityFactor, GreyLevelsAreThoseOfTheEmissionAngle) {
    std::mt19937_64 random(161226);
    std::uniform_real_distribution<double> unit(-1, 1);
    int checked = 0;
    for (const double speed : {0.1, 0.6, 0.99, 0.999999, 0.5, 0.9, 1.0, 2.0, 3.0}) {
        PictureSetup s;
        s.Relativistic = speed < 1 && speed != 0.5 && speed != 0.9;  // else classical
        s.Velocity = MakeVector(-speed * 0.8, speed * 0.6, 0);
        s.Beta = s.Velocity.Length;
        s.Gamma = s.Relativistic ? 1 / std::sqrt(1 - s.Beta * s.Beta) : 1.0;
        for (int i = 0; i < 40000; ++i, ++checked) {
            s.Doppler = i % 2 == 0;
            TVector d =
                i % 7 == 0 ? s.Velocity : MakeVector(unit(random), unit(random), unit(random));
            if (i % 11 == 0) {  // across the motion
                d = MakeVector(0.6, 0.8, unit(random) * 1e-3);
            }
            NormalizeVector(d);
            const std::int32_t colour = 1 + i % 255;
            double cosine = DotProduct(d, s.Velocity) / s.Beta;
            cosine = std::clamp(cosine, -1.0, 1.0);
            const double theta = (std::numbers::pi / 2 - ArcCos(cosine)) * 180 / std::numbers::pi;
            const double factor =
                IntensityFactor(EmissionAngle(theta, s.Beta, s.Gamma), s.Beta, s.Gamma);
            std::int32_t expected = RoundColour(colour * factor / 8);
            if (expected > 255 && !s.Doppler) {
                expected = 255;
            }
            ASSERT_EQ(ScaledByIntensity(s, colour, d.X, d.Y, d.Z), expected)
                << "speed " << speed << " ray " << i;
        }
    }
}

TEST(RoundColour, HalvesToEvenAndSaturates) {
    EXPECT_EQ(RoundColour(50.5), 50);
    EXPECT_EQ(RoundColour(51.5), 52);
    EXPECT_EQ(RoundColour(-3.5), -4);
    EXPECT_EQ(RoundColour(NAN), 0);
    EXPECT_GT(RoundColour(INFINITY), 255);
    EXPECT_LT(RoundColour(-1e300), 0);
}

struct DopplerCase {
    bool greyScale, cameraMoves;
    double factor;
    int colour, expected;
};

TEST_F(RendererTest, DopplerStep) {
    PictureSetup setup;
    setup.FloorColour = 210;
    setup.FloorMarkColour = 230;
    const DopplerCase cases[] = {
        {false, true, 0.5, 0, 0},      // black stays black
        {false, true, 0.5, 200, 200},  // the mark colours are not shifted
        {false, true, 2.0, 255, 255},
        {false, false, 0.5, 210, 210},  // the floor rests relative to the camera
        {false, false, 0.5, 230, 230},  // ... and so does the second word's -x face (index 230)
        {false, true, 1.0, 210, 210},
        {false, true, 0.5, 150, 0},    // 615 nm -> 308 nm: invisible, black
        {false, true, 1.1, 100, 134},  // 536.9 nm -> 590.6 nm
        {false, true, INFINITY, 100, 0},
        {true, true, 0.5, 100, 200},
        {true, true, 2.0, 101, 50},   // 50.5 to the even neighbour
        {true, true, 0.5, 250, 255},  // limited to white
    };
    for (const DopplerCase& c : cases) {
        setup.GreyScale = c.greyScale;
        setup.CameraMoves = c.cameraMoves;
        EXPECT_EQ(IntensityToColour(setup, c.colour, c.factor), c.expected)
            << c.greyScale << c.cameraMoves << " " << c.factor << " " << c.colour;
    }
}

// A single small picture of the given scene, rendered without its last row (which would get
// the overlay lines); the indices of the rendered rows.
class PictureTest : public ExperimentTest {
  protected:
    std::vector<int> Render(bool large = false) {
        RunAnswers& e = Experiment.Answers;
        RunProgress& run = Experiment.Run;
        e.SinglePicture = !large;
        e.LargeAnswer = std::string(large ? "j" : "n");  // a new string: see StartAnswers
        PrepareRun();
        PreparePicture();
        while (run.CurrentRow < run.PicBottom) {
            RenderRow();
        }
        std::vector<int> indices;
        for (int y = run.PicTop; y < run.PicBottom; ++y) {
            for (int x = run.PicLeft; x <= run.PicRight; ++x) {
                indices.push_back(PointIndexAt(x, y));
            }
        }
        return indices;
    }
    void Scene(bool relativistic, bool cameraMoves, bool greyScale, bool doppler, TVector v) {
        RunAnswers& e = Experiment.Answers;
        e.Relativistic = relativistic;
        e.CameraMoves = cameraMoves;
        e.GreyScale = greyScale;
        e.Doppler = doppler;
        e.WordX = -50;
        e.WordY = 0;
        e.WordZ = 0;
        e.FocalLength = 0.025;
        (cameraMoves ? e.CameraVelocity : e.WordVelocity) = v;
    }
    static bool Has(const std::vector<int>& indices, int index) {
        return std::find(indices.begin(), indices.end(), index) != indices.end();
    }
};

TEST_F(PictureTest, SecondWordShowsItsOffsetColours) {
    Scene(false, false, false, false, MakeVector(0, 0, 0));
    const auto indices = Render();
    EXPECT_TRUE(Has(indices, 35));        // first word, side facing the camera
    EXPECT_TRUE(Has(indices, 35 + 110));  // second word through the gaps
    EXPECT_TRUE(Has(indices, 210));       // floor
    const std::set<int> allowed{0, 35, 50, 60, 120, 145, 160, 170, 210, 230};
    for (int index : indices) {
        ASSERT_TRUE(allowed.count(index)) << index;
    }
}

TEST_F(PictureTest, GreyLevelsAtRestAndWithMovingWords) {
    // Nothing moves relative to the camera: a white face seen with the factor 1 is level 32.
    Scene(false, false, true, false, MakeVector(0, 0, 0));
    auto indices = Render();
    EXPECT_EQ(std::set<int>(indices.begin(), indices.end()), (std::set<int>{0, 32, 150, 200}));

    // Moving words with Doppler: the floor keeps its plain levels, the words vary.
    Scene(false, false, true, true, MakeVector(0.3, 0.1, 0));
    indices = Render();
    EXPECT_TRUE(Has(indices, 150));
    EXPECT_TRUE(Has(indices, 200));
    std::set<int> words(indices.begin(), indices.end());
    words.erase(0);
    words.erase(150);
    words.erase(200);
    EXPECT_GT(words.size(), 3u);
}

TEST_F(PictureTest, DopplerShiftsTheWordsNotTheRestingFloor) {
    Scene(false, false, false, true, MakeVector(-0.2, 0, 0));  // receding: longer waves
    const auto indices = Render();
    EXPECT_TRUE(Has(indices, 210));
    EXPECT_TRUE(Has(indices, 230));
    EXPECT_FALSE(Has(indices, 35));
    // 435 nm seen 1.16 to 1.2 times longer: indices 80 to 91.
    EXPECT_TRUE(
        std::any_of(indices.begin(), indices.end(), [](int i) { return i >= 80 && i <= 91; }));
}

TEST_F(PictureTest, FloorMarksOnlyWhenTheCameraMovesAlongX) {
    // A wide-angle camera 5 m above the floor, the words far to its right: it sees the line
    // across the floor under the first word's centre (x = -5) and the mark under itself.
    for (const TVector v : {MakeVector(-0.5, 0, 0), MakeVector(-0.5, 0.1, 0)}) {
        Scene(false, true, false, false, v);
        Experiment.Answers.WordX = -5;
        Experiment.Answers.WordY = 1000;
        Experiment.Answers.WordZ = 40;
        Experiment.Answers.FocalLength = 0.002;
        const auto indices = Render(true);
        const bool alongX = v.Y == 0;
        EXPECT_EQ(Has(indices, 255), alongX);
        EXPECT_EQ(Has(indices, 200), alongX);
        EXPECT_TRUE(Has(indices, 210));
    }
}

TEST_F(PictureTest, CameraFasterThanLightAddsTheSecondImageModulo256) {
    Scene(false, true, false, false, MakeVector(-2, 0, 0));
    const auto indices = Render();
    // Two floor colours 210 and 230 seen along one ray add to 164, 184 or 204.
    EXPECT_TRUE(Has(indices, 164) || Has(indices, 184) || Has(indices, 204));

    Scene(false, true, false, false, MakeVector(-0.9, 0, 0));  // one image only
    const auto slower = Render();
    EXPECT_FALSE(Has(slower, 164) || Has(slower, 184) || Has(slower, 204));
}

TEST_F(PictureTest, GreyRelativisticWordsAtHighSpeedAreLit) {
    // Which pixels show a word: the same geometry in spectrum colours.
    Scene(true, true, false, false, MakeVector(-0.99, 0, 0));
    const auto colours = Render();
    Scene(true, true, true, false, MakeVector(-0.99, 0, 0));
    const auto greys = Render();
    ASSERT_EQ(colours.size(), greys.size());
    const std::set<int> wordColours{35, 50, 60, 120, 145, 160, 170};
    int wordPixels = 0, black = 0;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (wordColours.count(colours[i])) {
            ++wordPixels;
            black += greys[i] == 0;
        }
    }
    EXPECT_GT(wordPixels, 100);
    EXPECT_EQ(black, 0);
}

TEST_F(PictureTest, EscapeEndsThePictureUnfinished) {
    Scene(false, false, false, false, MakeVector(0, 0, 0));
    RunAnswers& e = Experiment.Answers;
    RunProgress& run = Experiment.Run;
    e.SinglePicture = true;
    e.LargeAnswer = std::string("n");  // a new string: see StartAnswers
    PrepareRun();
    PreparePicture();
    RenderRow();
    AddKey('a');
    RenderRow();  // other keys are discarded, one per row
    EXPECT_FALSE(run.Aborted);
    AddKey(27);
    RenderRow();
    EXPECT_TRUE(run.Aborted);
    EXPECT_EQ(run.CurrentRow, run.PicTop + 3);
    EXPECT_EQ(run.FrameNumber, 0);
}

}  // namespace
}  // namespace relcam::testing
