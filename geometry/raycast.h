// Rays, rectangular faces and boxes, and where a ray meets them. The camera sits at the origin and
// looks along -x (+y right, +z up); a ray's Direction is the way the light travels, towards the
// camera, so visible surfaces lie at Origin + t*Direction with t < 0. For a solid moving relative
// to the camera the ray is first turned into the solid's rest frame (light-travel correction).
// Failures never raise: records carry Valid, casts report Found.
#pragma once

#include <array>
#include <cstdint>

#include "geometry/vector.h"

namespace relcam {

struct TRay {
    TVector Origin;
    TVector Direction;  // unit vector, the direction in which the light travels
    bool Valid;         // false when built from a zero direction
};

// A rectangle: Centre +/- HalfU along AxisU and +/- HalfV along AxisV; Normal = AxisU x AxisV.
struct TFace {
    TVector Centre, AxisU, AxisV, Normal;
    double HalfU, HalfV;
    bool Valid;
    std::int32_t Colour;  // palette index painted where the face is seen
};

// Six faces in slot order +x, -x, +y, -y, +z, -z (outward normals before rotation).
struct TBox {
    std::array<TFace, 6> Faces;
    bool Valid;
};

// Point, Colour, U and V mean something only when Found is true.
struct THit {
    TVector Point;  // Point.Length is the distance from the camera
    bool Found;
    std::int32_t Colour;
    double U, V;  // hit point along the face's AxisU and AxisV, from the face centre
};

// Palette indices of a box's six faces, in slot order.
struct FaceColours {
    std::int32_t PlusX, MinusX, PlusY, MinusY, PlusZ, MinusZ;
};

// Colours a box's faces get when it is built without colours of its own (a built box keeps
// them), and the choice of the second, smaller light speed for the far image of a
// faster-than-light camera, for the callers that do not pass their own choice.
extern std::int32_t FaceColourPlusX, FaceColourMinusX, FaceColourPlusY, FaceColourMinusY,
    FaceColourPlusZ, FaceColourMinusZ;
extern bool UseSmallerRoot;
void ResetRaycastUnit();           // all colours 0, UseSmallerRoot false
FaceColours CurrentFaceColours();  // the six globals above

TRay MakeRay(const TVector& origin, const TVector& direction);
// `shared` is the corner where the edges towards `first` (AxisV) and `third` (AxisU) meet. The
// face is invalid for a zero edge or for edges more than 1e-5 (in sin of their angle) away from
// perpendicular.
TFace MakeFace(const TVector& first, const TVector& shared, const TVector& third,
               std::int32_t colour);
// width along y, depth along x, height along z; turned about x, then y, then z (degrees) about
// world-fixed axes through the centre.
TBox MakeBox(const TVector& centre, double width, double depth, double height, double angleXdeg,
             double angleYdeg, double angleZdeg, const FaceColours& colours);
TBox MakeBox(const TVector& centre, double width, double depth, double height, double angleXdeg,
             double angleYdeg, double angleZdeg);  // with CurrentFaceColours()
// Found when the light leaves the face through its outer side, the face lies behind the origin
// and the hit point is inside the rectangle, edges included.
THit CastRayAtFace(const TRay& ray, const TFace& face);

// Speeds s along the ray for which s*d - velocity has length lightSpeed: the larger root, or the
// smaller one when smallerRoot is set (UseSmallerRoot where not passed). speed is meaningful only
// for a count of 1 or 2.
struct LightSpeedSolution {
    int count;
    double speed;
};
LightSpeedSolution SolveLightSpeed(const TVector& velocity, const TRay& ray, double lightSpeed,
                                   bool smallerRoot);
LightSpeedSolution SolveLightSpeed(const TVector& velocity, const TRay& ray, double lightSpeed);

// Direction of the light relative to a solid moving with `velocity` (relative to the camera).
// ok is false when no light reaches the camera along the ray.
struct RestFrame {
    bool ok;
    TVector direction;
};
RestFrame RestFrameDirection(const TRay& ray, const TVector& velocity, double lightSpeed,
                             bool cameraMoves, bool relativistic, bool smallerRoot);
RestFrame RestFrameDirection(const TRay& ray, const TVector& velocity, double lightSpeed,
                             bool cameraMoves, bool relativistic);

// The nearest-slot face of the box that the (rest-frame corrected) ray meets.
THit CastRayAtBox(const TRay& ray, const TBox& box, const TVector& velocity, double lightSpeed,
                  bool cameraMoves, bool relativistic);

// The hot path splits CastRayAtBox in two: the rest-frame ray depends on the ray and the motion
// only, so it is made once per ray and cast at every box. CastRayAtBox(ray, box, ...) equals
// CastRestRayAtBox(rest, box) when MakeRestRay(ray, ...) gives true, else a hit with Found false.
bool MakeRestRay(const TRay& ray, const TVector& velocity, double lightSpeed, bool cameraMoves,
                 bool relativistic, bool smallerRoot, TRay& rest);
bool MakeRestRay(const TRay& ray, const TVector& velocity, double lightSpeed, bool cameraMoves,
                 bool relativistic, TRay& rest);
THit CastRestRayAtBox(const TRay& rest, const TBox& box);
// CastRestRayAtBox(rest, box).Found, for the hot loops: `hit` is written only when the box is hit
// (then as CastRestRayAtBox gives it), so no hit record is cleared or copied for a miss.
bool HitRestRayAtBox(const TRay& rest, const TBox& box, THit& hit);
// A quick test that spares CastRestRayAtBox for boxes far off the ray: true only when the ray's
// line passes so far from a box made by MakeBox that CastRestRayAtBox cannot find a hit.
bool RayMissesBoxSurely(const TRay& rest, const TBox& box);

}  // namespace relcam
