// The exact picture (the words' rest frame reached by the Lorentz boost of the whole velocity)
// against the physics: it agrees with the per-axis model where that model is exact (motion along
// an axis), it depends on the relative motion only, a letter corner appears where the aberration
// formula puts it in the colour the Doppler formula gives, and an oblique motion gives a picture
// of its own whose floor, mapped back into the words' frame, is a grid of square cells, and a
// camera turned to the words sees their midpoint in the picture's middle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "experiment/picture_setup.h"
#include "experiment/renderer.h"
#include "experiment/run_answers.h"
#include "kernel/palette.h"
#include "tests/experiment/fixture.h"
#include "tests/experiment/large_picture.h"

namespace relcam::testing {
namespace {

struct Motion {
    bool cameraMoves;
    TVector velocity;  // of the moving body, c
    double x, y, z;    // the first word's centre, m
    bool grey = false, doppler = false;
};

RunAnswers Answers(const Motion& m, bool exact) {
    RunAnswers e = StartAnswers();
    e.Relativistic = true;
    e.Exact = exact;
    e.CameraMoves = m.cameraMoves;
    e.GreyScale = m.grey;
    e.Doppler = m.doppler;
    (m.cameraMoves ? e.CameraVelocity : e.WordVelocity) = m.velocity;
    e.WordX = m.x;
    e.WordY = m.y;
    e.WordZ = m.z;
    e.FocalLength = 0.025;
    return e;
}

// The unit direction in which the light reaching pixel (column, row) travels, in the camera's
// frame (no turned camera).
TVector PixelRay(const PictureSetup& s, double column, double row) {
    const double u = column / s.Film.scaleX + s.Film.left, w = -row / s.Film.scaleY + s.Film.top;
    TVector d = MakeVector(s.FocalLength, -u, -w);
    NormalizeVector(d);
    return d;
}

// Where light travelling along d (camera frame) reaches the film, in pixels.
void PixelOf(const PictureSetup& s, const TVector& d, double& column, double& row) {
    const double u = -s.FocalLength * d.Y / d.X, w = -s.FocalLength * d.Z / d.X;
    column = (u - s.Film.left) * s.Film.scaleX;
    row = (s.Film.top - w) * s.Film.scaleY;
}

// Aberration of a light direction from the frame moving with v relative to the other one into
// that other frame: d = (d' + (gamma - 1)(d'.n) n + gamma v) / (gamma (1 + v.d')).
TVector Aberrated(TVector d, const TVector& v) {
    NormalizeVector(d);
    const double beta = v.Length, gamma = 1 / std::sqrt(1 - beta * beta);
    const double along = DotProduct(d, v);
    const double k = (gamma - 1) * along / (beta * beta) + gamma;
    TVector out = MakeVector(d.X + k * v.X, d.Y + k * v.Y, d.Z + k * v.Z);
    NormalizeVector(out);
    return out;
}
TVector Negated(const TVector& v) {
    return MakeVector(-v.X, -v.Y, -v.Z);
}

class ExactPictureTest : public ExperimentTest {};

// Along an axis the model contracts the letters as the boost does, so both pictures agree but
// for pixels on edges: where the two arithmetics round differently, and along the slanted
// strokes (R's leg), which the model builds from contracted widths and heights; a rotated box
// stretched along an axis is a slanted prism, not the rotated rest box, so their edges may move by
// a pixel.
TEST_F(ExactPictureTest, AlongAnAxisTheModelIsExact) {
    const TVector alongX = MakeVector(-0.9, 0, 0), alongY = MakeVector(0, 0.7, 0),
                  alongZ = MakeVector(0, 0, -0.6);
    int compared = 0;
    for (const TVector& v : {alongX, alongY, alongZ}) {
        for (const bool cameraMoves : {false, true}) {
            for (int colours = 0; colours < 4; ++colours) {
                Motion m{cameraMoves, v, -60, 10, 5};
                m.grey = colours & 1;
                m.doppler = colours & 2;
                const auto model =
                    Render(MakePictureSetupFromAnswers(Answers(m, false), Width, Height));
                const PictureSetup exactSetup =
                    MakePictureSetupFromAnswers(Answers(m, true), Width, Height);
                ASSERT_TRUE(exactSetup.Exact);
                const auto exact = Render(exactSetup);
                int differing = 0, shown = 0;
                for (int y = 0; y < Height; ++y) {
                    for (int x = 0; x < Width; ++x) {
                        shown += At(model, x, y) != 0;
                        if (At(model, x, y) != At(exact, x, y)) {
                            ++differing;
                            EXPECT_TRUE(OnEdge(model, x, y) || OnEdge(exact, x, y))
                                << "pixel " << x << "," << y << " v " << v.X << " " << v.Y << " "
                                << v.Z << " camera " << cameraMoves << " colours " << colours;
                        }
                    }
                }
                EXPECT_LE(differing, Width * Height / 1000)
                    << "v " << v.X << " " << v.Y << " " << v.Z << " camera " << cameraMoves;
                EXPECT_GT(shown, Width * Height / 10);  // the picture shows something
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 24);
}

TEST_F(ExactPictureTest, OnlyTheRelativeMotionCounts) {
    // The camera moving with -v through the resting words, or the words moving with v past the
    // resting camera: the same words in the same place of their rest frame (here the motion is
    // across the line to the words, where a place at the camera's time 0 and in the words' frame
    // agree), the same light at the camera. The floor rests with a different body in the two, so
    // it is left out; every pixel of the words must be equal, Doppler colours and grey levels
    // included.
    const TVector v = MakeVector(0, 0.6, 0.3);
    for (int colours = 0; colours < 3; ++colours) {
        Motion words{false, v, -80, 0, 0};
        Motion camera{true, Negated(v), -80, 0, 0};
        words.doppler = camera.doppler = colours >= 1;
        words.grey = camera.grey = colours == 2;
        PictureSetup a = MakePictureSetupFromAnswers(Answers(words, true), Width, Height);
        PictureSetup b = MakePictureSetupFromAnswers(Answers(camera, true), Width, Height);
        a.FloorSeen = b.FloorSeen = false;
        const auto first = Render(a), second = Render(b);
        int shown = 0;
        for (std::size_t i = 0; i < first.size(); ++i) {
            shown += first[i] != 0;
        }
        EXPECT_GT(shown, Width * Height / 20);
        EXPECT_EQ(first, second) << "colours " << colours;
    }
}

TEST_F(ExactPictureTest, CornersAndColoursFollowAberrationAndDoppler) {
    // Words moving obliquely; the first word's front faces (towards +x, colour 35) rest in the
    // words' frame. Light from a corner P' travels along -P' there; aberration gives the
    // direction in the camera's frame, and with it the pixel.
    const TVector v = MakeVector(0.5, -0.6, 0.2);
    const double beta = v.Length, gamma = 1 / std::sqrt(1 - beta * beta);
    Motion m{false, v, -70, 20, 0};
    const PictureSetup geometry = MakePictureSetupFromAnswers(Answers(m, true), Width, Height);
    m.doppler = true;
    const PictureSetup coloured = MakePictureSetupFromAnswers(Answers(m, true), Width, Height);
    const auto plain = Render(geometry), doppler = Render(coloured);
    constexpr std::int32_t Front = 35;
    int inside = 0, outlined = 0;
    for (const PinholeBox& box : geometry.Word1.Boxes) {
        for (int f = 0; f < box.FaceCount; ++f) {
            const PinholeFace& face = box.Faces[static_cast<std::size_t>(f)];
            if (face.Colour != Front) {
                continue;
            }
            for (const double su : {-1.0, 1.0}) {
                for (const double sv : {-1.0, 1.0}) {
                    const double a = su * face.HalfU, b = sv * face.HalfV;
                    const TVector corner = MakeVector(face.CX + a * face.UX + b * face.VX,
                                                      face.CY + a * face.UY + b * face.VY,
                                                      face.CZ + a * face.UZ + b * face.VZ);
                    // Points a little way along the face's two edges from the corner show the
                    // way into the face on the picture: between the two edges' images.
                    const TVector alongU = AddVectors(
                        corner,
                        MakeVector(-0.05 * a * face.UX, -0.05 * a * face.UY, -0.05 * a * face.UZ));
                    const TVector alongV = AddVectors(
                        corner,
                        MakeVector(-0.05 * b * face.VX, -0.05 * b * face.VY, -0.05 * b * face.VZ));
                    double cx, cy, ux, uy, vx, vy;
                    PixelOf(geometry, Aberrated(Negated(corner), v), cx, cy);
                    PixelOf(geometry, Aberrated(Negated(alongU), v), ux, uy);
                    PixelOf(geometry, Aberrated(Negated(alongV), v), vx, vy);
                    const double lu = std::hypot(ux - cx, uy - cy),
                                 lv = std::hypot(vx - cx, vy - cy);
                    const double bx = (ux - cx) / lu + (vx - cx) / lv;
                    const double by = (uy - cy) / lu + (vy - cy) / lv;
                    const double length = std::hypot(bx, by);
                    if (!(length > 0)) {
                        continue;
                    }
                    const double dx = bx / length, dy = by / length;
                    // 2.5 pixels into the face along the bisector of its corner, the nearest
                    // pixel centre lies a pixel inside both edges.
                    const int px = static_cast<int>(std::lround(cx + 2.5 * dx));
                    const int py = static_cast<int>(std::lround(cy + 2.5 * dy));
                    if (px < 1 || py < 1 || px >= Width - 1 || py >= Height - 1) {
                        continue;
                    }
                    // Another face may lie beyond the corner; where sky or floor does, the
                    // corner is on the word's outline and its place is checked from both sides.
                    const int ox = static_cast<int>(std::lround(cx - 2.5 * dx));
                    const int oy = static_cast<int>(std::lround(cy - 2.5 * dy));
                    const bool outline = At(plain, ox, oy) == 0 || At(plain, ox, oy) >= 200;
                    EXPECT_EQ(At(plain, px, py), Front) << "corner at " << cx << "," << cy;
                    ++inside;
                    outlined += outline;
                    // Doppler: the light seen at the pixel has D = 1 / (gamma (1 - beta cos theta))
                    // times its emitted frequency, theta between the light's way and v.
                    const TVector d = PixelRay(geometry, px, py);
                    const double cosine = DotProduct(d, v) / beta;
                    const double D = 1 / (gamma * (1 - beta * cosine));
                    EXPECT_EQ(At(doppler, px, py), WavelengthToIndex(IndexToWavelength(Front) / D))
                        << "pixel " << px << "," << py;
                }
            }
        }
    }
    EXPECT_GT(inside, 20);
    EXPECT_GT(outlined, 8);  // corners on the word's outline: found from both sides
}

// A camera turned to the words looks at the point midway between the two words' centres where
// the exact picture's light shows it: that point rests in the words' frame, its light reaches the
// camera along -m there, and aberration gives its direction in the camera's frame. The picture's
// middle column shows it. (The runs' model turns to where its own light shows the words: for an
// oblique motion of the camera that is degrees away.)
TEST_F(ExactPictureTest, TurnedCameraLooksWhereTheWordsAreSeen) {
    struct AimCase {
        Motion motion;
        double modelOffDegrees;  // at least this far off with the model's aim
    };
    const AimCase cases[] = {
        {{true, MakeVector(-0.5, -0.6, 0), -60, 30, -10}, 5},
        {{true, MakeVector(-0.6, 0.6, 0.3), -80, -20, 5}, 3},
        {{false, MakeVector(0.5, -0.6, 0.2), -70, 20, 0}, 0},
        {{true, MakeVector(-0.8, 0, 0), -60, 40, 0}, 0},
    };
    for (const AimCase& c : cases) {
        const Motion& m = c.motion;
        RunAnswers answers = Answers(m, true);
        answers.TurnCamera = true;
        const PictureSetup s = MakePictureSetupFromAnswers(answers, Width, Height);
        ASSERT_TRUE(s.Exact && s.TurnCamera);
        const TVector& v = s.Velocity;  // of the words relative to the camera
        const double beta = v.Length, gamma = 1 / std::sqrt(1 - beta * beta);
        // The midpoint in the words' frame: moving words stand at the answers' place at the
        // camera's time 0, and their frame sees those lengths along v stretched by gamma; a
        // moving camera's words stand at the answers' x and y in their own frame, at the height
        // the camera gives them at its time 0.
        const auto stretched = [&](const TVector& x) {
            const double along = (gamma - 1) * DotProduct(x, v) / (beta * beta);
            return MakeVector(x.X + along * v.X, x.Y + along * v.Y, x.Z + along * v.Z);
        };
        TVector middle;
        if (m.cameraMoves) {
            const TVector height = stretched(MakeVector(0, 0, m.z));
            middle = MakeVector(m.x - 75 + height.X, m.y + height.Y, height.Z);
        } else {
            middle = stretched(MakeVector(m.x - 75, m.y, m.z));
        }
        // Its light in the camera's frame, then in the turned camera's own axes.
        const TVector light = Aberrated(Negated(middle), v);
        const auto& turn = s.CameraTurn.m;
        const TVector own =
            MakeVector(turn[0][0] * light.X + turn[1][0] * light.Y + turn[2][0] * light.Z,
                       turn[0][1] * light.X + turn[1][1] * light.Y + turn[2][1] * light.Z,
                       turn[0][2] * light.X + turn[1][2] * light.Y + turn[2][2] * light.Z);
        double column, row;
        PixelOf(s, own, column, row);
        EXPECT_NEAR(column, (Width - 1) / 2.0, 1e-6) << "v " << v.X << " " << v.Y << " " << v.Z;
        EXPECT_NEAR(turn[2][2], 1, 1e-12);  // the camera is not tilted

        // The model's aim for the same motion.
        answers.Exact = false;
        const PictureSetup model = MakePictureSetupFromAnswers(answers, Width, Height);
        const double across =
            DotProduct(MakeVector(turn[0][0], turn[1][0], turn[2][0]),
                       MakeVector(model.CameraTurn.m[0][0], model.CameraTurn.m[1][0],
                                  model.CameraTurn.m[2][0]));
        const double off = std::acos(std::min(1.0, across)) * 180 / std::numbers::pi;
        if (c.modelOffDegrees > 0) {
            EXPECT_GT(off, c.modelOffDegrees) << "v " << v.X << " " << v.Y << " " << v.Z;
        } else {
            EXPECT_LT(off, 1e-6) << "v " << v.X << " " << v.Y << " " << v.Z;
        }
    }
}

TEST_F(ExactPictureTest, ObliqueMotionKeepsTheFloorsCellsSquare) {
    // The camera at 0.9 c at 45 degrees in the floor plane: the floor rests with the words.
    const double s = 0.9 / std::sqrt(2.0);
    const Motion m{true, MakeVector(-s, -s, 0), -60, 0, 10};
    const PictureSetup exactSetup = MakePictureSetupFromAnswers(Answers(m, true), Width, Height);
    const auto exact = Render(exactSetup);
    const auto model = Render(MakePictureSetupFromAnswers(Answers(m, false), Width, Height));
    int differing = 0;
    for (std::size_t i = 0; i < exact.size(); ++i) {
        differing += exact[i] != model[i];
    }
    EXPECT_GT(differing, Width * Height / 20);

    // Each floor pixel's light carried into the words' frame (moving with v = -camera velocity
    // relative to the camera) meets the floor, 45 m below the words' centre, at (x', y'). The
    // cells are 20 m squares there: the colour is the parity of the cell, counted from the
    // pattern's origin, wherever the pixel is small against a cell and not on its border.
    const TVector v = exactSetup.Velocity;
    const double floorZ = m.z - 45;
    const double ox = exactSetup.OriginX + exactSetup.ShiftX;
    const double oy = exactSetup.OriginY + exactSetup.ShiftY;
    const auto pointOf = [&](double column, double row, double& x, double& y) {
        // The boost into the words' frame is the aberration with -v.
        const TVector d = Aberrated(PixelRay(exactSetup, column, row), Negated(v));
        if (!(d.Z > 0)) {
            return false;  // the light comes from above the floor
        }
        const double t = floorZ / d.Z;  // the floor lies at t d, t < 0
        x = t * d.X;
        y = t * d.Y;
        return t < 0;
    };
    int agreeing = 0, judged = 0;
    std::int32_t colourOfEven = -1;
    for (int row = 0; row < Height; ++row) {
        for (int column = 0; column < Width; ++column) {
            const std::uint8_t colour = At(exact, column, row);
            if (colour != exactSetup.FloorColour && colour != exactSetup.FloorMarkColour) {
                continue;
            }
            double x, y, x1, y1;
            if (!pointOf(column, row, x, y) || !pointOf(column + 1, row + 1, x1, y1)) {
                continue;
            }
            const double size = std::hypot(x1 - x, y1 - y);
            const double cx = (x - ox) / 20, cy = (y - oy) / 20;
            const double fx = cx - std::floor(cx), fy = cy - std::floor(cy);
            const double border = size / 20;
            if (size > 2 || fx < border || fx > 1 - border || fy < border || fy > 1 - border) {
                continue;
            }
            const bool even =
                (static_cast<long long>(std::floor(cx)) + static_cast<long long>(std::floor(cy))) %
                    2 ==
                0;
            if (colourOfEven < 0) {
                colourOfEven = even ? colour
                                    : (colour == exactSetup.FloorColour ? exactSetup.FloorMarkColour
                                                                        : exactSetup.FloorColour);
            }
            ++judged;
            agreeing += (colour == colourOfEven) == even;
        }
    }
    EXPECT_GT(judged, 5000);
    EXPECT_GE(agreeing, judged * 999 / 1000) << agreeing << " of " << judged;
}

}  // namespace
}  // namespace relcam::testing
