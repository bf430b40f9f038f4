// Bounds around the boxes, letters and parts of a word for rays from the camera's pinhole (the
// origin): a ray whose line passes outside them surely misses all that is inside, so its face
// tests are spared. The bounds only spare work: a cast with them finds exactly the hit that the
// cast of every box finds. The word accelerator (word_accelerator.h) keeps them for a picture.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "geometry/alphabet.h"
#include "geometry/raycast.h"

namespace relcam {

constexpr double Unbounded = std::numeric_limits<double>::infinity();

// What the camera sees of a box as seen from the pinhole: the ranges of y/x and z/x over its
// corners, widened by a margin far above the rounding of the face tests. A line from the origin
// in the direction d meets the box only if d.Y/d.X and d.Z/d.X lie in the ranges: y/x and z/x
// take their extremes over a box at its corners, as long as the box lies wholly on one side of
// the plane x = 0.
// A cast only sees what lies behind the ray's start against its direction (p = t d, t < 0), so a
// box wholly at x < 0 is met only by rays with d.X > 0, and one at x > 0 only with d.X < 0: the
// range of d.X is [0, inf) or (-inf, 0]. Unbounded ranges are infinite, so that a ray's test
// needs no flag.
struct BoundBox {
    double LoY = -Unbounded, HiY = Unbounded, LoZ = -Unbounded, HiZ = Unbounded;
    double LoX = -Unbounded, HiX = Unbounded;  // of the ray's d.X
    bool Bounded = false;  // false: nothing can be spared (a box reaching the plane x = 0)
};

struct TWordBounds {
    std::array<BoundBox, 2> Parts{};  // the word's first and second part's bounding boxes
    std::array<BoundBox, MaxWordLetters> Letters{};
    std::array<std::array<BoundBox, MaxLetterBoxes>, MaxWordLetters> Boxes{};
};

TWordBounds MakeWordBounds(const TWordSolid& word);
// A distance from the pinhole that no hit on the box comes nearer than, with a margin far above
// the rounding of the face tests; 0 when nothing can be said.
double NearestReach(const TBox& box);

// The view of a group of neighbouring rays (a piece of a row): the ranges of their d.Y/d.X,
// d.Z/d.X and d.X; a ray that the bounds cannot judge makes the view unusable.
struct TRayGroupView {
    double LoY, HiY, LoZ, HiZ, LoX, HiX;
    bool Usable;
};
TRayGroupView EmptyRayGroupView();  // holds no ray: every range empty, usable

// The boxes of a word that rays of a group may meet: bit MaxLetterBoxes * i + b for box b of
// letter i.
using BoxSet = std::uint64_t;
constexpr BoxSet AllBoxes = ~BoxSet{0};
static_assert(MaxLetterBoxes * MaxWordLetters <= 64);

}  // namespace relcam
