#include "geometry/word_bounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace relcam {

namespace {

constexpr double kFarAway = 1e11;  // as in the word casts: hits this far away are ignored
constexpr double kNoBound = std::numeric_limits<double>::infinity();

// The corners of a box made by MakeBox: those of its faces 0 and 1.
BoundBox BoxBounds(const TBox& box) {
    BoundBox bounds;
    if (!box.Valid || !box.Faces[0].Valid || !box.Faces[1].Valid) {
        return bounds;
    }
    double lo[3] = {kNoBound, kNoBound, kNoBound}, hi[3] = {-kNoBound, -kNoBound, -kNoBound};
    for (int f = 0; f < 2; ++f) {
        const TFace& face = box.Faces[f];
        for (const double su : {-1.0, 1.0}) {
            for (const double sv : {-1.0, 1.0}) {
                const double p[3] = {
                    face.Centre.X + su * face.HalfU * face.AxisU.X + sv * face.HalfV * face.AxisV.X,
                    face.Centre.Y + su * face.HalfU * face.AxisU.Y + sv * face.HalfV * face.AxisV.Y,
                    face.Centre.Z + su * face.HalfU * face.AxisU.Z + sv * face.HalfV * face.AxisV.Z};
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], p[k]);
                    hi[k] = std::max(hi[k], p[k]);
                }
            }
        }
    }
    // The margin: a millionth of the size, as the sure-miss test of a box allows, and a
    // billionth of the distance from the camera for the rounding of far hits.
    double size = 0, far = 0;
    for (int k = 0; k < 3; ++k) {
        size = std::max(size, hi[k] - lo[k]);
        far = std::max({far, std::fabs(lo[k]), std::fabs(hi[k])});
    }
    const double margin = 1e-6 * size + 1e-9 * far;
    for (int k = 0; k < 3; ++k) {
        bounds.Lo[k] = lo[k] - margin;
        bounds.Hi[k] = hi[k] + margin;
    }
    bounds.Bounded = std::isfinite(margin) && margin > 0;
    return bounds;
}

// The bounds holding the given ones (no margin of their own is needed: theirs is kept).
BoundBox Enclosing(const BoundBox* inner, int count) {
    BoundBox outer;
    if (count <= 0) {
        return outer;
    }
    for (int k = 0; k < 3; ++k) {
        outer.Lo[k] = kNoBound;
        outer.Hi[k] = -kNoBound;
    }
    for (int i = 0; i < count; ++i) {
        if (!inner[i].Bounded) {
            return BoundBox{};
        }
        for (int k = 0; k < 3; ++k) {
            outer.Lo[k] = std::min(outer.Lo[k], inner[i].Lo[k]);
            outer.Hi[k] = std::max(outer.Hi[k], inner[i].Hi[k]);
        }
    }
    outer.Bounded = true;
    return outer;
}

// The ray's part of the slab test, made once per ray: 1 / d for each axis. A ray with a zero
// component is never culled (rare: the picture's middle row or column).
struct RaySlabs {
    double inverse[3];
    bool usable;
};

RaySlabs SlabsOf(const TVector& d) {
    RaySlabs r{{1 / d.X, 1 / d.Y, 1 / d.Z}, d.X != 0 && d.Y != 0 && d.Z != 0};
    r.usable = r.usable && std::isfinite(r.inverse[0]) && std::isfinite(r.inverse[1]) &&
               std::isfinite(r.inverse[2]);
    return r;
}

// True when the ray's line (both ways from the origin) passes outside the bounds: the parameter
// ranges in which it lies between the planes of each axis do not overlap.
inline bool SurelyMisses(const BoundBox& b, const RaySlabs& r) {
    if (!b.Bounded || !r.usable) {
        return false;
    }
    double enter = -kNoBound, leave = kNoBound;
    for (int k = 0; k < 3; ++k) {
        const double t1 = b.Lo[k] * r.inverse[k], t2 = b.Hi[k] * r.inverse[k];
        enter = std::max(enter, std::min(t1, t2));
        leave = std::min(leave, std::max(t1, t2));
    }
    return enter > leave;
}

void CastAtLetter(const TRay& rest, const RaySlabs& slabs, const TLetterSolid& letter,
                  const std::array<BoundBox, MaxLetterBoxes>& boxes, double& best, THit& kept) {
    if (!letter.Valid) {
        return;
    }
    for (int i = 0; i < letter.BoxCount; ++i) {
        if (SurelyMisses(boxes[i], slabs)) {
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

}  // namespace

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
                          const TWordBounds& bounds) {
    THit kept{};
    kept.Found = false;
    if (!restOk || !word.Valid || !rest.Valid) {
        return kept;
    }
    const RaySlabs slabs = SlabsOf(rest.Direction);
    double best = kFarAway;
    // A bounding box only gates its part's letters; its own hit is never returned. The gate is
    // cast only when some letter of the part may be hit at all.
    for (int part = 0; part < 2; ++part) {
        const int first = part == 0 ? 0 : word.SplitIndex;
        const int last = part == 0 ? word.SplitIndex : word.LetterCount;
        std::uint32_t candidates = 0;
        for (int i = first; i < last; ++i) {
            if (!SurelyMisses(bounds.Letters[i], slabs)) {
                candidates |= 1u << i;
            }
        }
        if (candidates == 0 || SurelyMisses(bounds.Parts[part], slabs) ||
            !CastRestRayAtBox(rest, part == 0 ? word.FirstBounds : word.SecondBounds).Found) {
            continue;
        }
        for (int i = first; i < last; ++i) {
            if (candidates & (1u << i)) {
                CastAtLetter(rest, slabs, word.Letters[i], bounds.Boxes[i], best, kept);
            }
        }
    }
    return kept;
}

}  // namespace relcam
