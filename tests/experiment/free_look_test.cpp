// The free look, the wide view and the all-around picture against single rays and plain
// geometry: every pixel of a turned, wide or all-around picture is what its own ray shows when it
// is cast alone (with every kind of motion the runs have), the look turns the camera as heading
// and pitch say, and each letter appears in the direction where it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <ostream>
#include <random>
#include <set>
#include <vector>

#include "experiment/picture_setup.h"
#include "experiment/renderer.h"
#include "experiment/run_answers.h"
#include "experiment/run_sight.h"
#include "experiment/scene.h"
#include "tests/experiment/fixture.h"

namespace relcam::testing {
namespace {

constexpr int Width = 544, Height = 352;  // the large picture
constexpr double Radians = std::numbers::pi / 180;
// The widest view: 150 degrees across the 36 mm film. (A word reaches some 200 m to either side
// of its centre along y.)
const double WideFocalLength = 0.018 / std::tan(75 * Radians);

std::vector<std::uint8_t> Render(const PictureSetup& s) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(s.Width) * s.Height);
    RenderPicture(s, PixelSink{pixels.data(), s.Width}, 2);
    return pixels;
}

// The unit direction in which the light reaching pixel (column, row) travels, in the scene's
// frame, computed as the row kernel computes it.
TVector RayOfPixel(const PictureSetup& s, int column, int row) {
    TVector d;
    if (s.AllAround) {
        d = AllAroundRay(s, column, row);
    } else {
        const double u = column / s.Film.scaleX + s.Film.left;
        const double w = static_cast<double>(-row) / s.Film.scaleY + s.Film.top;
        d = MakeVector(s.FocalLength, -u, -w);
        NormalizeVector(d);
    }
    if (s.TurnCamera) {
        ApplyMatrix(s.CameraTurn, d);
    }
    return d;
}

// What a picture's physics shows along one ray, cast alone: the set-up as a picture of a single
// pixel whose ray, the film's centre turned by the camera's turn, is exactly the given one.
class SingleRay {
  public:
    explicit SingleRay(const PictureSetup& s) : one_(s) {
        one_.Width = one_.Height = 1;
        one_.AllAround = false;
        one_.Film = FilmWindow{0, 0, 1, 1};
        one_.FocalLength = 1;  // the ray (1, -0, -0)
        one_.TurnCamera = true;
    }
    std::uint8_t operator()(const TVector& d) {
        one_.CameraTurn = TMatrix{{{d.X, 0, 0}, {d.Y, 0, 0}, {d.Z, 0, 0}}};
        std::uint8_t pixel = 0;
        RenderRows(one_, 0, 0, PixelSink{&pixel, 1});
        return pixel;
    }

  private:
    PictureSetup one_;
};

struct LookCase {
    const char* name;
    bool relativistic, cameraMoves, turn, exact, grey, doppler, allAround;
    TVector velocity;  // of the moving body, c
    double x, y, z;    // the first word's centre, m
    double heading, pitch, focalLength;
};

// Named by its case in the test list (instead of a dump of the record's bytes).
void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr double Pinhole = 0.025;

const LookCase LookCases[] = {
    {"LookingAroundAtRest", true, false, false, false, false, false, false, {}, -50, 0, 0, 25, 10,
     Pinhole},
    {"TurnedToMovingWordsAndLooking", true, false, true, false, false, true, false,
     MakeVector(0.8, 0, 0), -60, 80, 0, -30, -12, Pinhole},
    {"MovingCameraLooksSidewaysWide", true, true, false, false, false, true, false,
     MakeVector(-0.9, 0, 0), -300, 0, 0, 100, 5, 0},
    {"ClassicalCameraAtTwiceLightSpeedWide", false, true, false, false, true, false, false,
     MakeVector(-2, 0, 0), -300, 0, 0, 60, 0, 0},
    {"ExactObliqueMotion", true, false, false, true, true, true, false, MakeVector(0.6, 0.5, 0),
     -60, 10, 5, 30, 0, Pinhole},
    {"TurnedDownOnTheMarks", true, true, true, false, false, false, false, MakeVector(-0.5, 0, 0),
     -40, 0, 0, 40, -35, 0},
    {"WideViewDownOnTheFloor", true, true, false, false, false, true, false,
     MakeVector(-0.8, 0.3, 0), -60, 0, 0, 10, -60, 0},
    {"AllAroundMovingCamera", true, true, false, false, true, false, true, MakeVector(-0.9, 0, 0),
     -100, 0, 0, 0, 0, Pinhole},
    {"AllAroundClassicalFasterThanLightTurned", false, true, true, false, true, false, true,
     MakeVector(-2, 0, 0), -200, 40, 0, 45, 30, Pinhole},
    {"AllAroundExact", true, true, false, true, false, true, true, MakeVector(-0.5, 0.6, 0.2), -80,
     20, 10, -90, 0, Pinhole},
};

