// The pixel probe against the pixels and the physics: its story names what the pixel shows (the
// very palette index, and the word or the floor its colour belongs to) for every pixel of random
// pictures of every kind; light travels at c in the camera's frame; the exact Doppler factor of
// moving words seen by a resting camera is 1 / (gamma (1 + beta . seen direction)); and the
// direction in which a point is seen follows the aberration formula from its place in the words'
// rest frame.
#include "experiment/pixel_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "experiment/picture_setup.h"
#include "experiment/renderer.h"
#include "experiment/run_answers.h"
#include "experiment/scene.h"
#include "tests/experiment/fixture.h"

namespace relcam::testing {
namespace {

std::vector<std::uint8_t> Render(const PictureSetup& s) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(s.Width) * s.Height);
    RenderPicture(s, PixelSink{pixels.data(), s.Width}, 2);
    return pixels;
}

RunAnswers Moving(bool cameraMoves, const TVector& v, double x, double y, double z) {
    RunAnswers e = StartAnswers();
    e.Relativistic = true;
    e.CameraMoves = cameraMoves;
    e.CameraVelocity = e.WordVelocity = TVector{};
    (cameraMoves ? e.CameraVelocity : e.WordVelocity) = v;
    e.WordX = x;
    e.WordY = y;
    e.WordZ = z;
    e.FocalLength = 0.025;
    return e;
}

// The stories of every other pixel of every other row that show a word; how many.
template <class Check>
int ForEachWordStory(const PictureSetup& s, Check check) {
    int words = 0;
    for (int row = 0; row < s.Height; row += 2) {
        for (int column = 0; column < s.Width; column += 2) {
            const PixelStory story = ProbePixel(s, column, row);
            if (story.Object == SeenObject::Word) {
                ++words;
                check(story);
            }
        }
    }
    return words;
}

class PixelProbeTest : public ExperimentTest {};

TEST_F(PixelProbeTest, TheStoryIsWhatThePixelShows) {
    std::mt19937 random(20261217);
    const auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    const auto chance = [&](double p) { return uniform(0, 1) < p; };
    std::set<SeenObject> objects;
    for (int picture = 0; picture < 24; ++picture) {
        RunAnswers e = StartAnswers();
        e.Relativistic = chance(0.7);
        e.CameraMoves = chance(0.5);
        e.GreyScale = chance(0.3);
        e.Doppler = chance(0.4);
        e.TurnCamera = chance(0.4);
        e.Exact = e.Relativistic && chance(0.5);
        e.Measured = chance(0.3);
        e.AllAround = chance(0.15);
        // Slower than light, but for a classical camera up to twice as fast (the second image).
        const double speed = e.Relativistic || !e.CameraMoves ? uniform(0, 0.95) : uniform(0, 2);
        TVector v = MakeVector(uniform(-1, 1), uniform(-1, 1), uniform(-0.3, 0.3));
        NormalizeVector(v);
        v = MakeVector(v.X * speed, v.Y * speed, v.Z * speed);
        if (chance(0.3)) {
            v = MakeVector(-speed, 0, 0);  // along x: the floor's marks
        }
        e.CameraVelocity = e.WordVelocity = TVector{};
        (e.CameraMoves ? e.CameraVelocity : e.WordVelocity) = v;
        e.WordX = uniform(-150, -40);
        e.WordY = uniform(-60, 60);
        e.WordZ = uniform(-20, 20);
        e.FocalLength = uniform(0.01, 0.05);
        e.Heading = chance(0.3) ? uniform(-60, 60) : 0;
        const PictureSetup s = MakePictureSetupFromAnswers(e, 160, 112);
        const std::vector<std::uint8_t> pixels = Render(s);
        const SceneColours& c = SceneColoursOf(e.GreyScale);
        const std::set<int> first{c.plusX, c.minusX, c.plusY, c.minusY, c.plusZ, c.minusZ};
        std::set<int> second;
        for (const int colour : first) {
            second.insert(colour + c.secondWordOffset);
        }
        const std::set<int> floor{c.floor, c.floorMark, FloorLineColour, CameraMarkColour};
        // Without the Doppler step and the grey levels the colour says what is seen.
        const bool plain = !s.Doppler && !s.GreyScale && !s.SecondImage;
        int differing = 0;
        for (int row = 0; row < s.Height; ++row) {
            for (int column = 0; column < s.Width; ++column) {
                const PixelStory story = ProbePixel(s, column, row);
                const int pixel = pixels[static_cast<std::size_t>(row) * s.Width + column];
                objects.insert(story.Object);
                if (story.Colour != pixel && ++differing <= 3) {
                    ADD_FAILURE() << "picture " << picture << " pixel " << column << "," << row
                                  << ": " << pixel << ", the story " << story.Colour;
                }
                if (!plain) {
                    continue;
                }
                switch (story.Object) {
                    case SeenObject::Sky:
                        EXPECT_EQ(pixel, 0);
                        break;
                    case SeenObject::Word:
                        EXPECT_TRUE((story.Word == 1 ? first : second).count(pixel))
                            << "picture " << picture << " word " << story.Word << " colour "
                            << pixel;
                        EXPECT_GE(story.Letter, 0);
                        break;
                    case SeenObject::Floor:
                        EXPECT_TRUE(floor.count(pixel)) << "picture " << picture;
                        break;
                }
            }
        }
        EXPECT_EQ(differing, 0) << "picture " << picture;
    }
    EXPECT_EQ(objects.size(), 3u);
}

