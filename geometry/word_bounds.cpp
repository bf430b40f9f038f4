#include "geometry/word_bounds.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace relcam {

namespace {

constexpr double kFarAway = 1e11;  // as in the word casts: hits this far away are ignored
constexpr double kNoBound = std::numeric_limits<double>::infinity();

// The corners of a box made by MakeBox, those of its faces 0 and 1, widened by a millionth of
// the box's size (as the sure-miss test of a box allows) and a billionth of their distance from
// the camera (for the rounding of far hits), then seen from the pinhole.
BoundBox BoxBounds(const TBox& box) {
    BoundBox bounds;
    if (!box.Valid || !box.Faces[0].Valid || !box.Faces[1].Valid) {
        return bounds;
    }
    double corners[8][3];
    double lo[3] = {kNoBound, kNoBound, kNoBound}, hi[3] = {-kNoBound, -kNoBound, -kNoBound};
    int n = 0;
    for (int f = 0; f < 2; ++f) {
        const TFace& face = box.Faces[f];
        for (const double su : {-1.0, 1.0}) {
            for (const double sv : {-1.0, 1.0}) {
                double* p = corners[n++];
                p[0] =
                    face.Centre.X + su * face.HalfU * face.AxisU.X + sv * face.HalfV * face.AxisV.X;
                p[1] =
                    face.Centre.Y + su * face.HalfU * face.AxisU.Y + sv * face.HalfV * face.AxisV.Y;
                p[2] =
                    face.Centre.Z + su * face.HalfU * face.AxisU.Z + sv * face.HalfV * face.AxisV.Z;
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], p[k]);
                    hi[k] = std::max(hi[k], p[k]);
                }
            }
        }
    }
    double size = 0, far = 0;
    for (int k = 0; k < 3; ++k) {
        size = std::max(size, hi[k] - lo[k]);
        far = std::max({far, std::fabs(lo[k]), std::fabs(hi[k])});
    }
    const double margin = 1e-6 * size + 1e-9 * far;
    if (!(std::isfinite(margin) && margin > 0)) {
        return bounds;
    }
    // The widened box must stay on one side of x = 0.
    const double loX = lo[0] - margin, hiX = hi[0] + margin;
    if (!(hiX < 0 || loX > 0)) {
        return bounds;
    }
    bounds.LoY = bounds.LoZ = kNoBound;
    bounds.HiY = bounds.HiZ = -kNoBound;
    for (const double x : {loX, hiX}) {
        for (const double y : {lo[1] - margin, hi[1] + margin}) {
            for (const double z : {lo[2] - margin, hi[2] + margin}) {
                bounds.LoY = std::min(bounds.LoY, y / x);
                bounds.HiY = std::max(bounds.HiY, y / x);
                bounds.LoZ = std::min(bounds.LoZ, z / x);
                bounds.HiZ = std::max(bounds.HiZ, z / x);
            }
        }
    }
    // The rounding of the quotients, here and of the ray's.
    const double slackY = 1e-9 * (std::fabs(bounds.LoY) + std::fabs(bounds.HiY) + 1);
    const double slackZ = 1e-9 * (std::fabs(bounds.LoZ) + std::fabs(bounds.HiZ) + 1);
    bounds.LoY -= slackY;
    bounds.HiY += slackY;
    bounds.LoZ -= slackZ;
    bounds.HiZ += slackZ;
    if (!std::isfinite(bounds.LoY + bounds.HiY + bounds.LoZ + bounds.HiZ)) {
        return BoundBox{};
    }
    (hiX < 0 ? bounds.LoX : bounds.HiX) = 0;
    bounds.Bounded = true;
    return bounds;
}

// The bounds holding the given ones.
BoundBox Enclosing(const BoundBox* inner, int count) {
    BoundBox outer;
    if (count <= 0) {
        return outer;
    }
    outer.LoY = outer.LoZ = outer.LoX = kNoBound;
    outer.HiY = outer.HiZ = outer.HiX = -kNoBound;
    for (int i = 0; i < count; ++i) {
        if (!inner[i].Bounded) {
            return BoundBox{};
        }
        outer.LoX = std::min(outer.LoX, inner[i].LoX);
        outer.HiX = std::max(outer.HiX, inner[i].HiX);
        outer.LoY = std::min(outer.LoY, inner[i].LoY);
        outer.HiY = std::max(outer.HiY, inner[i].HiY);
        outer.LoZ = std::min(outer.LoZ, inner[i].LoZ);
        outer.HiZ = std::max(outer.HiZ, inner[i].HiZ);
    }
    outer.Bounded = true;
    return outer;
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

// Whether the bounds and the group's view can share a ray.
inline bool ViewMisses(const BoundBox& b, const TRayGroupView& v) {
    return b.Bounded && (v.HiY < b.LoY || v.LoY > b.HiY || v.HiZ < b.LoZ || v.LoZ > b.HiZ ||
                         v.HiX < b.LoX || v.LoX > b.HiX);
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

TRayGroupView EmptyRayGroupView() {
    return {kNoBound, -kNoBound, kNoBound, -kNoBound, kNoBound, -kNoBound, true};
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

BoxSet CandidateBoxes(const TWordSolid& word, const TWordBounds& bounds,
                      const TRayGroupView& view) {
    if (!view.Usable || !word.Valid) {
        return AllBoxes;
    }
    BoxSet set = 0;
    for (int part = 0; part < 2; ++part) {
        if (ViewMisses(bounds.Parts[part], view)) {
            continue;
        }
        const int first = part == 0 ? 0 : word.SplitIndex;
        const int last = part == 0 ? word.SplitIndex : word.LetterCount;
        for (int i = first; i < last; ++i) {
            if (ViewMisses(bounds.Letters[i], view)) {
                continue;
            }
            for (int b = 0; b < word.Letters[i].BoxCount; ++b) {
                if (!ViewMisses(bounds.Boxes[i][b], view)) {
                    set |= BoxSet{1} << (MaxLetterBoxes * i + b);
                }
            }
        }
    }
    return set;
}

TWordBounds MakeWordBounds(const TWordSolid& word) {
    TWordBounds bounds;
    bounds.Parts[0] = BoxBounds(word.FirstBounds);
    bounds.Parts[1] = BoxBounds(word.SecondBounds);
    if (!word.Valid) {
        return bounds;
    }
    for (int i = 0; i < word.LetterCount && i < MaxWordLetters; ++i) {
        const TLetterSolid& letter = word.Letters[i];
        if (!letter.Valid) {
            continue;
        }
        for (int b = 0; b < letter.BoxCount; ++b) {
            bounds.Boxes[i][b] = BoxBounds(letter.Boxes[b]);
        }
        bounds.Letters[i] = Enclosing(bounds.Boxes[i].data(), letter.BoxCount);
    }
    return bounds;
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
    double best = kFarAway;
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
        double partBest = kFarAway;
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
