/*
 * Builds the scene's records: rays with unit directions, rectangular faces from three corners, and
 * boxes whose eight corners are turned, moved to the centre and joined into six faces. Each
 * builder starts with Valid false and sets it only after every check has passed, so callers test
 * the record's Valid field.
 */
#include "geometry/raycast.h"

#include <cmath>
#include <numbers>

namespace relcam {

TRay MakeRay(const TVector& origin, const TVector& direction) {
    TRay ray{};
    ray.Valid = false;
    // This reads the Length field, so the direction must come from the vector operations, which
    // keep that field current.
    if (direction.Length == 0) {
        return ray;
    }
    ray.Origin = origin;
    ray.Direction = direction;
    NormalizeVector(ray.Direction);
    ray.Valid = true;
    return ray;
}

TFace MakeFace(const TVector& first, const TVector& shared, const TVector& third,
               std::int32_t colour) {
    TFace face{};
    face.Valid = false;
    // Colour is set before any check, so an invalid face still carries it.
    face.Colour = colour;
    TVector u = SubtractVectors(third, shared);
    TVector v = SubtractVectors(first, shared);
    if (u.Length == 0 || v.Length == 0) {
        return face;
    }
    face.AxisU = u;
    NormalizeVector(face.AxisU);
    face.AxisV = v;
    NormalizeVector(face.AxisV);
    face.Normal = CrossProduct(face.AxisU, face.AxisV);
    // The cross product of two unit vectors has the length sin(angle between them).
    if (std::fabs(face.Normal.Length - 1) > 1e-5) {
        return face;
    }
    NormalizeVector(face.Normal);
    // For example, shared (0,0,0), third (2,0,0) and first (0,4,0) give AxisU (1,0,0), AxisV
    // (0,1,0), Normal (0,0,1), HalfU 1, HalfV 2 and Centre (1,2,0), the middle of the diagonal
    // from shared to the far corner.
    face.HalfU = u.Length / 2;
    face.HalfV = v.Length / 2;
    ScaleVector(u, 0.5);
    ScaleVector(v, 0.5);
    face.Centre = AddVectors(shared, AddVectors(u, v));
    face.Valid = true;
    return face;
}

TBox MakeBox(const TVector& centre, double width, double depth, double height, double angleXdeg,
             double angleYdeg, double angleZdeg, const FaceColours& colours) {
    TBox box{};
    box.Valid = false;
    // A zero in any dimension makes the product zero and the box invalid.
    if (width * depth * height == 0) {
        return box;
    }
    const double hx = depth / 2, hy = width / 2, hz = height / 2;
    // Corners 0 to 3 lie on the +x side and 4 to 7 on the -x side, each group running -y-z, +y-z,
    // +y+z, -y+z.
    TVector k[8] = {
        MakeVector(+hx, -hy, -hz), MakeVector(+hx, +hy, -hz), MakeVector(+hx, +hy, +hz),
        MakeVector(+hx, -hy, +hz), MakeVector(-hx, -hy, -hz), MakeVector(-hx, +hy, -hz),
        MakeVector(-hx, +hy, +hz), MakeVector(-hx, -hy, +hz),
    };
    constexpr double kRadPerDeg = std::numbers::pi / 180;
    // Applied to a corner, R turns it about x first, then about y, then about z.
    const TMatrix r = MultiplyMatrices(RotationAboutZ(angleZdeg * kRadPerDeg),
                                       MultiplyMatrices(RotationAboutY(angleYdeg * kRadPerDeg),
                                                        RotationAboutX(angleXdeg * kRadPerDeg)));
    for (TVector& corner : k) {
        // Turning a corner before adding the centre turns the box about its own centre rather than
        // about the world origin.
        ApplyMatrix(r, corner);
        corner = AddVectors(corner, centre);
    }
    // Each face: first, shared, third corner, so that AxisU x AxisV points outwards.
    box.Faces[0] = MakeFace(k[3], k[0], k[1], colours.PlusX);
    box.Faces[1] = MakeFace(k[6], k[5], k[4], colours.MinusX);
    box.Faces[2] = MakeFace(k[2], k[1], k[5], colours.PlusY);
    box.Faces[3] = MakeFace(k[7], k[4], k[0], colours.MinusY);
    box.Faces[4] = MakeFace(k[7], k[3], k[2], colours.PlusZ);
    box.Faces[5] = MakeFace(k[0], k[4], k[5], colours.MinusZ);
    box.Valid = true;
    return box;
}

}  // namespace relcam