// Every pixel's light, in the photographs where light travels at c in the camera's frame: the
// relativistic ones (the runs' model and exact) and the classical ones with moving words.
TEST_F(PixelProbeTest, LightTravelsAtTheSpeedOfLight) {
    struct Case {
        bool relativistic, cameraMoves, exact;
        TVector velocity;
    };
    const Case cases[] = {
        {true, false, false, MakeVector(0.8, 0, 0)},
        {true, true, false, MakeVector(-0.6, 0.5, 0)},
        {true, false, true, MakeVector(0.5, -0.6, 0.2)},
        {true, true, true, MakeVector(-0.7, -0.5, 0)},
        {false, false, false, MakeVector(0.9, 0.3, 0)},
    };
    for (const Case& c : cases) {
        RunAnswers e = Moving(c.cameraMoves, c.velocity, -70, 20, 0);
        e.Relativistic = c.relativistic;
        e.Exact = c.exact;
        const PictureSetup s = MakePictureSetupFromAnswers(e, 160, 112);
        int told = 0;
        for (int row = 0; row < s.Height; row += 3) {
            for (int column = 0; column < s.Width; column += 3) {
                const PixelStory story = ProbePixel(s, column, row);
                if (story.Object == SeenObject::Sky) {
                    continue;
                }
                ++told;
                const double travelled = -story.EmittedAt * LightSpeed;
                ASSERT_GT(travelled, 0);
                EXPECT_NEAR(travelled, story.EmittedFrom.Length, 1e-9 * travelled)
                    << "pixel " << column << "," << row;
                // And it came from where the point is seen.
                EXPECT_NEAR(DotProduct(story.EmittedFrom, story.SeenDirection),
                            story.EmittedFrom.Length, 1e-9 * travelled);
            }
        }
        EXPECT_GT(told, 500);
    }
}