RunAnswers AnswersOf(const LookCase& c) {
    RunAnswers e = StartAnswers();
    e.Relativistic = c.relativistic;
    e.CameraMoves = c.cameraMoves;
    e.TurnCamera = c.turn;
    e.Exact = c.exact;
    e.GreyScale = c.grey;
    e.Doppler = c.doppler;
    e.AllAround = c.allAround;
    e.CameraVelocity = e.WordVelocity = TVector{};
    (c.cameraMoves ? e.CameraVelocity : e.WordVelocity) = c.velocity;
    e.WordX = c.x;
    e.WordY = c.y;
    e.WordZ = c.z;
    e.Heading = c.heading;
    e.Pitch = c.pitch;
    e.FocalLength = c.focalLength != 0 ? c.focalLength : WideFocalLength;
    return e;
}

class FreeLookTest : public ExperimentTest, public ::testing::WithParamInterface<LookCase> {};

// A pixel sees what its ray sees alone: the rays far off the axis, looking back, and grouped with
// rays of other signs find the same words and floor as a single ray does (the candidate boxes of
// a group of rays drop nothing), and the motion, the second image, the boost, the grey levels and
// the Doppler step act on each turned ray as on any other.
TEST_P(FreeLookTest, EveryPixelIsWhatItsRaySeesAlone) {
    const LookCase& c = GetParam();
    const PictureSetup s = MakePictureSetupFromAnswers(AnswersOf(c), Width, Height);
    ASSERT_TRUE(s.TurnCamera || c.heading == 0);
    ASSERT_EQ(s.Exact, c.exact);
    ASSERT_EQ(s.SecondImage, !c.relativistic && c.velocity.Length > 1);
    const std::vector<std::uint8_t> picture = Render(s);
    SingleRay single(s);
    std::set<int> colours;
    int compared = 0, differing = 0;
    for (int row = 0; row < Height; row += 3) {
        for (int column = row % 4; column < Width; column += 4) {
            const std::uint8_t alone = single(RayOfPixel(s, column, row));
            const std::uint8_t pixel = picture[static_cast<std::size_t>(row) * Width + column];
            ++compared;
            if (alone != pixel && ++differing <= 5) {
                ADD_FAILURE() << "pixel (" << column << ", " << row << "): " << int(pixel)
                              << ", its ray alone " << int(alone);
            }
            colours.insert(pixel);
        }
    }
    EXPECT_EQ(differing, 0) << "of " << compared;
    EXPECT_GE(colours.size(), 3u) << "the picture shows too little to compare";
}

