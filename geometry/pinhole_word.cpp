/*
 * Turns the word's solids into the records the packet casts read for a camera at the origin. Each
 * face that the origin lies in front of is copied with its offset term, and each box keeps only
 * those faces, packed from slot 0. The word then holds its two gate boxes, its letter boxes in
 * fixed slots, and, for each part, a bit set of the letter boxes that can be met. Bounds from
 * MakeWordBounds are attached after each box is built.
 */
#include "geometry/pinhole_word.h"

namespace relcam {

bool SeenFromPinhole(const TFace& face, PinholeFace& seen) {
    if (!face.Valid) {
        return false;
    }
    const TVector& n = face.Normal;
    const TVector& c = face.Centre;
    // As the face test computes it for a ray starting at the origin.
    const double offset = n.X * (0.0 - c.X) + n.Y * (0.0 - c.Y) + n.Z * (0.0 - c.Z);
    // The negated test also turns away a NaN offset.
    if (!(offset > 0)) {
        return false;  // the pinhole lies on the inner side: no light from the face reaches it
    }
    seen = PinholeFace{n.X,          n.Y,          n.Z,          c.X,
                       c.Y,          c.Z,          face.AxisU.X, face.AxisU.Y,
                       face.AxisU.Z, face.AxisV.X, face.AxisV.Y, face.AxisV.Z,
                       face.HalfU,   face.HalfV,   offset,       face.Colour};
    return true;
}

PinholeBox MakePinholeBox(const TBox& box) {
    PinholeBox seen;
    if (!box.Valid) {
        return seen;
    }
    for (const TFace& face : box.Faces) {
        // The next free slot is passed in, and seen is left untouched on failure, so a hidden
        // face's slot is reused and the visible faces stay packed.
        if (SeenFromPinhole(face, seen.Faces[static_cast<std::size_t>(seen.FaceCount)])) {
            ++seen.FaceCount;
        }
    }
    return seen;
}

TPinholeWord MakePinholeWord(const TWordSolid& word) {
    TPinholeWord seen;
    if (!word.Valid) {
        return seen;  // no box can be met
    }
    const TWordBounds bounds = MakeWordBounds(word);
    seen.Gates[0] = MakePinholeBox(word.FirstBounds);
    seen.Gates[1] = MakePinholeBox(word.SecondBounds);
    // Bounds are set only after MakePinholeBox, because its fresh record would otherwise overwrite
    // them.
    seen.Gates[0].Bounds = bounds.Parts[0];
    seen.Gates[1].Bounds = bounds.Parts[1];
    for (int i = 0; i < word.LetterCount && i < MaxWordLetters; ++i) {
        const TLetterSolid& letter = word.Letters[static_cast<std::size_t>(i)];
        if (!letter.Valid) {
            continue;
        }
        // Letters before SplitIndex belong to the first gate's part, and the rest belong to the
        // second.
        const int part = i < word.SplitIndex ? 0 : 1;
        for (int b = 0; b < letter.BoxCount && b < MaxLetterBoxes; ++b) {
            // Each letter owns a fixed block of MaxLetterBoxes slots, so box b of letter i lands
            // at MaxLetterBoxes*i + b whatever letters were skipped.
            const int slot = MaxLetterBoxes * i + b;
            PinholeBox& box = seen.Boxes[static_cast<std::size_t>(slot)];
            box = MakePinholeBox(letter.Boxes[static_cast<std::size_t>(b)]);
            box.Bounds = bounds.Boxes[static_cast<std::size_t>(i)][static_cast<std::size_t>(b)];
            // A part whose gate cannot be met hides its letters.
            if (box.FaceCount > 0 && seen.Gates[static_cast<std::size_t>(part)].FaceCount > 0) {
                seen.PartBoxes[static_cast<std::size_t>(part)] |= BoxSet{1} << slot;
            }
        }
    }
    return seen;
}

}  // namespace relcam
