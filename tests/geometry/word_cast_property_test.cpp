// CastRayAtWord turns each ray into the rest frame once and reuses it for every box; the results
// must be those of casting every box with CastRayAtBox on its own.
#include <gtest/gtest.h>

#include <random>

#include "geometry/alphabet.h"

namespace relcam {
namespace {

struct Motion {
    TVector velocity;
    double lightSpeed;
    bool cameraMoves, relativistic;
};

// The casts spelled out box by box: nearest strictly nearer hit below 1e11, bounding boxes gating
// the parts, every box cast with CastRayAtBox.
THit LetterBoxByBox(const TRay& ray, const TLetterSolid& letter, const Motion& m) {
    THit result{};
    if (!ray.Valid || !letter.Valid) {
        return result;
    }
    double best = 1e11;
    for (int i = 0; i < letter.BoxCount; ++i) {
        const THit hit = CastRayAtBox(ray, letter.Boxes[i], m.velocity, m.lightSpeed, m.cameraMoves,
                                      m.relativistic);
        if (hit.Found && hit.Point.Length < best) {
            best = hit.Point.Length;
            result = hit;
        }
    }
    return result;
}

THit WordBoxByBox(const TRay& ray, const TWordSolid& word, const Motion& m) {
    THit result{};
    if (!ray.Valid || !word.Valid) {
        return result;
    }
    double best = 1e11;
    const bool first =
        CastRayAtBox(ray, word.FirstBounds, m.velocity, m.lightSpeed, m.cameraMoves, m.relativistic)
            .Found;
    const bool second = CastRayAtBox(ray, word.SecondBounds, m.velocity, m.lightSpeed,
                                     m.cameraMoves, m.relativistic)
                            .Found;
    for (int i = 0; i < word.LetterCount; ++i) {
        if (i < word.SplitIndex ? !first : !second) {
            continue;
        }
        const THit hit = LetterBoxByBox(ray, word.Letters[i], m);
        if (hit.Found && hit.Point.Length < best) {
            best = hit.Point.Length;
            result = hit;
        }
    }
    return result;
}

void ExpectSameHit(const THit& a, const THit& b, int i) {
    ASSERT_EQ(a.Found, b.Found) << "ray " << i;
    if (!a.Found) {
        return;
    }
    EXPECT_EQ(a.Point.X, b.Point.X) << "ray " << i;
    EXPECT_EQ(a.Point.Y, b.Point.Y) << "ray " << i;
    EXPECT_EQ(a.Point.Z, b.Point.Z) << "ray " << i;
    EXPECT_EQ(a.Point.Length, b.Point.Length) << "ray " << i;
    EXPECT_EQ(a.Colour, b.Colour) << "ray " << i;
    EXPECT_EQ(a.U, b.U) << "ray " << i;
    EXPECT_EQ(a.V, b.V) << "ray " << i;
}

TEST(WordCastProperty, OneRestFrameRayPerCastGivesTheBoxByBoxResults) {
    ResetRaycastUnit();
    FaceColourPlusX = 3;
    FaceColourMinusX = 4;
    FaceColourPlusY = 5;
    FaceColourMinusY = 6;
    FaceColourPlusZ = 7;
    FaceColourMinusZ = 8;
    TWordSolid near{}, far{};
    BuildWordSolid("Photon", MakeVector(-50, 0, 0), 3, 50, 10, 90, near);
    BuildWordSolid("LichtuhrÄX", MakeVector(-150, 20, 5), 4, 30, 10, 60, far);

    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> coin(0, 1);
    int found = 0, smallerRootFound = 0;
    constexpr int kRays = 40000;
    for (int i = 0; i < kRays; ++i) {
        const TVector origin =
            i % 4 == 0 ? MakeVector(5 * unit(random), 5 * unit(random), 5 * unit(random))
                       : MakeVector(0, 0, 0);
        // Mostly towards the words (light travelling towards +x), sometimes anywhere.
        const TVector direction = i % 8 == 0 ? MakeVector(unit(random), unit(random), unit(random))
                                             : MakeVector(1, 2 * unit(random), 1.2 * unit(random));
        const TRay ray =
            i % 997 == 0 ? MakeRay(origin, MakeVector(0, 0, 0)) : MakeRay(origin, direction);
        // At rest, below light speed, and faster than light (|W| up to 3).
        const double scale = i % 5 == 0 ? 0 : (i % 5 == 1 ? 3.0 : 0.95 / std::sqrt(3.0));
        const Motion motion{
            MakeVector(scale * unit(random), scale * unit(random), scale * unit(random)), 1.0,
            coin(random) == 1, coin(random) == 1};
        UseSmallerRoot = coin(random) == 1;
        for (const TWordSolid* word : {&near, &far}) {
            const THit fast = CastRayAtWord(ray, *word, motion.velocity, motion.lightSpeed,
                                            motion.cameraMoves, motion.relativistic);
            ExpectSameHit(fast, WordBoxByBox(ray, *word, motion), i);
            found += fast.Found;
            smallerRootFound += fast.Found && UseSmallerRoot && motion.velocity.Length > 1;
        }
        const TLetterSolid& letter = near.Letters[i % near.LetterCount];
        ExpectSameHit(CastRayAtLetter(ray, letter, motion.velocity, motion.lightSpeed,
                                      motion.cameraMoves, motion.relativistic),
                      LetterBoxByBox(ray, letter, motion), i);
        if (HasFatalFailure()) {
            break;
        }
    }
    // The comparison means something only if many rays meet a letter.
    EXPECT_GT(found, kRays / 4);
    EXPECT_GT(smallerRootFound, 100);
    ResetRaycastUnit();
}

}  // namespace
}  // namespace relcam
