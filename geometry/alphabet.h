// The block-letter alphabet and words built from it. A letter is one to five boxes on a grid of
// five columns by nine rows; a word of up to eleven letters is laid out along +y in two parts
// around a gap, each part inside a bounding box that spares the letter tests for rays missing it.
// Words are built once per picture, in place, and then only read by the casts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "geometry/raycast.h"

namespace relcam {

constexpr int MaxLetterBoxes = 5, MaxWordLetters = 11;

struct TLetterSolid {
    std::array<TBox, MaxLetterBoxes> Boxes;  // boxes 0..BoxCount-1 are in use
    std::int32_t BoxCount;                   // 1..5 for a letter, 0 for an unsupported character
    double Width;                            // extent along y used for the layout
    bool Valid;                              // every box in use is valid
};

struct TWordSolid {
    std::array<TLetterSolid, MaxWordLetters> Letters;  // letters 0..LetterCount-1, in text order
    std::int32_t LetterCount;                          // 2..11
    std::int32_t SplitIndex;  // number of letters in the first part, 1..LetterCount-1
    bool Valid;
    TBox FirstBounds, SecondBounds;  // enclose the cells of the first and the second part
};

// A..Z and a..z give their shape, U+00C4 (Ä) the shape of Z; anything else an empty, invalid
// letter. The reference point is the centre of column 0 at mid-height; W, D, H are the letter's
// width (y), depth (x) and height (z).
TLetterSolid BuildLetter(char32_t character, const TVector& reference, double W, double D, double H,
                         const FaceColours& colours);
// Lays out the first 11 characters (code points; an invalid UTF-8 byte counts as one unsupported
// character) so that the gap after the first `split` letters is centred on `centre`. A split
// outside 1..n-1 becomes n/2; fewer than 2 characters leave the word invalid.
// The faces get the given colours.
void BuildWordSolid(std::string_view utf8Text, const TVector& centre, int split, double W, double D,
                    double H, const FaceColours& colours, TWordSolid& word);

}  // namespace relcam
