// The ray-by-ray casts at faces, boxes, letters and words: the reference that the packet casts
// of the row kernel are checked against, box by box and bit by bit. A ray is first turned into the
// rest frame of the solid (the light-travel correction of the per-axis model), then met with the
// solid's resting boxes. Only the tests and the benchmarks use them.
#pragma once

#include <cstdint>

#include "geometry/alphabet.h"
#include "geometry/raycast.h"
#include "geometry/word_bounds.h"

namespace relcam {

// Point, Colour, U and V mean something only when Found is true.
struct THit {
    TVector Point;  // Point.Length is the distance from the camera
    bool Found;
    std::int32_t Colour;
    double U, V;  // hit point along the face's AxisU and AxisV, from the face centre
};

// Found when the light leaves the face through its outer side, the face lies behind the origin
// and the hit point is inside the rectangle, edges included.
THit CastRayAtFace(const TRay& ray, const TFace& face);

// Speeds s along the ray for which s*d - velocity has length lightSpeed: the larger root, or the
// smaller one when smallerRoot is set (the far image of a faster-than-light camera). speed is
// meaningful only for a count of 1 or 2.
struct LightSpeedSolution {
    int count;
    double speed;
};
LightSpeedSolution SolveLightSpeed(const TVector& velocity, const TRay& ray, double lightSpeed,
                                   bool smallerRoot = false);

// Direction of the light relative to a solid moving with `velocity` (relative to the camera).
// ok is false when no light reaches the camera along the ray.
struct RestFrame {
    bool ok;
    TVector direction;
};
RestFrame RestFrameDirection(const TRay& ray, const TVector& velocity, double lightSpeed,
                             bool cameraMoves, bool relativistic, bool smallerRoot = false);

// The nearest-slot face of the box that the (rest-frame corrected) ray meets.
THit CastRayAtBox(const TRay& ray, const TBox& box, const TVector& velocity, double lightSpeed,
                  bool cameraMoves, bool relativistic, bool smallerRoot = false);

// CastRayAtBox in two steps: the rest-frame ray depends on the ray and the motion only, so it is
// made once per ray and cast at every box. CastRayAtBox(ray, box, ...) equals
// CastRestRayAtBox(rest, box) when MakeRestRay(ray, ...) gives true, else a hit with Found false.
bool MakeRestRay(const TRay& ray, const TVector& velocity, double lightSpeed, bool cameraMoves,
                 bool relativistic, bool smallerRoot, TRay& rest);
bool MakeRestRay(const TRay& ray, const TVector& velocity, double lightSpeed, bool cameraMoves,
                 bool relativistic, TRay& rest);  // the larger root
THit CastRestRayAtBox(const TRay& rest, const TBox& box);
// CastRestRayAtBox(rest, box).Found; `hit` is written only when the box is hit.
bool HitRestRayAtBox(const TRay& rest, const TBox& box, THit& hit);
// True only when the ray's line passes so far from a box made by MakeBox that CastRestRayAtBox
// cannot find a hit.
bool RayMissesBoxSurely(const TRay& rest, const TBox& box);

// The nearest box hit of the letter / word (nearest to the camera at the origin); on equal
// distances the earlier box or letter wins; hits FarAway or farther are ignored.
THit CastRayAtLetter(const TRay& ray, const TLetterSolid& letter, const TVector& velocity,
                     double lightSpeed, bool cameraMoves, bool relativistic,
                     bool smallerRoot = false);
THit CastRayAtWord(const TRay& ray, const TWordSolid& word, const TVector& velocity,
                   double lightSpeed, bool cameraMoves, bool relativistic,
                   bool smallerRoot = false);
// The word cast with the ray already turned into the word's rest frame: CastRayAtWord(ray, word,
// ...) equals CastRestRayAtWord(rest, restOk, word) for restOk = MakeRestRay(ray, ..., rest);
// nothing is found when restOk is false.
THit CastRestRayAtWord(const TRay& rest, bool restOk, const TWordSolid& word);

// The view of a group of rays grown by one rest ray; a ray the bounds cannot judge makes it
// unusable.
void AddToView(TRayGroupView& view, const TRay& rest);
// CastRestRayAtWord(rest, restOk, word) for a rest ray starting at the origin, with the word's
// bounds sparing face tests, among the given candidate boxes.
THit CastPinholeRayAtWord(const TRay& rest, bool restOk, const TWordSolid& word,
                          const TWordBounds& bounds, BoxSet candidates = AllBoxes);

}  // namespace relcam
