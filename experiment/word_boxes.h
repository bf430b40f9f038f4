// The words' boxes as a drawing of the scene reads them: each box's centre and its three half
// edges, in the frame where the picture casts the words (the camera's at the time 0, or the words'
// rest frame of an exact picture). The rows never read them; they let the spacetime diagram find
// how far the words and their letters reach along any direction.
#pragma once

#include <array>
#include <cstdint>

#include "geometry/alphabet.h"
#include "geometry/vector.h"

namespace relcam {

struct SolidBox {
    TVector Centre{}, EdgeA{}, EdgeB{}, EdgeC{};  // centre and half edges
};

struct WordBoxes {
    std::int32_t Letters = 0;
    std::array<std::int32_t, MaxWordLetters> BoxCount{};
    std::array<std::array<SolidBox, MaxLetterBoxes>, MaxWordLetters> Box{};
};

// The boxes of a word's letters (none for an invalid word).
WordBoxes BoxesOfWord(const TWordSolid& word);

// How far a box reaches along a unit direction: lowest and highest value of p.n over its points.
struct Reach {
    double Low = 0, High = 0;
};
Reach ReachAlong(const SolidBox& box, const TVector& n);

}  // namespace relcam
