#include "tests/geometry/reference_casts.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace relcam {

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
    return MakeRestRay(ray, velocity, lightSpeed, cameraMoves, relativistic, false, rest);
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
                  bool cameraMoves, bool relativistic, bool smallerRoot) {
    TRay rest;
    if (!MakeRestRay(ray, velocity, lightSpeed, cameraMoves, relativistic, smallerRoot, rest)) {
        THit hit{};
        hit.Found = false;
        return hit;
    }
    return CastRestRayAtBox(rest, box);
}

namespace {

// The nearest box hit of the letter with a ray already turned into the rest frame; `best` is the
// distance to beat and becomes the distance of the kept hit.
void CastRestRayAtLetter(const TRay& rest, const TLetterSolid& letter, double& best, THit& kept) {
    if (!letter.Valid) {
        return;
    }
    for (int i = 0; i < letter.BoxCount; ++i) {
        // Letter boxes are small, most of them lie far off the ray.
        if (RayMissesBoxSurely(rest, letter.Boxes[i])) {
            continue;
        }
        const THit hit = CastRestRayAtBox(rest, letter.Boxes[i]);
        // Strictly nearer only: on equal distances the earlier box (and letter) wins.
        if (hit.Found && hit.Point.Length < best) {
            best = hit.Point.Length;
            kept = hit;
        }
    }
}

// The ray as the bounds see it, made once per ray. A ray along the plane x = 0 is never culled:
// its slopes and x are NaN, which no comparison rejects.
struct RaySlabs {
    double y, z, x;
    bool usable;
};

RaySlabs SlabsOf(const TVector& d) {
    RaySlabs r{d.Y / d.X, d.Z / d.X, d.X, false};
    r.usable = d.X != 0 && std::isfinite(r.y) && std::isfinite(r.z);
    if (!r.usable) {
        r.y = r.z = r.x = std::numeric_limits<double>::quiet_NaN();
    }
    return r;
}

// Unbounded boxes have infinite ranges and unusable rays NaN slopes: neither is ever rejected.
// The tests are or-ed without branches; their order does not matter.
inline bool SurelyMisses(const BoundBox& b, const RaySlabs& r) {
    return (r.y < b.LoY) | (r.y > b.HiY) | (r.z < b.LoZ) | (r.z > b.HiZ) | (r.x < b.LoX) |
           (r.x > b.HiX);
}

void CastAtLetter(const TRay& rest, const RaySlabs& slabs, const TLetterSolid& letter,
                  const std::array<BoundBox, MaxLetterBoxes>& boxes, BoxSet candidates,
                  double& best, THit& kept) {
    if (!letter.Valid) {
        return;
    }
    for (int i = 0; i < letter.BoxCount; ++i) {
        if (!(candidates & (BoxSet{1} << i)) || SurelyMisses(boxes[i], slabs)) {
            continue;
        }
        THit hit;
        // Strictly nearer only: on equal distances the earlier box (and letter) wins.
        if (HitRestRayAtBox(rest, letter.Boxes[i], hit) && hit.Point.Length < best) {
            best = hit.Point.Length;
            kept = hit;
        }
    }
}

}  // namespace

THit CastRayAtLetter(const TRay& ray, const TLetterSolid& letter, const TVector& velocity,
                     double lightSpeed, bool cameraMoves, bool relativistic, bool smallerRoot) {
    THit kept{};
    kept.Found = false;
    TRay rest;
    if (!letter.Valid ||
        !MakeRestRay(ray, velocity, lightSpeed, cameraMoves, relativistic, smallerRoot, rest)) {
        return kept;
    }
    double best = FarAway;
    CastRestRayAtLetter(rest, letter, best, kept);
    return kept;
}

