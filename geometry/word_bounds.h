// Axis-aligned bounds around the boxes, letters and parts of a word for rays from the camera's
// pinhole (the origin), made once per picture: a ray whose line passes outside them surely
// misses all that is inside, so its face tests are spared. The bounds only spare work; a cast
// with them finds exactly the hit that CastRestRayAtWord finds.
#pragma once

#include <array>

#include "geometry/alphabet.h"
#include "geometry/raycast.h"

namespace relcam {

// The corners of a box widened by a margin far above the rounding of the face tests, so that a
// line passing outside it cannot meet a face of what it holds.
struct BoundBox {
    double Lo[3] = {0, 0, 0}, Hi[3] = {0, 0, 0};
    bool Bounded = false;  // false: nothing can be spared
};

struct TWordBounds {
    std::array<BoundBox, 2> Parts{};  // the word's first and second part's bounding boxes
    std::array<BoundBox, MaxWordLetters> Letters{};
    std::array<std::array<BoundBox, MaxLetterBoxes>, MaxWordLetters> Boxes{};
};

TWordBounds MakeWordBounds(const TWordSolid& word);

// CastRestRayAtWord(rest, restOk, word) for a rest ray starting at the origin.
THit CastPinholeRayAtWord(const TRay& rest, bool restOk, const TWordSolid& word,
                          const TWordBounds& bounds);

}  // namespace relcam