INSTANTIATE_TEST_SUITE_P(Looks, FreeLookTest, ::testing::ValuesIn(LookCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Scenes drawn at random, with every motion, look and colouring, narrow and wide views, of two
// kinds: the words anywhere around the camera in small pictures, and near letters filling much of
// a large picture. Every pixel is compared, so that a run of a row that the kernel takes at once
// (black, one face's or one floor cell's colour with only its steps along each ray: run_sight.h)
// is caught by any ray of it that sees something else alone, a letter's edge reaching a single
// pixel into it included. The picture is drawn in bands of rows (whose runs are bounded together
// first) and row by row, alike. The runs taken at once and those cast at the floor alone are
// counted, so that the comparison is known to hold them all, and so are the tiles of eight rows
// taken at once.
TEST(FreeLook, EveryPixelOfRandomScenesIsWhatItsRaySeesAlone) {
    std::mt19937 random(20261217);
    const auto uniform = [&random](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    const auto chance = [&random](double p) { return std::bernoulli_distribution(p)(random); };
    struct Kind {
        bool near;
        int scenes, width, height;
    };
    int black = 0, oneFace = 0, floorOnly = 0, floorCell = 0, tiles = 0;
    for (const Kind kind : {Kind{false, 40, 200, 120}, Kind{true, 16, Width, Height}}) {
        for (int scene = 0; scene < kind.scenes; ++scene) {
            LookCase c{"random", chance(0.7), chance(0.5), chance(0.5), false, chance(0.5),
                       chance(0.5), false, {}, uniform(-400, 50), uniform(-150, 150),
                       uniform(-30, 60), uniform(-180, 180), uniform(-60, 60),
                       chance(0.5) ? Pinhole : uniform(0.005, 0.05)};
            if (kind.near) {
                c.x = uniform(-45, -12);
                c.y = uniform(-20, 20);
                c.z = uniform(-6, 8);
                c.heading = uniform(-20, 20);
                c.pitch = uniform(-15, 15);
            }
            c.exact = c.relativistic && chance(0.5);
            const double speed = c.relativistic ? uniform(0, 0.99) : uniform(0, 3);
            const double a = uniform(0, 2 * std::numbers::pi), b = uniform(-0.5, 0.5);
            c.velocity = chance(0.3) ? TVector{}
                                     : MakeVector(speed * std::cos(a) * std::cos(b),
                                                  speed * std::sin(a) * std::cos(b),
                                                  speed * std::sin(b));
            // A camera moving along the words' line has the floor's marks.
            if (c.cameraMoves && chance(0.3)) {
                c.velocity = MakeVector(chance(0.5) ? speed : -speed, 0, 0);
            }
            if (!c.turn) {
                c.heading = c.pitch = 0;
            }
            const int W = kind.width, H = kind.height;
            const PictureSetup s = MakePictureSetupFromAnswers(AnswersOf(c), W, H);
            std::vector<std::uint8_t> picture(static_cast<std::size_t>(W) * H);
            RenderPicture(s, PixelSink{picture.data(), W}, 2);
            std::vector<std::uint8_t> rowByRow(picture.size());
            for (int row = 0; row < H; ++row) {
                RenderRows(s, row, row, PixelSink{rowByRow.data(), W});
            }
            EXPECT_TRUE(rowByRow == picture) << (kind.near ? "near " : "") << "scene " << scene;
            SingleRay single(s);
            const double boost = s.Exact ? s.Gamma * s.Gamma / (1 + s.Gamma) : 0;
            const bool floorShares = s.CameraMoves && s.Velocity.Length != 0;
            const auto height = [&s](int row) {
                return static_cast<double>(-row) / s.Film.scaleY + s.Film.top;
            };
            int differing = 0;
            for (int row = 0; row < H; ++row) {
                for (int column = 0; column < W; ++column) {
                    const std::uint8_t pixel = picture[static_cast<std::size_t>(row) * W + column];
                    const std::uint8_t alone = single(RayOfPixel(s, column, row));
                    if (alone != pixel && ++differing <= 3) {
                        ADD_FAILURE() << (kind.near ? "near " : "") << "scene " << scene
                                      << ", pixel (" << column << ", " << row
                                      << "): " << int(pixel) << ", its ray alone " << int(alone);
                    }
                }
                // The runs as the kernel bounds them, and the tiles of a band.
                for (int first = 0; first < W; first += 64) {
                    const int last = std::min(first + 64, W) - 1;
                    const RunSight may =
                        WhatRunMaySee(s, first, last, Point(height(row)), boost, floorShares);
                    black += !may.Words && !may.Floor && !may.Far;
                    oneFace += may.WordColour >= 0;
                    floorCell += may.FloorColour >= 0;
                    floorOnly += may.WordColour < 0 && may.FloorColour < 0 && !may.Words &&
                                 may.Floor;
                    if (row % 8 == 0 && row + 7 < H) {
                        const RunSight band = WhatRunMaySee(
                            s, first, last, Span{height(row + 7), height(row)}, boost,
                            floorShares);
                        tiles += band.WordColour >= 0 || band.FloorColour >= 0 ||
                                 (!band.Words && !band.Floor && !band.Far);
                    }
                }
            }
            EXPECT_EQ(differing, 0) << (kind.near ? "near " : "") << "scene " << scene;
        }
    }
    EXPECT_GT(black, 500);
    EXPECT_GT(oneFace, 500);
    EXPECT_GT(floorOnly, 500);
    EXPECT_GT(floorCell, 200);
    EXPECT_GT(tiles, 500);
    std::printf("runs written black %d, in one face's colour %d, in one floor cell's %d, cast at "
                "the floor alone %d; tiles of eight rows taken at once %d\n",
                black, oneFace, floorCell, floorOnly, tiles);
}

// The word that may lie nearer is cast first, and the other only where the first leaves a ray
// without a nearer hit: no pixel differs from casting both words at every ray (both reaches 0),
// with either word the nearer one.
TEST(FreeLook, NearerWordFirstChangesNoPixel) {
    bool secondNearer = false;
    for (LookCase c : LookCases) {
        for (const double x : {c.x, 100.0}) {  // also with the camera between the two words
            c.x = x;
            const PictureSetup s = MakePictureSetupFromAnswers(AnswersOf(c), Width, Height);
            secondNearer |= s.Word2.NearestReach < s.Word1.NearestReach;
            PictureSetup every = s;
            every.Word1.NearestReach = every.Word2.NearestReach = 0;
            EXPECT_EQ(Render(s), Render(every)) << c.name << " at x = " << x;
        }
    }
    EXPECT_TRUE(secondNearer) << "no case with the second word nearer";
}

// Heading 0 and pitch 0 leave the camera as the run has it: the same set-up, no turn of the rays.
TEST(FreeLook, NoLookTurnsNothing) {
    RunAnswers e = StartAnswers();
    e.FocalLength = Pinhole;
    EXPECT_FALSE(MakePictureSetupFromAnswers(e, Width, Height).TurnCamera);
    e.TurnCamera = true;
    const PictureSetup turned = MakePictureSetupFromAnswers(e, Width, Height);
    e.Heading = 0.5;
    const PictureSetup looking = MakePictureSetupFromAnswers(e, Width, Height);
    EXPECT_NE(turned.CameraTurn.m[0][1], looking.CameraTurn.m[0][1]);
    e.Heading = 0;
    const PictureSetup again = MakePictureSetupFromAnswers(e, Width, Height);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(again.CameraTurn.m[i][j], turned.CameraTurn.m[i][j]);
        }
    }
}

// The all-around picture's middle looks straight ahead (-x), its edges straight back, its top
// straight up and its quarters to the left and right; a ray is the way the light travels.
TEST(FreeLook, AllAroundDirections) {
    struct Direction {
        int column, row;
        double x, y, z;  // the light's direction, to within the half pixel
    };
    const Direction directions[] = {
        {Width / 2, Height / 2, 1, 0, 0},  {0, Height / 2, -1, 0, 0},
        {Width - 1, Height / 2, -1, 0, 0}, {Width / 4, Height / 2, 0, 1, 0},
        {3 * Width / 4, Height / 2, 0, -1, 0}, {Width / 2, 0, 0, 0, -1},
        {Width / 2, Height - 1, 0, 0, 1},
    };
    RunAnswers e = StartAnswers();
    e.AllAround = true;
    const PictureSetup s = MakePictureSetupFromAnswers(e, Width, Height);
    for (const Direction& d : directions) {
        const TVector ray = AllAroundRay(s, d.column, d.row);
        EXPECT_NEAR(ray.Length, 1, 1e-14);
        const double along = ray.X * d.x + ray.Y * d.y + ray.Z * d.z;
        EXPECT_GT(along, std::cos(0.7 * Radians)) << d.column << ", " << d.row;
    }
}

class AllAroundTest : public ExperimentTest {};

// Where the camera looks with the given heading and pitch (degrees), as the answers define them:
// forward, right and up in the scene's frame (the unturned camera looks along -x, +y right).
struct Look {
    TVector forward, right, up;
};
Look LookOf(double heading, double pitch) {
    const double h = heading * Radians, p = pitch * Radians;
    return Look{
        MakeVector(-std::cos(p) * std::cos(h), std::cos(p) * std::sin(h), std::sin(p)),
        MakeVector(std::sin(h), std::cos(h), 0),
        MakeVector(std::sin(p) * std::cos(h), -std::sin(p) * std::sin(h), std::cos(p)),
    };
}

struct PlacedWord {
    bool allAround;
    double heading, pitch;
    double x, y, z;  // the first word's centre, m
};

// At rest, each box of the first word appears in its direction: at the column and row of its
// longitude and latitude in the all-around picture, where the pinhole projects it in the film,
// in one of the word's colours (a box of the word in front of it shows the same word's colours).
// The second word stands 150 m behind along -x, never in front of the first here.
TEST_F(AllAroundTest, EachLetterAppearsInItsDirection) {
    const PlacedWord placements[] = {
        {true, 0, 0, -150, 0, 0},     // straight ahead
        {true, 0, 0, 100, 0, 0},      // behind
        {true, 0, 0, 0, 250, 0},      // to the right
        {true, 0, 0, 0, -300, 20},    // to the left
        {true, 0, 0, -60, 40, 160},   // up
        {true, 0, 0, -80, 10, -170},  // down
        {true, 60, -20, -150, 30, 0},
        {true, -150, 40, 120, -20, 60},
        {false, 90, 0, 0, 250, 0},
        {false, -90, 30, -10, -250, 130},
        {false, 180, -10, 120, -200, -40},
        {false, 35, 25, -200, 150, 120},
    };
    const FaceColours faces = WordFaceColours(false);
    const std::set<int> wordColours = {faces.PlusX, faces.MinusX, faces.PlusY,
                                       faces.MinusY, faces.PlusZ, faces.MinusZ};
    for (const PlacedWord& placed : placements) {
        SCOPED_TRACE(::testing::Message() << (placed.allAround ? "all around" : "pinhole")
                                          << ", heading " << placed.heading << ", pitch "
                                          << placed.pitch << ", word at " << placed.x << ", "
                                          << placed.y << ", " << placed.z);
        RunAnswers e = StartAnswers();
        e.Relativistic = true;
        e.CameraMoves = false;
        e.WordVelocity = e.CameraVelocity = TVector{};
        e.WordX = placed.x;
        e.WordY = placed.y;
        e.WordZ = placed.z;
        e.FocalLength = Pinhole;
        e.Heading = placed.heading;
        e.Pitch = placed.pitch;
        e.AllAround = placed.allAround;
        const PictureSetup s = MakePictureSetupFromAnswers(e, Width, Height);
        const std::vector<std::uint8_t> picture = Render(s);
        // The first word as the picture builds it at rest.
        const RunWords words = WordsOf(e);
        TWordSolid word{};
        BuildWordSolid(words.first, MakeVector(placed.x, placed.y, placed.z), words.firstSplit,
                       RestLetterWidth, RestLetterDepth, RestLetterHeight, faces, word);
        ASSERT_TRUE(word.Valid);
        const Look look = LookOf(placed.heading, placed.pitch);
        // The angle across a pixel, at most (the pinhole's at the film's centre).
        const double pixelAngle = placed.allAround
                                      ? 360.0 / Width * Radians
                                      : 1 / (s.Film.scaleX * s.FocalLength);
        int checked = 0;
        for (int i = 0; i < word.LetterCount; ++i) {
            const TLetterSolid& letter = word.Letters[static_cast<std::size_t>(i)];
            for (int b = 0; b < letter.BoxCount; ++b) {
                const TBox& box = letter.Boxes[static_cast<std::size_t>(b)];
                const TVector& a = box.Faces[0].Centre;
                const TVector& o = box.Faces[1].Centre;
                const TVector centre =
                    MakeVector((a.X + o.X) / 2, (a.Y + o.Y) / 2, (a.Z + o.Z) / 2);
                const double halfDepth = std::hypot(a.X - o.X, a.Y - o.Y, a.Z - o.Z) / 2;
                // Every line from the camera within this angle of the centre's meets the box.
                const double sure = std::asin(
                    std::min({halfDepth, box.Faces[0].HalfU, box.Faces[0].HalfV}) / centre.Length);
                if (!(sure > 1.5 * pixelAngle)) {
                    continue;
                }
                const double forward = DotProduct(centre, look.forward),
                             right = DotProduct(centre, look.right),
                             up = DotProduct(centre, look.up);
                double column, row;
                if (placed.allAround) {
                    const double longitude = std::atan2(-right, forward) / Radians;
                    const double latitude = std::asin(up / centre.Length) / Radians;
                    column = (180 - longitude) * Width / 360 - 0.5;
                    row = (90 - latitude) * Height / 180 - 0.5;
                } else {
                    ASSERT_GT(forward, 0);
                    const double u = s.FocalLength * right / forward,
                                 w = s.FocalLength * up / forward;
                    column = (u - s.Film.left) * s.Film.scaleX;
                    row = (s.Film.top - w) * s.Film.scaleY;
                }
                const int c = static_cast<int>(std::lround(column)),
                          r = static_cast<int>(std::lround(row));
                if (c < 0 || r < 0 || c >= Width || r >= Height) {
                    continue;  // outside the pinhole's film
                }
                ++checked;
                EXPECT_TRUE(wordColours.count(picture[static_cast<std::size_t>(r) * Width + c]))
                    << "letter " << i << " box " << b << " expected at (" << c << ", " << r
                    << ") shows " << int(picture[static_cast<std::size_t>(r) * Width + c]);
            }
        }
        EXPECT_GE(checked, 5);
    }
}

}  // namespace
}  // namespace relcam::testing
