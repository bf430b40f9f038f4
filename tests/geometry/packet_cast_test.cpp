// Four rays from the pinhole cast at a word at once must find, lane by lane, exactly what the
// ray-by-ray cast finds: the same box face, the same distance to the last bit, the same colour,
// also for rays aimed at the corners of letter boxes and of the parts' bounds, for words in
// front of the pinhole and behind it, for rays looking away, and whichever candidate boxes the
// group of rays is given.
#include "geometry/packet_cast.h"

#include <gtest/gtest.h>

#include <random>

#include "geometry/alphabet.h"
#include "geometry/word_bounds.h"
#include "tests/geometry/box_corner.h"
#include "tests/geometry/reference_casts.h"

namespace relcam {
namespace {

TEST(PacketCast, EveryLaneFindsWhatItsRayFinds) {
    const FaceColours colours{3, 4, 5, 6, 7, 8};
    TWordSolid near{}, turned{}, behind{};
    BuildWordSolid("Photon", MakeVector(-50, 0, 0), 3, 50, 10, 90, colours, near);
    BuildWordSolid("LichtuhrÄX", MakeVector(-150, 20, 5), 4, 30, 10, 60, colours, turned);
    BuildWordSolid("Welle", MakeVector(70, -10, 3), 2, 40, 10, 120, colours, behind);
    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> pick(0, 1 << 20);
    int found = 0;
    for (const TWordSolid* word : {&near, &turned, &behind}) {
        const double front = word == &behind ? 1 : -1;  // the side of x = 0 the word is on
        const WordAccelerator seen = MakeWordAccelerator(*word);
        const TWordBounds bounds = MakeWordBounds(*word);
        for (int packet = 0; packet < 20000; ++packet) {
            PacketRays rays{};
            TRay single[PacketLanes];
            TRayGroupView view = EmptyRayGroupView();
            for (int k = 0; k < PacketLanes; ++k) {
                TVector d;
                if (packet % 2 == 0) {  // towards the word, as the camera's rays go
                    d = MakeVector(front, 0.8 * unit(random), 0.6 * unit(random));
                } else {  // at, or a hair beside, a corner of a letter box or a part's bounds
                    const TLetterSolid& letter = word->Letters[pick(random) % word->LetterCount];
                    const TBox& box =
                        packet % 4 == 3
                            ? (pick(random) % 2 ? word->FirstBounds : word->SecondBounds)
                            : letter.Boxes[pick(random) % letter.BoxCount];
                    const TVector c = CornerOf(box, pick(random));
                    const double nudge = packet % 8 < 4 ? 0 : 1e-9;
                    d = MakeVector(c.X * (1 + nudge * unit(random)),
                                   c.Y * (1 + nudge * unit(random)),
                                   c.Z * (1 + nudge * unit(random)));
                }
                // The light travels from the word to the camera; in some lanes from the
                // opposite side.
                const double away = k == 1 && packet % 3 == 0 ? -1 : 1;
                single[k] =
                    MakeRay(MakeVector(0, 0, 0), MakeVector(-away * d.X, -away * d.Y, -away * d.Z));
                rays.X[k] = single[k].Direction.X;
                rays.Y[k] = single[k].Direction.Y;
                rays.Z[k] = single[k].Direction.Z;
                rays.Ok[k] = k == 3 && packet % 5 == 0 ? 0 : -1;  // a lane without a ray
                if (rays.Ok[k] != 0) {
                    AddToView(view, single[k]);
                }
            }
            for (const BoxSet candidates : {AllBoxes, CandidateBoxes(seen, view)}) {
                const PacketHits hits =
                    CastPacketAtWord(rays, SlopesOfRays(rays), seen, candidates);
                for (int k = 0; k < PacketLanes; ++k) {
                    const THit hit = CastRestRayAtWord(single[k], rays.Ok[k] != 0, *word);
                    const THit pinhole =
                        CastPinholeRayAtWord(single[k], rays.Ok[k] != 0, *word, bounds);
                    ASSERT_EQ(pinhole.Found, hit.Found) << "packet " << packet << " lane " << k;
                    if (hit.Found) {
                        ASSERT_EQ(pinhole.Point.Length, hit.Point.Length) << "packet " << packet;
                    }
                    ASSERT_EQ(hits.Found[k] != 0, hit.Found)
                        << "packet " << packet << " lane " << k;
                    if (hit.Found) {
                        ASSERT_EQ(hits.Distance[k], hit.Point.Length) << "packet " << packet;
                        ASSERT_EQ(hits.Colour[k], hit.Colour) << "packet " << packet;
                        ++found;
                    }
                }
            }
        }
    }
    EXPECT_GT(found, 75000);  // the rays do meet the words
}

}  // namespace
}  // namespace relcam