THit CastRestRayAtWord(const TRay& rest, bool restOk, const TWordSolid& word) {
    THit kept{};
    kept.Found = false;
    if (!restOk || !word.Valid) {
        return kept;
    }
    double best = FarAway;
    // A bounding box only gates its part's letters; its own hit is never returned.
    if (CastRestRayAtBox(rest, word.FirstBounds).Found) {
        for (int i = 0; i < word.SplitIndex; ++i) {
            CastRestRayAtLetter(rest, word.Letters[i], best, kept);
        }
    }
    if (CastRestRayAtBox(rest, word.SecondBounds).Found) {
        for (int i = word.SplitIndex; i < word.LetterCount; ++i) {
            CastRestRayAtLetter(rest, word.Letters[i], best, kept);
        }
    }
    return kept;
}

THit CastRayAtWord(const TRay& ray, const TWordSolid& word, const TVector& velocity,
                   double lightSpeed, bool cameraMoves, bool relativistic, bool smallerRoot) {
    // The rest-frame ray is the same for every box of the word: make it once.
    TRay rest{};
    const bool restOk = word.Valid && MakeRestRay(ray, velocity, lightSpeed, cameraMoves,
                                                  relativistic, smallerRoot, rest);
    return CastRestRayAtWord(rest, restOk, word);
}

void AddToView(TRayGroupView& view, const TRay& rest) {
    const RaySlabs r = SlabsOf(rest.Direction);
    if (!r.usable || !rest.Valid) {
        view.Usable = false;
        return;
    }
    view.LoY = std::min(view.LoY, r.y);
    view.HiY = std::max(view.HiY, r.y);
    view.LoZ = std::min(view.LoZ, r.z);
    view.HiZ = std::max(view.HiZ, r.z);
    view.LoX = std::min(view.LoX, r.x);
    view.HiX = std::max(view.HiX, r.x);
}

THit CastPinholeRayAtWord(const TRay& rest, bool restOk, const TWordSolid& word,
                          const TWordBounds& bounds, BoxSet candidates) {
    THit kept{};
    kept.Found = false;
    // No box that may be met: nothing is found, whatever the gates say.
    if (!restOk || !word.Valid || !rest.Valid || candidates == 0) {
        return kept;
    }
    const RaySlabs slabs = SlabsOf(rest.Direction);
    // A bounding box only gates its part's letters; its own hit is never returned. It is cast
    // only for a part whose letters are hit. The nearer part wins, at equal distance the first,
    // just as when the letters are cast one after the other.
    double best = FarAway;
    constexpr BoxSet LetterBits = (BoxSet{1} << MaxLetterBoxes) - 1;
    for (int part = 0; part < 2; ++part) {
        const int first = part == 0 ? 0 : word.SplitIndex;
        const int last = part == 0 ? word.SplitIndex : word.LetterCount;
        // The part's boxes among the candidates, letter after letter in text order.
        const BoxSet below =
            last * MaxLetterBoxes >= 64 ? AllBoxes : (BoxSet{1} << (last * MaxLetterBoxes)) - 1;
        BoxSet open = candidates & below & ~((BoxSet{1} << (first * MaxLetterBoxes)) - 1);
        if (open == 0 || SurelyMisses(bounds.Parts[part], slabs)) {
            continue;
        }
        double partBest = FarAway;
        THit partHit{};
        partHit.Found = false;
        while (open != 0) {
            const int i = std::countr_zero(open) / MaxLetterBoxes;
            const BoxSet letterBoxes = (candidates >> (MaxLetterBoxes * i)) & LetterBits;
            open &= ~(LetterBits << (MaxLetterBoxes * i));
            if (!SurelyMisses(bounds.Letters[i], slabs)) {
                CastAtLetter(rest, slabs, word.Letters[i], bounds.Boxes[i], letterBoxes, partBest,
                             partHit);
            }
        }
        THit gate;
        if (partHit.Found && partBest < best &&
            HitRestRayAtBox(rest, part == 0 ? word.FirstBounds : word.SecondBounds, gate)) {
            best = partBest;
            kept = partHit;
        }
    }
    return kept;
}

}  // namespace relcam
