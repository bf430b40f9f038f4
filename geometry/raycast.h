// Rays, rectangular faces and boxes as the scene is built of them. The camera sits at the origin
// and looks along -x (+y right, +z up); a ray's Direction is the way the light travels, towards
// the camera, so visible surfaces lie at Origin + t*Direction with t < 0. Where rays meet the
// boxes is found by the packet casts (packet_cast.h). Failures never raise: records carry Valid.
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

// Palette indices of a box's six faces, in slot order.
struct FaceColours {
    std::int32_t PlusX, MinusX, PlusY, MinusY, PlusZ, MinusZ;
};

// Hits this far from the camera (m) or farther are ignored by the word casts.
constexpr double FarAway = 1e11;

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

}  // namespace relcam
