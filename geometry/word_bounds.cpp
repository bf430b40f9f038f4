#include "geometry/word_bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace relcam {

namespace {

// The corners of a face, from its centre and half edges.
void FaceCorners(const TFace& face, double (*corners)[3]) {
    int n = 0;
    for (const double su : {-1.0, 1.0}) {
        for (const double sv : {-1.0, 1.0}) {
            double* p = corners[n++];
            p[0] = face.Centre.X + su * face.HalfU * face.AxisU.X + sv * face.HalfV * face.AxisV.X;
            p[1] = face.Centre.Y + su * face.HalfU * face.AxisU.Y + sv * face.HalfV * face.AxisV.Y;
            p[2] = face.Centre.Z + su * face.HalfU * face.AxisU.Z + sv * face.HalfV * face.AxisV.Z;
        }
    }
}

// The axis-aligned box around a box made by MakeBox (which lies within the corners of its faces
// 0 and 1), and how far to widen it for the rounding of the face tests: a millionth of its size
// (as the sure-miss test of a box allows) and a billionth of its distance from the camera (for
// the rounding of far hits). The margin is 0 for an invalid box.
struct AroundBox {
    double Lo[3] = {Unbounded, Unbounded, Unbounded};
    double Hi[3] = {-Unbounded, -Unbounded, -Unbounded};
    double Margin = 0;
};

AroundBox Around(const TBox& box) {
    AroundBox around;
    if (!box.Valid || !box.Faces[0].Valid || !box.Faces[1].Valid) {
        return around;
    }
    double corners[8][3];
    FaceCorners(box.Faces[0], corners);
    FaceCorners(box.Faces[1], corners + 4);
    for (const auto& corner : corners) {
        for (int k = 0; k < 3; ++k) {
            around.Lo[k] = std::min(around.Lo[k], corner[k]);
            around.Hi[k] = std::max(around.Hi[k], corner[k]);
        }
    }
    double size = 0, far = 0;
    for (int k = 0; k < 3; ++k) {
        size = std::max(size, around.Hi[k] - around.Lo[k]);
        far = std::max({far, std::fabs(around.Lo[k]), std::fabs(around.Hi[k])});
    }
    around.Margin = 1e-6 * size + 1e-9 * far;
    return around;
}

// The box widened by the margin, as seen from the pinhole.
BoundBox BoxBounds(const TBox& box) {
    BoundBox bounds;
    const AroundBox around = Around(box);
    const double margin = around.Margin;
    const double *lo = around.Lo, *hi = around.Hi;
    if (!(std::isfinite(margin) && margin > 0)) {
        return bounds;
    }
    // The widened box must stay on one side of x = 0.
    const double loX = lo[0] - margin, hiX = hi[0] + margin;
    if (!(hiX < 0 || loX > 0)) {
        return bounds;
    }
    bounds.LoY = bounds.LoZ = Unbounded;
    bounds.HiY = bounds.HiZ = -Unbounded;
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
    outer.LoY = outer.LoZ = outer.LoX = Unbounded;
    outer.HiY = outer.HiZ = outer.HiX = -Unbounded;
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

}  // namespace

TRayGroupView EmptyRayGroupView() {
    return {Unbounded, -Unbounded, Unbounded, -Unbounded, Unbounded, -Unbounded, true};
}

double NearestReach(const TBox& box) {
    // The nearest point of the box around it, less the widening for the face tests' rounding.
    const AroundBox around = Around(box);
    if (!(std::isfinite(around.Margin) && around.Margin > 0)) {
        return 0;
    }
    double square = 0;
    for (int k = 0; k < 3; ++k) {
        const double gap = around.Lo[k] > 0 ? around.Lo[k] : (around.Hi[k] < 0 ? -around.Hi[k] : 0);
        square += gap * gap;
    }
    const double reach = std::sqrt(square) - around.Margin;
    return std::isfinite(reach) && reach > 0 ? reach : 0;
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

}  // namespace relcam
