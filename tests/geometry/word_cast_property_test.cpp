// CastRayAtWord turns each ray into the rest frame once and reuses it for every box; the results
// must be those of casting every box with CastRayAtBox on its own, and those of CastRayAtBox the
// ones of the plain face-by-face cast. CastRestRayAtWord, given one rest-frame ray for both
// words, must give the same results again.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/alphabet.h"
#include "tests/geometry/box_corner.h"
#include "tests/geometry/reference_casts.h"

namespace relcam {
namespace {

struct Motion {
    TVector velocity;
    double lightSpeed;
    bool cameraMoves, relativistic;
    bool smallerRoot;  // the far image of a faster-than-light camera
};

void ExpectSameHit(const THit& a, const THit& b, int i);

// CastRayAtBox spelled out face by face: the rest-frame ray, then the first face hit in slot order.
THit BoxFaceByFace(const TRay& ray, const TBox& box, const Motion& m) {
    THit none{};
    if (!ray.Valid) {
        return none;
    }
    TRay rest = ray;
    if (m.velocity.Length != 0) {
        const RestFrame frame = RestFrameDirection(ray, m.velocity, m.lightSpeed, m.cameraMoves,
                                                   m.relativistic, m.smallerRoot);
        if (!frame.ok) {
            return none;
        }
        rest.Direction = frame.direction;
    }
    if (!box.Valid) {
        return none;
    }
    for (const TFace& face : box.Faces) {
        const THit hit = CastRayAtFace(rest, face);
        if (hit.Found) {
            return hit;
        }
    }
    return none;
}

THit CheckedBoxCast(const TRay& ray, const TBox& box, const Motion& m, int i) {
    const THit hit = CastRayAtBox(ray, box, m.velocity, m.lightSpeed, m.cameraMoves, m.relativistic,
                                  m.smallerRoot);
    ExpectSameHit(hit, BoxFaceByFace(ray, box, m), i);
    return hit;
}

// The casts spelled out box by box: nearest strictly nearer hit below FarAway, bounding boxes
// gating the parts, every box cast with CastRayAtBox.
THit LetterBoxByBox(const TRay& ray, const TLetterSolid& letter, const Motion& m, int i) {
    THit result{};
    if (!ray.Valid || !letter.Valid) {
        return result;
    }
    double best = FarAway;
    for (int b = 0; b < letter.BoxCount; ++b) {
        const THit hit = CheckedBoxCast(ray, letter.Boxes[b], m, i);
        if (hit.Found && hit.Point.Length < best) {
            best = hit.Point.Length;
            result = hit;
        }
    }
    return result;
}

THit WordBoxByBox(const TRay& ray, const TWordSolid& word, const Motion& m, int i) {
    THit result{};
    if (!ray.Valid || !word.Valid) {
        return result;
    }
    double best = FarAway;
    const bool first = CheckedBoxCast(ray, word.FirstBounds, m, i).Found;
    const bool second = CheckedBoxCast(ray, word.SecondBounds, m, i).Found;
    for (int l = 0; l < word.LetterCount; ++l) {
        if (l < word.SplitIndex ? !first : !second) {
            continue;
        }
        const THit hit = LetterBoxByBox(ray, word.Letters[l], m, i);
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
    const FaceColours colours{3, 4, 5, 6, 7, 8};
    TWordSolid near{}, far{};
    BuildWordSolid("Photon", MakeVector(-50, 0, 0), 3, 50, 10, 90, colours, near);
    BuildWordSolid("LichtuhrÄX", MakeVector(-150, 20, 5), 4, 30, 10, 60, colours, far);

    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> pick(0, 1 << 20);
    int found = 0, smallerRootFound = 0;
    constexpr int kRays = 40000;
    for (int i = 0; i < kRays; ++i) {
        const TWordSolid& aimedWord = i % 2 == 0 ? near : far;
        const TVector origin =
            i % 3 == 0 ? MakeVector(5 * unit(random), 5 * unit(random), 5 * unit(random))
                       : MakeVector(0, 0, 0);
        TVector direction;
        double scale = 0;  // of the velocity components
        switch (i % 4) {
            case 0:  // anywhere
                direction = MakeVector(unit(random), unit(random), unit(random));
                scale = 3;  // up to three times light speed
                break;
            case 1:  // towards the words, as the camera's rays go
                direction = MakeVector(1, 2 * unit(random), 1.2 * unit(random));
                scale = 0.95 / std::sqrt(3.0);
                break;
            default: {  // just past or just inside a corner of a letter box or a bounding box
                const TLetterSolid& letter =
                    aimedWord.Letters[pick(random) % aimedWord.LetterCount];
                const TBox& box =
                    i % 4 == 3 || letter.BoxCount == 0
                        ? (coin(random) == 1 ? aimedWord.FirstBounds : aimedWord.SecondBounds)
                        : letter.Boxes[pick(random) % letter.BoxCount];
                const TVector corner = CornerOf(box, pick(random));
                const double nudge = i % 16 < 8 ? 0 : 1e-6;
                direction =
                    SubtractVectors(origin, MakeVector(corner.X * (1 + nudge * unit(random)),
                                                       corner.Y * (1 + nudge * unit(random)),
                                                       corner.Z * (1 + nudge * unit(random))));
                scale = i % 3 == 1 ? 1e-9 : 0;
            }
        }
        const TRay ray =
            i % 997 == 0 ? MakeRay(origin, MakeVector(0, 0, 0)) : MakeRay(origin, direction);
        const Motion motion{
            MakeVector(scale * unit(random), scale * unit(random), scale * unit(random)), 1.0,
            coin(random) == 1, coin(random) == 1, coin(random) == 1};
        TRay rest{};
        const bool restOk = MakeRestRay(ray, motion.velocity, motion.lightSpeed, motion.cameraMoves,
                                        motion.relativistic, motion.smallerRoot, rest);
        for (const TWordSolid* word : {&near, &far}) {
            const THit fast =
                CastRayAtWord(ray, *word, motion.velocity, motion.lightSpeed, motion.cameraMoves,
                              motion.relativistic, motion.smallerRoot);
            const THit slow = WordBoxByBox(ray, *word, motion, i);
            ExpectSameHit(fast, slow, i);
            ExpectSameHit(CastRestRayAtWord(rest, restOk, *word), slow, i);
            found += fast.Found;
            smallerRootFound += fast.Found && motion.smallerRoot && motion.velocity.Length > 1;
        }
        for (const TLetterSolid& letter : aimedWord.Letters) {
            ExpectSameHit(
                CastRayAtLetter(ray, letter, motion.velocity, motion.lightSpeed, motion.cameraMoves,
                                motion.relativistic, motion.smallerRoot),
                LetterBoxByBox(ray, letter, motion, i), i);
        }
        if (HasFatalFailure()) {
            break;
        }
    }
    // A rest-frame ray that meets a word finds nothing in an invalid one.
    const TVector front = near.Letters[0].Boxes[0].Faces[0].Centre;
    const TRay aimed = MakeRay(MakeVector(0, 0, 0), MakeVector(-front.X, -front.Y, -front.Z));
    ASSERT_TRUE(CastRestRayAtWord(aimed, true, near).Found);
    EXPECT_FALSE(CastRestRayAtWord(aimed, true, TWordSolid{}).Found);
    // The comparison means something only if many rays meet a letter.
    EXPECT_GT(found, kRays / 4);
    EXPECT_GT(smallerRootFound, 100);
}

}  // namespace
}  // namespace relcam
