#include "geometry/word_accelerator.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace relcam {

bool SeenFromPinhole(const TFace& face, PinholeFace& seen) {
    if (!face.Valid) {
        return false;
    }
    const TVector& n = face.Normal;
    const TVector& c = face.Centre;
    // As the face test computes it for a ray starting at the origin.
    const double offset = n.X * (0.0 - c.X) + n.Y * (0.0 - c.Y) + n.Z * (0.0 - c.Z);
    if (!(offset > 0)) {
        return false;  // the pinhole lies on the inner side: no light from the face reaches it
    }
    seen = PinholeFace{n.X,          n.Y,          n.Z,          c.X,
                       c.Y,          c.Z,          face.AxisU.X, face.AxisU.Y,
                       face.AxisU.Z, face.AxisV.X, face.AxisV.Y, face.AxisV.Z,
                       face.HalfU,   face.HalfV,   offset,       face.Colour};
    return true;
}

namespace {

// The slopes of the lines from the pinhole through the inner part of a face at x = c.X < 0 with
// the normal (1, 0, 0) and edges along y and z: there the face test computes the hit point
// y = d.Y * (c.X / d.X) to a few units in the last place, and |u|, |v| (exact differences from the
// centre) stay below the half edges when the slopes keep a millionth of the edge (and a billionth
// of the face's distance) away from them.
void SetSureSlopes(const PinholeFace& f, PinholeBox& box) {
    if (!(f.NX == 1 && f.NY == 0 && f.NZ == 0 && f.CX < 0 && f.UX == 0 && f.VX == 0)) {
        return;
    }
    double halfY, halfZ;
    if (std::fabs(f.UY) == 1 && f.UZ == 0 && f.VY == 0 && std::fabs(f.VZ) == 1) {
        halfY = f.HalfU;
        halfZ = f.HalfV;
    } else if (f.UY == 0 && std::fabs(f.UZ) == 1 && std::fabs(f.VY) == 1 && f.VZ == 0) {
        halfY = f.HalfV;
        halfZ = f.HalfU;
    } else {
        return;
    }
    const double scale = std::fabs(f.CX) + std::fabs(f.CY) + std::fabs(f.CZ) + halfY + halfZ;
    const double marginY = 1e-6 * halfY + 1e-9 * scale, marginZ = 1e-6 * halfZ + 1e-9 * scale;
    if (!(marginY < halfY && marginZ < halfZ && std::isfinite(scale))) {
        return;
    }
    // y = slope * c.X lies within c.Y +/- (halfY - margin); c.X < 0 turns the order round.
    box.SureLoY = (f.CY + (halfY - marginY)) / f.CX;
    box.SureHiY = (f.CY - (halfY - marginY)) / f.CX;
    box.SureLoZ = (f.CZ + (halfZ - marginZ)) / f.CX;
    box.SureHiZ = (f.CZ - (halfZ - marginZ)) / f.CX;
    // The quotients' own rounding.
    const double slackY = 1e-12 * (std::fabs(box.SureLoY) + std::fabs(box.SureHiY) + 1);
    const double slackZ = 1e-12 * (std::fabs(box.SureLoZ) + std::fabs(box.SureHiZ) + 1);
    box.SureLoY += slackY;
    box.SureHiY -= slackY;
    box.SureLoZ += slackZ;
    box.SureHiZ -= slackZ;
}

}  // namespace

PinholeBox MakePinholeBox(const TBox& box) {
    PinholeBox seen;
    if (!box.Valid) {
        return seen;
    }
    for (const TFace& face : box.Faces) {
        if (SeenFromPinhole(face, seen.Faces[static_cast<std::size_t>(seen.FaceCount)])) {
            SetSureSlopes(seen.Faces[static_cast<std::size_t>(seen.FaceCount)], seen);
            ++seen.FaceCount;
        }
    }
    return seen;
}

WordAccelerator MakeWordAccelerator(const TWordSolid& word) {
    WordAccelerator seen;
    if (!word.Valid) {
        return seen;  // no box can be met
    }
    const TWordBounds bounds = MakeWordBounds(word);
    seen.Gates[0] = MakePinholeBox(word.FirstBounds);
    seen.Gates[1] = MakePinholeBox(word.SecondBounds);
    seen.Gates[0].Bounds = bounds.Parts[0];
    seen.Gates[1].Bounds = bounds.Parts[1];
    double nearest = Unbounded;  // over every box of the word
    for (int i = 0; i < word.LetterCount && i < MaxWordLetters; ++i) {
        const TLetterSolid& letter = word.Letters[static_cast<std::size_t>(i)];
        if (!letter.Valid) {
            continue;
        }
        const int part = i < word.SplitIndex ? 0 : 1;
        seen.LetterBounds[static_cast<std::size_t>(i)] =
            bounds.Letters[static_cast<std::size_t>(i)];
        for (int b = 0; b < letter.BoxCount && b < MaxLetterBoxes; ++b) {
            const int slot = MaxLetterBoxes * i + b;
            PinholeBox& box = seen.Boxes[static_cast<std::size_t>(slot)];
            box = MakePinholeBox(letter.Boxes[static_cast<std::size_t>(b)]);
            box.Reach = NearestReach(letter.Boxes[static_cast<std::size_t>(b)]);
            nearest = std::min(nearest, box.Reach);
            box.Bounds = bounds.Boxes[static_cast<std::size_t>(i)][static_cast<std::size_t>(b)];
            // A part whose gate cannot be met hides its letters.
            if (box.FaceCount > 0 && seen.Gates[static_cast<std::size_t>(part)].FaceCount > 0) {
                seen.PartBoxes[static_cast<std::size_t>(part)] |= BoxSet{1} << slot;
            }
        }
    }
    seen.NearestReach = nearest < Unbounded ? nearest : 0;
    return seen;
}

namespace {

// Whether the bounds and the group's view can share a ray.
inline bool ViewMisses(const BoundBox& b, const TRayGroupView& v) {
    return b.Bounded && (v.HiY < b.LoY || v.LoY > b.HiY || v.HiZ < b.LoZ || v.LoZ > b.HiZ ||
                         v.HiX < b.LoX || v.LoX > b.HiX);
}

}  // namespace

BoxSet CandidateBoxes(const WordAccelerator& word, const TRayGroupView& view, BoxSet within) {
    if (!view.Usable) {
        return (word.PartBoxes[0] | word.PartBoxes[1]) & within;
    }
    constexpr BoxSet LetterBits = (BoxSet{1} << MaxLetterBoxes) - 1;
    BoxSet set = 0;
    for (int part = 0; part < 2; ++part) {
        BoxSet open = word.PartBoxes[static_cast<std::size_t>(part)] & within;
        if (open == 0 || ViewMisses(word.Gates[static_cast<std::size_t>(part)].Bounds, view)) {
            continue;
        }
        // Letter after letter: the letter's bounds, then its boxes'.
        while (open != 0) {
            const int letter = std::countr_zero(open) / MaxLetterBoxes;
            const BoxSet boxes = open & (LetterBits << (MaxLetterBoxes * letter));
            open &= ~boxes;
            if (ViewMisses(word.LetterBounds[static_cast<std::size_t>(letter)], view)) {
                continue;
            }
            for (BoxSet rest = boxes; rest != 0; rest &= rest - 1) {
                const int slot = std::countr_zero(rest);
                if (!ViewMisses(word.Boxes[static_cast<std::size_t>(slot)].Bounds, view)) {
                    set |= BoxSet{1} << slot;
                }
            }
        }
    }
    return set;
}

}  // namespace relcam
