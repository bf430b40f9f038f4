/*
 * Turns each letter box of a built word into a centre and three half edges, so that the reach of
 * any box along a direction can be found by projection. An invalid word yields an empty set with
 * zero letters.
 */
#include "experiment/word_boxes.h"

#include <cmath>

#include "geometry/raycast.h"

namespace relcam {

namespace {

// The result is half of a minus b, not a midpoint: a.X = 4 and b.X = 2 give X = 1.
TVector Half(const TVector& a, const TVector& b) {
    return MakeVector((a.X - b.X) / 2, (a.Y - b.Y) / 2, (a.Z - b.Z) / 2);
}

TVector Scaled(const TVector& a, double k) {
    return MakeVector(a.X * k, a.Y * k, a.Z * k);
}

}  // namespace

WordBoxes BoxesOfWord(const TWordSolid& word) {
    WordBoxes boxes;
    if (!word.Valid) {
        return boxes;
    }
    boxes.Letters = word.LetterCount;
    for (int i = 0; i < word.LetterCount; ++i) {
        const TLetterSolid& letter = word.Letters[static_cast<std::size_t>(i)];
        boxes.BoxCount[static_cast<std::size_t>(i)] = letter.BoxCount;
        for (int b = 0; b < letter.BoxCount; ++b) {
            // Slots +x and -x face each other: their centres give the box's centre and one half
            // edge, the +x face's own axes the other two.
            const TFace& plus = letter.Boxes[static_cast<std::size_t>(b)].Faces[0];
            const TFace& minus = letter.Boxes[static_cast<std::size_t>(b)].Faces[1];
            SolidBox& box = boxes.Box[static_cast<std::size_t>(i)][static_cast<std::size_t>(b)];
            // The centre of the -x face plus half the way to the +x face gives the midpoint
            // between the two opposite faces.
            box.Centre = AddVectors(minus.Centre, Half(plus.Centre, minus.Centre));
            box.EdgeA = Half(plus.Centre, minus.Centre);
            box.EdgeB = Scaled(plus.AxisU, plus.HalfU);
            box.EdgeC = Scaled(plus.AxisV, plus.HalfV);
        }
    }
    return boxes;
}

// Projects the centre and adds the absolute projections of the three half edges. For example, a
// centre at 5 along n with edges projecting 1, -2 and 0 gives half 3 and reach [2, 8].
Reach ReachAlong(const SolidBox& box, const TVector& n) {
    const double centre = DotProduct(box.Centre, n);
    const double half = std::fabs(DotProduct(box.EdgeA, n)) + std::fabs(DotProduct(box.EdgeB, n)) +
                        std::fabs(DotProduct(box.EdgeC, n));
    return Reach{centre - half, centre + half};
}

}  // namespace relcam
