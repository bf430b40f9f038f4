// The spacetime diagram's physics: where the picture's past light cone meets the words, what the
// probe says of a pixel, proper times along the words' worldlines, and the words' frame.
#include "live/diagram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "experiment/run_answers.h"
#include "experiment/scene.h"

using namespace relcam;

namespace {

struct Case {
    const char* name;
    bool relativistic, cameraMoves, exact;
    TVector velocity;  // of the moving body (c)
    double x, y, z;    // the first word's centre
};

RunAnswers AnswersOf(const Case& c) {
    RunAnswers e = StartAnswers();
    e.Relativistic = c.relativistic;
    e.CameraMoves = c.cameraMoves;
    e.Exact = c.exact;
    e.CameraVelocity = e.WordVelocity = TVector{};
    (c.cameraMoves ? e.CameraVelocity : e.WordVelocity) = c.velocity;
    e.WordX = c.x;
    e.WordY = c.y;
    e.WordZ = c.z;
    e.FocalLength = 0.025;
    return e;
}

PictureSetup SetupOf(const Case& c) {
    return MakePictureSetupFromAnswers(AnswersOf(c), 544, 352);
}

const Case Cases[] = {
    {"words_along_x", true, false, false, MakeVector(0.9, 0, 0), -50, 0, 0},
    {"words_receding", true, false, false, MakeVector(-0.6, 0, 0), -50, 0, 0},
    {"camera_oblique_model", true, true, false, MakeVector(-0.6, 0.5, 0), -70, 20, 0},
    {"words_oblique_exact", true, false, true, MakeVector(0.6, 0.5, 0.2), -80, 10, 5},
    {"camera_exact_off_axis", true, true, true, MakeVector(-0.8, 0, 0), -60, 40, 0},
    {"classical_words", false, false, false, MakeVector(0.5, 0.2, 0), -50, 10, 0},
    {"classical_camera", false, true, false, MakeVector(-0.7, 0, 0), -50, 0, 0},
    {"classical_camera_faster_than_light", false, true, false, MakeVector(-2, 0, 0), 100, 0, 0},
};

double Relative(double a, double b) {
    return std::fabs(a - b) / std::max({std::fabs(a), std::fabs(b), 1.0});
}

const DiagramLine& LineOf(const Diagram& d, DiagramRole role, int word) {
    for (const DiagramLine& line : d.lines) {
        if (line.role == role && line.word == word) {
            return line;
        }
    }
    static const DiagramLine none;
    ADD_FAILURE() << "no line of role " << static_cast<int>(role) << " for word " << word;
    return none;
}

// How far p lies off the straight line through a and b, relative to the window.
double OffLine(const Diagram& d, const DiagramLine& line, DiagramPoint p) {
    if (line.points.size() < 2) {
        return 1;
    }
    const DiagramPoint a = line.points.front(), b = line.points.back();
    const double cross = (b.x - a.x) * (p.ct - a.ct) - (b.ct - a.ct) * (p.x - a.x);
    const double length = std::hypot(b.x - a.x, b.ct - a.ct);
    return std::fabs(cross) / length / std::max(d.right - d.left, d.top - d.bottom);
}

}  // namespace

class DiagramPhysics : public ::testing::TestWithParam<Case> {};

// Each emission event lies on the past light cone of the picture's event (in the frame where the
// light has the speed c) and on the drawn worldline of its word's front or back.
TEST_P(DiagramPhysics, EmissionEventsLieOnTheConeAndOnTheWorldlines) {
    const Case& c = GetParam();
    const PictureSetup s = SetupOf(c);
    for (const DiagramFrame frame : {DiagramFrame::Camera, DiagramFrame::Words}) {
        const Diagram d = MakeDiagram(s, 2, frame, nullptr);
        ASSERT_GE(d.emissions.size(), 4u);
        for (const EmissionEvent& e : d.emissions) {
            EXPECT_LT(e.ct, 0);
            // Classical light of a moving camera has the speed c where the words rest.
            const bool lightInWords = !c.relativistic && c.cameraMoves;
            const TVector v = s.Velocity;
            const double t = e.ct;
            const TVector from = lightInWords ? MakeVector(e.place.X - v.X * t, e.place.Y - v.Y * t,
                                                           e.place.Z - v.Z * t)
                                              : e.place;
            EXPECT_LT(Relative(from.Length, -e.ct), 1e-9) << "word " << e.word;
            const DiagramLine& edge =
                LineOf(d, e.back ? DiagramRole::WordBack : DiagramRole::WordFront, e.word);
            EXPECT_LT(OffLine(d, edge, e.shown), 1e-9) << "word " << e.word;
        }
    }
}