// Words moving obliquely past a resting camera, exact: their light at the frequency
// 1 / (gamma (1 + beta . seen direction)) times the emitted one, and each point seen, from its
// place p' in the words' frame, where aberration puts it: the camera moves with u = -beta there,
// so cos(seen, u) = (cos(p', u) + beta) / (1 + beta cos(p', u)), in the plane of p' and u.
TEST_F(PixelProbeTest, DopplerAndAberrationOfTheExactPicture) {
    const TVector v = MakeVector(0.5, -0.6, 0.3);
    const double beta = v.Length, gamma = 1 / std::sqrt(1 - beta * beta);
    RunAnswers e = Moving(false, v, -80, 10, 0);
    e.Exact = true;
    const PictureSetup s = MakePictureSetupFromAnswers(e, 160, 112);
    ASSERT_TRUE(s.Exact);
    TVector u = MakeVector(-v.X, -v.Y, -v.Z);
    NormalizeVector(u);
    const int words = ForEachWordStory(s, [&](const PixelStory& story) {
        EXPECT_NEAR(story.Doppler, 1 / (gamma * (1 + DotProduct(v, story.SeenDirection))),
                    1e-12 * story.Doppler);
        EXPECT_NEAR(story.ReceivedNm, story.EmittedNm / story.Doppler, 1e-9);
        TVector rest = story.RestPoint;
        NormalizeVector(rest);
        const double restCos = DotProduct(rest, u);
        EXPECT_NEAR(DotProduct(story.SeenDirection, u), (restCos + beta) / (1 + beta * restCos),
                    1e-9);
        const TVector normal = CrossProduct(rest, u);
        EXPECT_NEAR(DotProduct(story.SeenDirection, normal), 0, 1e-9);
    });
    EXPECT_GT(words, 300);
}

// The measured picture tells where the point is at the picture's moment: no light travels, no
// colour changes, nothing brightens.
TEST_F(PixelProbeTest, TheMeasuredPictureTellsThePointNow) {
    RunAnswers e = Moving(true, MakeVector(-0.6, 0.5, 0), -70, 20, 0);
    e.Exact = true;
    e.Measured = true;
    const PictureSetup s = MakePictureSetupFromAnswers(e, 160, 112);
    const int words = ForEachWordStory(s, [](const PixelStory& story) {
        EXPECT_FALSE(story.LightTravels);
        EXPECT_EQ(story.EmittedAt, 0);
        EXPECT_NEAR(story.AberrationDegrees, 0, 1e-6);
        EXPECT_EQ(story.Doppler, 1);
        EXPECT_EQ(story.Brightness, 1);
    });
    EXPECT_GT(words, 300);
}

// The story as text for a student: each number with its unit, German with a decimal comma.
TEST_F(PixelProbeTest, TheStoryReadsInBothLanguages) {
    RunAnswers e = Moving(false, MakeVector(0.6, 0.5, 0), -50, 0, 0);
    const PictureSetup s = MakePictureSetupFromAnswers(e, 544, 352);
    const PixelStory story = ProbePixel(s, 300, 230);
    ASSERT_EQ(story.Object, SeenObject::Word);
    const auto joined = [&](int language) {
        std::string text;
        for (const std::string& line : PixelStoryLines(story, language)) {
            text += line + "\n";
        }
        return text;
    };
    const std::string german = joined(1), english = joined(2);
    for (const char* part : {"Pixel (300, 230): Wort 1, Buchstabe 4", " ns vor dem Bild", " m Weg",
                             "Winkel dazwischen ", "°", "Doppler-Faktor 1,403", " nm, ultraviolett",
                             "Helligkeitsfaktor 1,968"}) {
        EXPECT_NE(german.find(part), std::string::npos) << part << " in\n" << german;
    }
    for (const char* part : {"Pixel (300, 230): word 1, letter 4", " ns before the picture",
                             " m of travel", "angle between them ", "Doppler factor 1.403",
                             " nm, ultraviolet", "brightness factor 1.968"}) {
        EXPECT_NE(english.find(part), std::string::npos) << part << " in\n" << english;
    }
    const PixelStory sky = ProbePixel(s, 100, 20);
    ASSERT_EQ(sky.Object, SeenObject::Sky);
    EXPECT_EQ(PixelStoryLines(sky, 2).front(), "Pixel (100, 20): sky, nothing is seen here");
}

}  // namespace
}  // namespace relcam::testing
