#include "geometry/alphabet.h"

#include <cmath>
#include <cstddef>
#include <numbers>

#include "geometry/letter_table.h"

namespace relcam {

namespace {

using letter_shapes::LetterBox;
using letter_shapes::LetterShape;
using letter_shapes::LetterTable;

// The table lists A..Z in order, one to five boxes each.
constexpr bool LetterTableIsComplete() {
    for (std::size_t i = 0; i < LetterTable.size(); ++i) {
        const LetterShape& shape = LetterTable[i];
        if (shape.letter != static_cast<char>('A' + i) || shape.boxCount < 1 ||
            shape.boxCount > MaxLetterBoxes) {
            return false;
        }
    }
    return true;
}
static_assert(LetterTableIsComplete());

constexpr char32_t kCapitalAUmlaut = 0x00C4;  // Ä, built with the shape of Z
constexpr char32_t kInvalidByte = 0xFFFD;

const LetterShape* ShapeOf(char32_t character) {
    if (character >= U'a' && character <= U'z') {
        character = character - U'a' + U'A';
    }
    if (character >= U'A' && character <= U'Z') {
        return &LetterTable[character - U'A'];
    }
    if (character == kCapitalAUmlaut) {
        return &LetterTable['Z' - 'A'];
    }
    return nullptr;
}

double LetterWidth(char32_t character, double W) {
    const LetterShape* shape = ShapeOf(character);
    if (shape == nullptr) {
        return 0;
    }
    return shape->letter == 'I' ? W / 5 : W;
}

// The code point starting at text[pos]; pos moves past it. A byte that does not start a
// well-formed UTF-8 sequence is one character of its own (U+FFFD).
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra = 0;
    char32_t code = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        code = lead & 0x0F;
        if (lead == 0xE0) {
            low = 0xA0;  // no overlong forms
        } else if (lead == 0xED) {
            high = 0x9F;  // no surrogates
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        code = lead & 0x07;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;  // nothing above U+10FFFF
        }
    } else {
        ++pos;
        return kInvalidByte;
    }
    if (pos + extra >= text.size()) {  // cut short by the end of the text
        ++pos;
        return kInvalidByte;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = byte(pos + i);
        const unsigned char lo = i == 1 ? low : 0x80, hi = i == 1 ? high : 0xBF;
        if (next < lo || next > hi) {
            ++pos;
            return kInvalidByte;
        }
        code = (code << 6) | (next & 0x3F);
    }
    pos += 1 + extra;
    return code;
}

TLetterSolid EmptyLetter() {
    TLetterSolid letter{};
    for (TBox& box : letter.Boxes) {
        box.Valid = false;
    }
    letter.BoxCount = 0;
    letter.Width = 0;
    letter.Valid = false;
    return letter;
}

}  // namespace

TLetterSolid BuildLetter(char32_t character, const TVector& reference, double W, double D, double H,
                         const FaceColours& colours) {
    const LetterShape* shape = ShapeOf(character);
    if (shape == nullptr) {
        return EmptyLetter();
    }
    TLetterSolid letter = EmptyLetter();
    const double u = W / 5, h = H / 9;
    letter.BoxCount = shape->boxCount;
    letter.Width = shape->letter == 'I' ? u : W;
    letter.Valid = true;
    for (int i = 0; i < shape->boxCount; ++i) {
        const LetterBox& row = shape->boxes[i];
        const TVector centre = AddVectors(reference, MakeVector(0, row.column * u, row.row * h));
        double height = row.height * h;
        double angle = 0;
        if (row.turn.sign != 0) {
            const double theta = std::atan(row.turn.columns * u / (row.turn.rows * h));
            height /= std::cos(theta);
            angle = row.turn.sign * theta * 180 / std::numbers::pi;
        }
        letter.Boxes[i] = MakeBox(centre, row.width * u, D, height, angle, 0, 0, colours);
        letter.Valid = letter.Valid && letter.Boxes[i].Valid;
    }
    return letter;
}

void BuildWordSolid(std::string_view utf8Text, const TVector& centre, int split, double W, double D,
                    double H, const FaceColours& colours, TWordSolid& word) {
    word.Valid = false;
    std::array<char32_t, MaxWordLetters> characters{};
    int n = 0;
    for (std::size_t pos = 0; pos < utf8Text.size() && n < MaxWordLetters;) {
        characters[n++] = NextCodePoint(utf8Text, pos);
    }
    if (n < 2) {
        return;
    }
    if (split <= 0 || split >= n) {
        split = n / 2;
    }
    word.LetterCount = n;
    word.SplitIndex = split;
    const double gap = 2 * W / 5;

    // Lengths of the two parts, letters and inner gaps.
    double first = 0, second = 0;
    for (int i = 0; i < n; ++i) {
        (i < split ? first : second) += LetterWidth(characters[i], W) + gap;
    }
    first -= gap;
    second -= gap;

    // The first letter's left edge lies at centre.Y - first - gap/2 (the reference point is half a
    // column further right), so the gap after the first part is centred on the centre.
    TVector reference = MakeVector(centre.X, centre.Y - first - gap / 2 + W / 10, centre.Z);
    for (int i = 0; i < n; ++i) {
        word.Letters[i] = BuildLetter(characters[i], reference, W, D, H, colours);
        reference = MakeVector(reference.X, reference.Y + word.Letters[i].Width + gap, reference.Z);
    }
    for (int i = n; i < MaxWordLetters; ++i) {
        word.Letters[i] = EmptyLetter();
    }
    word.FirstBounds = MakeBox(MakeVector(centre.X, centre.Y - (first + gap) / 2, centre.Z), first,
                               D, H, 0, 0, 0, colours);
    word.SecondBounds = MakeBox(MakeVector(centre.X, centre.Y + (second + gap) / 2, centre.Z),
                                second, D, H, 0, 0, 0, colours);
    word.Valid = true;
}

}  // namespace relcam
