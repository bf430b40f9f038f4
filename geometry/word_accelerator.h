// The word accelerator: a word as rays from the camera's pinhole meet it, made once per picture
// from the word's solid and then self-contained. For every box it keeps the faces whose outer
// side faces the pinhole, in slot order, with the offset of the pinhole from each face's plane
// worked out once, and the bounds (word_bounds.h) of every box, letter and part. A ray from the
// pinhole sees only those faces (light leaving a face through its inner side is never seen), so
// the packet casts (packet_cast.h) test no other face and compute no offset per ray, and
// CandidateBoxes finds the boxes a group of rays may meet; what the casts find is exactly what
// casting every face of every box finds.
#pragma once

#include <array>
#include <cstdint>

#include "geometry/alphabet.h"
#include "geometry/raycast.h"
#include "geometry/word_bounds.h"

namespace relcam {

// A face as the tests of rays from the pinhole read it.
struct PinholeFace {
    double NX, NY, NZ;  // outward normal
    double CX, CY, CZ;  // centre
    double UX, UY, UZ;  // AxisU
    double VX, VY, VZ;  // AxisV
    double HalfU, HalfV;
    double Offset;  // of the pinhole from the face's plane along the normal, > 0
    std::int32_t Colour;
};

struct PinholeBox {
    std::array<PinholeFace, 6> Faces;  // the faces that can be seen, in slot order
    std::int32_t FaceCount = 0;
    BoundBox Bounds;  // the slopes of the lines from the pinhole that may meet the box
    // The slopes of lines that surely meet it: those through the inner part of a face that
    // squarely faces the camera (normal +x, edges along y and z), farther from its edges than
    // the face test's rounding can reach. Empty (Lo > Hi) for any other box.
    double SureLoY = 1, SureHiY = 0, SureLoZ = 1, SureHiZ = 0;
    // No hit on a letter box is nearer to the pinhole than this (NearestReach; 0 where nothing
    // can be said, and for the parts' gates).
    double Reach = 0;
};

constexpr int WordBoxSlots = MaxWordLetters * MaxLetterBoxes;

struct WordAccelerator {
    std::array<PinholeBox, WordBoxSlots> Boxes{};  // box b of letter i at MaxLetterBoxes * i + b
    std::array<PinholeBox, 2> Gates{};             // the first and the second part's bounds
    std::array<BoundBox, MaxWordLetters> LetterBounds{};  // around each letter's boxes
    std::array<BoxSet, 2> PartBoxes{};  // the boxes of each part that a ray can meet at all
    double NearestReach = 0;  // no hit on the word is nearer to the pinhole (NearestReach)
};

// Nothing can be met in the accelerator of an invalid word.
WordAccelerator MakeWordAccelerator(const TWordSolid& word);
// The boxes among `within` that rays of the group may meet: those whose bounds, and their
// letter's and part's, the view does not miss; every box of `within` that can be met at all for
// an unusable view. (The boxes that a larger group holding this one may meet narrow the search.)
BoxSet CandidateBoxes(const WordAccelerator& word, const TRayGroupView& view,
                      BoxSet within = AllBoxes);
// The box's faces that a ray from the origin can meet.
PinholeBox MakePinholeBox(const TBox& box);
// The face as rays from the origin meet it; false when none can (an invalid face, or the origin
// on its inner side or in its plane).
bool SeenFromPinhole(const TFace& face, PinholeFace& seen);

}  // namespace relcam
