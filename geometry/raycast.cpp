#include "geometry/raycast.h"

#include <cmath>
#include <numbers>

namespace relcam {

std::int32_t FaceColourPlusX = 0, FaceColourMinusX = 0, FaceColourPlusY = 0, FaceColourMinusY = 0,
             FaceColourPlusZ = 0, FaceColourMinusZ = 0;
bool UseSmallerRoot = false;

void ResetRaycastUnit() {
    FaceColourPlusX = FaceColourMinusX = FaceColourPlusY = 0;
    FaceColourMinusY = FaceColourPlusZ = FaceColourMinusZ = 0;
    UseSmallerRoot = false;
}

FaceColours CurrentFaceColours() {
    return {FaceColourPlusX,  FaceColourMinusX, FaceColourPlusY,
            FaceColourMinusY, FaceColourPlusZ,  FaceColourMinusZ};
}

TRay MakeRay(const TVector& origin, const TVector& direction) {
    TRay ray{};
    ray.Valid = false;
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
    face.HalfU = u.Length / 2;
    face.HalfV = v.Length / 2;
    ScaleVector(u, 0.5);
    ScaleVector(v, 0.5);
    face.Centre = AddVectors(shared, AddVectors(u, v));
    face.Valid = true;
    return face;
}

TBox MakeBox(const TVector& centre, double width, double depth, double height, double angleXdeg,
             double angleYdeg, double angleZdeg) {
    return MakeBox(centre, width, depth, height, angleXdeg, angleYdeg, angleZdeg,
                   CurrentFaceColours());
}

TBox MakeBox(const TVector& centre, double width, double depth, double height, double angleXdeg,
             double angleYdeg, double angleZdeg, const FaceColours& colours) {
    TBox box{};
    box.Valid = false;
    if (width * depth * height == 0) {
        return box;
    }
    const double hx = depth / 2, hy = width / 2, hz = height / 2;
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

namespace {

// The one face test behind CastRayAtFace and the box casts. It computes exactly what the
// operations of the vector library would (same operands, same order), but skips the lengths of
// the intermediate vectors; the hit point's length is taken only when `fullHit` asks for it or the
// face is hit. Returns hit.Found.
template <bool fullHit>
inline bool HitFace(const TRay& ray, const TFace& face, THit& hit) {
    const TVector& n = face.Normal;
    const TVector& d = ray.Direction;
    const double along = d.X * n.X + d.Y * n.Y + d.Z * n.Z;
    // Only light leaving the face through its outer side is seen.
    if (along <= 0) {
        return false;
    }
    const TVector& o = ray.Origin;
    const TVector& c = face.Centre;
    const double offset = n.X * (o.X - c.X) + n.Y * (o.Y - c.Y) + n.Z * (o.Z - c.Z);
    // t = -offset/along is >= 0 (the face is not behind the origin) whenever offset <= 0.
    if (offset <= 0) {
        return false;
    }
    const double t = -offset / along;
    if (t >= 0) {
        return false;
    }
    const double px = o.X + d.X * t, py = o.Y + d.Y * t, pz = o.Z + d.Z * t;
    const double qx = px - c.X, qy = py - c.Y, qz = pz - c.Z;
    const TVector& au = face.AxisU;
    const TVector& av = face.AxisV;
    const double u = qx * au.X + qy * au.Y + qz * au.Z;
    if (!fullHit && !(std::fabs(u) <= face.HalfU)) {
        return false;
    }
    const double v = qx * av.X + qy * av.Y + qz * av.Z;
    const bool found = std::fabs(u) <= face.HalfU && std::fabs(v) <= face.HalfV;
    if (fullHit || found) {
        hit.Point = TVector{std::sqrt(px * px + py * py + pz * pz), px, py, pz};
        hit.Found = found;
        hit.Colour = face.Colour;
        hit.U = u;
        hit.V = v;
    }
    return found;
}

// A box made by MakeBox is the cuboid between its faces 0 and 1. True when the ray's line passes so
// far from its centre that no face can be hit: farther than the half diagonal plus a margin many
// orders of magnitude above the rounding of the face test, so the answer of that test is never
// changed, only spared.
inline bool MissesBoxSurely(const TRay& ray, const TBox& box) {
    const TFace& front = box.Faces[0];
    const TFace& back = box.Faces[1];
    if (!front.Valid || !back.Valid) {
        return false;
    }
    const TVector& o = ray.Origin;
    const TVector& d = ray.Direction;
    const double cx = (front.Centre.X + back.Centre.X) / 2;
    const double cy = (front.Centre.Y + back.Centre.Y) / 2;
    const double cz = (front.Centre.Z + back.Centre.Z) / 2;
    const double hx = (front.Centre.X - back.Centre.X) / 2;
    const double hy = (front.Centre.Y - back.Centre.Y) / 2;
    const double hz = (front.Centre.Z - back.Centre.Z) / 2;
    const double radius2 =
        front.HalfU * front.HalfU + front.HalfV * front.HalfV + hx * hx + hy * hy + hz * hz;
    const double wx = cx - o.X, wy = cy - o.Y, wz = cz - o.Z;
    // |w x d|^2 / |d|^2 is the squared distance of the centre from the ray's line.
    const double ex = wy * d.Z - wz * d.Y, ey = wz * d.X - wx * d.Z, ez = wx * d.Y - wy * d.X;
    const double distance2 = ex * ex + ey * ey + ez * ez;
    const double scale2 = wx * wx + wy * wy + wz * wz + o.X * o.X + o.Y * o.Y + o.Z * o.Z +
                          cx * cx + cy * cy + cz * cz;
    const double allowed2 = radius2 * (1 + 1e-6) + 1e-12 * scale2;
    const double d2 = d.X * d.X + d.Y * d.Y + d.Z * d.Z;
    // NaN or infinite values never count as a sure miss.
    return distance2 > allowed2 * d2;
}

}  // namespace

THit CastRayAtFace(const TRay& ray, const TFace& face) {
    THit hit{};
    hit.Found = false;
    if (!ray.Valid || !face.Valid) {
        return hit;
    }
    HitFace<true>(ray, face, hit);
    return hit;
}

LightSpeedSolution SolveLightSpeed(const TVector& velocity, const TRay& ray, double lightSpeed) {
    return SolveLightSpeed(velocity, ray, lightSpeed, UseSmallerRoot);
}

LightSpeedSolution SolveLightSpeed(const TVector& velocity, const TRay& ray, double lightSpeed,
                                   bool smallerRoot) {
    // Light moving at lightSpeed relative to the solid and at speed s along d in the camera's
    // frame: |s*d - W| = c, i.e. s^2 - 2(W.d)s + |W|^2 - c^2 = 0 for the unit vector d.
    const QuadraticRoots roots =
        SolveQuadratic(1, -2 * DotProduct(velocity, ray.Direction),
                       velocity.Length * velocity.Length - lightSpeed * lightSpeed);
    LightSpeedSolution solution{roots.count, 0};
    if (roots.count == 1 || roots.count == 2) {
        solution.speed = roots.root2;
    }
    // Faster than light, both roots share the sign of W.d: the smaller one is the far image.
    if (smallerRoot) {
        solution.speed = roots.root1;
    }
    return solution;
}

RestFrame RestFrameDirection(const TRay& ray, const TVector& velocity, double lightSpeed,
                             bool cameraMoves, bool relativistic) {
    return RestFrameDirection(ray, velocity, lightSpeed, cameraMoves, relativistic, UseSmallerRoot);
}

RestFrame RestFrameDirection(const TRay& ray, const TVector& velocity, double lightSpeed,
                             bool cameraMoves, bool relativistic, bool smallerRoot) {
    RestFrame result{true, TVector{}};
    double speed = lightSpeed;
    // Classical picture with the camera moving: the light keeps its speed relative to the solid
    // and the camera's motion adds to it. Otherwise it moves at light speed in the camera frame.
    if (cameraMoves && !relativistic) {
        const LightSpeedSolution solution = SolveLightSpeed(velocity, ray, lightSpeed, smallerRoot);
        if (solution.count == 0) {
            result.ok = false;
            return result;
        }
        speed = solution.speed;
    }
    // s*d - W is the light's velocity relative to the solid.
    TVector travel = ray.Direction;
    ScaleVector(travel, speed);
    result.direction = SubtractVectors(travel, velocity);
    NormalizeVector(result.direction);
    return result;
}

bool MakeRestRay(const TRay& ray, const TVector& velocity, double lightSpeed, bool cameraMoves,
                 bool relativistic, TRay& rest) {
    return MakeRestRay(ray, velocity, lightSpeed, cameraMoves, relativistic, UseSmallerRoot, rest);
}

bool MakeRestRay(const TRay& ray, const TVector& velocity, double lightSpeed, bool cameraMoves,
                 bool relativistic, bool smallerRoot, TRay& rest) {
    if (!ray.Valid) {
        return false;
    }
    rest = ray;
    if (velocity.Length != 0) {
        const RestFrame frame =
            RestFrameDirection(ray, velocity, lightSpeed, cameraMoves, relativistic, smallerRoot);
        if (!frame.ok) {
            return false;
        }
        rest.Direction = frame.direction;
    }
    return true;
}

bool RayMissesBoxSurely(const TRay& rest, const TBox& box) {
    return rest.Valid && box.Valid && MissesBoxSurely(rest, box);
}

bool HitRestRayAtBox(const TRay& rest, const TBox& box, THit& hit) {
    if (!rest.Valid || !box.Valid) {
        return false;
    }
    // A ray crosses at most one face of a box except exactly on an edge, where the lower slot wins.
    for (const TFace& face : box.Faces) {
        if (face.Valid && HitFace<false>(rest, face, hit)) {
            return true;
        }
    }
    return false;
}

THit CastRestRayAtBox(const TRay& rest, const TBox& box) {
    THit hit{};
    hit.Found = false;
    HitRestRayAtBox(rest, box, hit);
    return hit;
}

THit CastRayAtBox(const TRay& ray, const TBox& box, const TVector& velocity, double lightSpeed,
                  bool cameraMoves, bool relativistic) {
    TRay rest;
    if (!MakeRestRay(ray, velocity, lightSpeed, cameraMoves, relativistic, rest)) {
        THit hit{};
        hit.Found = false;
        return hit;
    }
    return CastRestRayAtBox(rest, box);
}

}  // namespace relcam
