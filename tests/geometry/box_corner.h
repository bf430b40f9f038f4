// A corner of a box made by MakeBox, for tests that aim rays at the edges of boxes.
#pragma once

#include "geometry/raycast.h"

namespace relcam {

// One of the eight corners (0..7) of a box, taken from its faces 0 and 1.
inline TVector CornerOf(const TBox& box, int which) {
    const TFace& face = box.Faces[(which >> 2) & 1];
    TVector u = face.AxisU, v = face.AxisV;
    ScaleVector(u, (which & 1) != 0 ? face.HalfU : -face.HalfU);
    ScaleVector(v, (which & 2) != 0 ? face.HalfV : -face.HalfV);
    return AddVectors(face.Centre, AddVectors(u, v));
}

}  // namespace relcam