// In the words' frame their worldlines are vertical; the proper time between a word's emission
// event and its event simultaneous with the picture in the words' frame (where the drawn words'
// line of simultaneity crosses its worldline in the camera's diagram) is the interval between
// the two in the camera's frame.
TEST_P(DiagramPhysics, WorldlinesInTheWordsFrameAndProperTime) {
    const Case& c = GetParam();
    const PictureSetup s = SetupOf(c);
    const Diagram camera = MakeDiagram(s, 1, DiagramFrame::Camera, nullptr);
    const Diagram words = MakeDiagram(s, 1, DiagramFrame::Words, nullptr);
    ASSERT_EQ(camera.emissions.size(), words.emissions.size());
    for (const DiagramLine& line : words.lines) {
        if (line.role == DiagramRole::WordFront || line.role == DiagramRole::WordBack ||
            line.role == DiagramRole::Letter) {
            EXPECT_LT(Relative(line.points.front().x, line.points.back().x), 1e-12);
        }
    }
    if (!c.relativistic) {
        return;
    }
    const DiagramLine* simultaneous = nullptr;
    for (const DiagramLine& line : camera.lines) {
        if (line.role == DiagramRole::Simultaneity && line.ink == DiagramInk::Other) {
            simultaneous = &line;
        }
    }
    ASSERT_NE(simultaneous, nullptr);
    for (std::size_t i = 0; i < camera.emissions.size(); ++i) {
        const EmissionEvent& e = camera.emissions[i];
        const DiagramLine& edge =
            LineOf(camera, e.back ? DiagramRole::WordBack : DiagramRole::WordFront, e.word);
        // Where the edge's worldline crosses the words' line of simultaneity through the origin.
        const DiagramPoint a = edge.points.front(), b = edge.points.back();
        const DiagramPoint q = simultaneous->points.back();
        const double k = (q.ct * a.x - q.x * a.ct) / (q.x * (b.ct - a.ct) - q.ct * (b.x - a.x));
        const DiagramPoint f{a.x + k * (b.x - a.x), a.ct + k * (b.ct - a.ct)};
        const double interval =
            std::sqrt(std::pow(f.ct - e.shown.ct, 2) - std::pow(f.x - e.shown.x, 2));
        EXPECT_LT(Relative(interval, -words.emissions[i].shown.ct), 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, DiagramPhysics, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Along x the events of the first word (its centre on the line of motion) follow from the letters'
// 10 m depth alone: its front is at
// -50 + 5 / gamma at the time 0 and closes in with 0.9 c, so its light leaves at
// ct = (-50 + 5 / gamma) / (1 - 0.9); in the words' frame it rests at -50 gamma + 5, and its
// light leaves as long before the picture as it takes to come.
TEST(Diagram, EventsAlongTheMotionByHand) {
    const PictureSetup s = SetupOf(Cases[0]);
    const double gamma = 1 / std::sqrt(1 - 0.81);
    const Diagram camera = MakeDiagram(s, 2, DiagramFrame::Camera, nullptr);
    const Diagram words = MakeDiagram(s, 2, DiagramFrame::Words, nullptr);
    int checked = 0;
    for (std::size_t i = 0; i < camera.emissions.size(); ++i) {
        const EmissionEvent& e = camera.emissions[i];
        if (e.word != 1) {
            continue;
        }
        ++checked;
        const double s0 = -50 + (e.back ? -5 : 5) / gamma;
        EXPECT_LT(Relative(e.ct, s0 / (1 - 0.9)), 1e-9);
        EXPECT_LT(Relative(words.emissions[i].shown.ct, gamma * s0), 1e-9);
        EXPECT_LT(Relative(words.emissions[i].shown.x, gamma * s0), 1e-9);
    }
    EXPECT_EQ(checked, 2);
}

// The probed pixel's light leaves when the probe says, from where it says; in the words' frame the
// point rests where the probe finds it there, and its light takes as long as its distance.
TEST(Diagram, ProbedPixelAgreesWithTheProbe) {
    for (const Case& c : {Cases[0], Cases[2], Cases[3]}) {
        SCOPED_TRACE(c.name);
        const PictureSetup s = SetupOf(c);
        int probed = 0;
        for (int row = 20; row < s.Height; row += 24) {
            for (int column = 20; column < s.Width; column += 24) {
                const PixelStory story = ProbePixel(s, column, row);
                if (story.Object != SeenObject::Word) {
                    continue;
                }
                ++probed;
                const Diagram camera = MakeDiagram(s, 1, DiagramFrame::Camera, &story);
                const Diagram words = MakeDiagram(s, 1, DiagramFrame::Words, &story);
                const auto dot = [](const Diagram& d) {
                    for (const DiagramDot& dot : d.dots) {
                        if (dot.role == DiagramRole::Probe) {
                            return dot;
                        }
                    }
                    ADD_FAILURE() << "no probe";
                    return DiagramDot{};
                };
                EXPECT_LT(Relative(dot(camera).at.ct / LightSpeed, story.EmittedAt), 1e-12);
                EXPECT_NE(dot(camera).label.find(std::to_string(column)), std::string::npos);
                // The runs' model is a Lorentz picture for motion along an axis only.
                if (c.exact || (s.Velocity.Y == 0 && s.Velocity.Z == 0)) {
                    const DiagramDot rest = dot(words);
                    EXPECT_LT(Relative(rest.at.x, DotProduct(story.RestPoint, words.along)), 1e-9);
                    EXPECT_LT(Relative(rest.at.ct, -story.RestPoint.Length), 1e-9);
                }
            }
        }
        EXPECT_GT(probed, 3);
    }
}

// A classical camera faster than light sees the word behind it in the second image: the light
// it overtakes from behind.
TEST(Diagram, SecondImageOfACameraFasterThanLight) {
    const PictureSetup s = SetupOf(Cases[7]);
    ASSERT_TRUE(s.SecondImage);
    const Diagram d = MakeDiagram(s, 2, DiagramFrame::Camera, nullptr);
    int second = 0;
    for (const EmissionEvent& e : d.emissions) {
        EXPECT_EQ(e.secondImage, e.word == 1) << "the first word stands behind the camera";
        second += e.secondImage;
    }
    EXPECT_EQ(second, 2);
    bool drawn = false;
    for (const DiagramLine& line : d.lines) {
        drawn = drawn || (line.role == DiagramRole::SecondImage &&
                          line.label.find("second image") != std::string::npos);
    }
    EXPECT_TRUE(drawn);
}

// Whatever the motion, place and physics, everything drawn lies inside the window (the clipping
// holds) and is a number, in both frames, and the SVG holds every text once escaped.
TEST(Diagram, EveryPieceLiesInsideItsWindow) {
    std::mt19937 random(35);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 60; ++i) {
        const bool relativistic = i % 3 != 0;
        const double most = relativistic ? 0.999 : 2.9;
        const double speed = i % 10 == 0 ? 0 : most * std::fabs(unit(random));
        const double angle = 3.2 * unit(random), up = relativistic ? 0.3 * unit(random) : 0;
        const double across = std::sqrt(std::max(0.0, 1 - up * up));
        const Case c{"random",
                     relativistic,
                     i % 2 == 0,
                     i % 4 == 1,
                     MakeVector(speed * across * std::cos(angle), speed * across * std::sin(angle),
                                speed * up),
                     -300 * std::fabs(unit(random)) + 100 * unit(random),
                     80 * unit(random),
                     20 * unit(random)};
        const PictureSetup s = SetupOf(c);
        for (const DiagramFrame frame : {DiagramFrame::Camera, DiagramFrame::Words}) {
            const Diagram d = MakeDiagram(s, 1 + i % 2, frame, nullptr);
            ASSERT_TRUE(d.left < d.right && d.bottom < d.top) << i;
            const auto inside = [&](DiagramPoint p) {
                const double slack = 1e-9 * (d.right - d.left + d.top - d.bottom);
                return std::isfinite(p.x) && std::isfinite(p.ct) && p.x >= d.left - slack &&
                       p.x <= d.right + slack && p.ct >= d.bottom - slack && p.ct <= d.top + slack;
            };
            for (const DiagramLine& line : d.lines) {
                for (const DiagramPoint& p : line.points) {
                    ASSERT_TRUE(inside(p)) << i << " role " << static_cast<int>(line.role);
                }
            }
            for (const DiagramBand& band : d.bands) {
                for (const DiagramPoint& p : band.outline) {
                    ASSERT_TRUE(inside(p)) << i << " band";
                }
            }
            for (const DiagramDot& dot : d.dots) {
                ASSERT_TRUE(inside(dot.at)) << i << " dot";
            }
            const std::string svg = DiagramSvg(DrawDiagram(d, 500, 480));
            EXPECT_EQ(svg.find("nan"), std::string::npos) << i;
            EXPECT_NE(svg.find(d.title), std::string::npos) << i;
        }
    }
}
