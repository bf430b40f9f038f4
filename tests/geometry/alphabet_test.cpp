#include "geometry/alphabet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/geometry/reference_casts.h"

namespace relcam {
namespace {

// The faces' colours of every solid built here: +x and +y tell which face a hit came from.
constexpr FaceColours Colours{1, 0, 2, 0, 0, 0};

constexpr double kDegree = std::numbers::pi / 180;

void ExpectSameVector(const TVector& a, const TVector& b) {
    EXPECT_EQ(a.X, b.X);
    EXPECT_EQ(a.Y, b.Y);
    EXPECT_EQ(a.Z, b.Z);
    EXPECT_EQ(a.Length, b.Length);
}

void ExpectSameLetter(const TLetterSolid& a, const TLetterSolid& b) {
    ASSERT_EQ(a.BoxCount, b.BoxCount);
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Valid, b.Valid);
    for (int i = 0; i < a.BoxCount; ++i) {
        for (int f = 0; f < 6; ++f) {
            ExpectSameVector(a.Boxes[i].Faces[f].Centre, b.Boxes[i].Faces[f].Centre);
            ExpectSameVector(a.Boxes[i].Faces[f].Normal, b.Boxes[i].Faces[f].Normal);
            EXPECT_EQ(a.Boxes[i].Faces[f].HalfV, b.Boxes[i].Faces[f].HalfV);
        }
    }
}

// The four corners of a face (Centre +/- HalfU AxisU +/- HalfV AxisV).
std::vector<TVector> CornersOf(const TFace& face) {
    std::vector<TVector> corners;
    for (const double su : {-1.0, 1.0}) {
        for (const double sv : {-1.0, 1.0}) {
            TVector u = face.AxisU, v = face.AxisV;
            ScaleVector(u, su * face.HalfU);
            ScaleVector(v, sv * face.HalfV);
            corners.push_back(AddVectors(face.Centre, AddVectors(u, v)));
        }
    }
    return corners;
}

// The ends of a box's long axis, seen in the y-z plane: its top and bottom face centres.
TVector TopOf(const TBox& box) {
    return box.Faces[4].Centre;
}
TVector BottomOf(const TBox& box) {
    return box.Faces[5].Centre;
}

TEST(Alphabet, OnlyLettersAndTheCapitalUmlautHaveShapes) {
    const TVector p = MakeVector(-3, 1, 2);
    struct Case {
        char32_t character;
        char32_t sameAs;  // 0: an empty letter
    };
    const Case cases[] = {{U'a', U'A'}, {U'n', U'N'}, {U'z', U'Z'}, {U'Ä', U'Z'}, {U'7', 0},
                          {U' ', 0},    {U'ä', 0},    {U'€', 0},    {U'\0', 0}};
    for (const Case& c : cases) {
        const TLetterSolid letter = BuildLetter(c.character, p, 5, 1, 9, Colours);
        if (c.sameAs != 0) {
            ExpectSameLetter(letter, BuildLetter(c.sameAs, p, 5, 1, 9, Colours));
            EXPECT_TRUE(letter.Valid);
        } else {
            EXPECT_EQ(letter.BoxCount, 0) << static_cast<int>(c.character);
            EXPECT_EQ(letter.Width, 0);
            EXPECT_FALSE(letter.Valid);
        }
    }
    EXPECT_FALSE(BuildLetter(U'A', p, 0, 1, 9, Colours).Valid);  // boxes without width
}

TEST(Alphabet, EveryLetterStaysInsideItsCell) {
    int boxes = 0;
    for (const double scale : {1.0, 10.0}) {
        const double W = 5 * scale, D = 2 * scale, H = 9 * scale, u = W / 5, h = H / 9;
        const TVector p = MakeVector(-40, 7, 3);
        for (char32_t ch = U'A'; ch <= U'Z'; ++ch) {
            const TLetterSolid letter = BuildLetter(ch, p, W, D, H, Colours);
            const char name = static_cast<char>(ch);
            ASSERT_TRUE(letter.Valid) << name;
            ASSERT_GE(letter.BoxCount, 1) << name;
            ASSERT_LE(letter.BoxCount, MaxLetterBoxes) << name;
            EXPECT_EQ(letter.Width, ch == U'I' ? u : W) << name;
            const double right = ch == U'I' ? 0.5 : 4.5;
            for (int b = 0; b < letter.BoxCount; ++b) {
                const TBox& box = letter.Boxes[b];
                // The ends of a slanted stroke may poke a little way out of the cell.
                const bool slanted = std::fabs(box.Faces[0].AxisV.Y) > 1e-12;
                const double slack = slanted ? 0.1 * u : 1e-9 * scale;
                for (const TFace* face : {&box.Faces[0], &box.Faces[1]}) {
                    for (const TVector& corner : CornersOf(*face)) {
                        EXPECT_NEAR(corner.X, p.X, D / 2 + 1e-9) << name << " box " << b + 1;
                        EXPECT_GE(corner.Y, p.Y - 0.5 * u - slack) << name << " box " << b + 1;
                        EXPECT_LE(corner.Y, p.Y + right * u + slack) << name << " box " << b + 1;
                        EXPECT_NEAR(corner.Z, p.Z, 4.5 * h + slack) << name << " box " << b + 1;
                    }
                }
            }
            boxes += letter.BoxCount;
        }
    }
    EXPECT_EQ(boxes, 2 * 91);
}

TEST(Alphabet, DiagonalOfNMatchesItsHandWorkedValues) {
    const TLetterSolid n = BuildLetter(U'N', MakeVector(0, 0, 0), 5, 1, 9, Colours);
    ASSERT_EQ(n.BoxCount, 3);
    EXPECT_NEAR(n.Boxes[0].Faces[0].Centre.Y, 0, 1e-12);
    EXPECT_NEAR(n.Boxes[1].Faces[0].Centre.Y, 4, 1e-12);
    const TBox& diagonal = n.Boxes[2];
    const double theta = std::atan(0.5);
    EXPECT_NEAR(theta / kDegree, 26.565, 1e-3);
    EXPECT_NEAR(diagonal.Faces[0].Centre.Y, 2, 1e-12);
    EXPECT_NEAR(diagonal.Faces[0].Centre.Z, 0, 1e-12);
    EXPECT_NEAR(2 * diagonal.Faces[0].HalfV, 8 / std::cos(theta), 1e-12);
    EXPECT_NEAR(2 * diagonal.Faces[0].HalfV, 8.944, 1e-3);
    // Turned by +theta: the top leans towards -y.
    EXPECT_NEAR(diagonal.Faces[4].Normal.Y, -std::sin(theta), 1e-12);
    EXPECT_NEAR(diagonal.Faces[4].Normal.Z, std::cos(theta), 1e-12);
}

TEST(Alphabet, SlantedStrokesRunWholeColumnsWhateverTheProportions) {
    struct Stroke {
        char32_t letter;
        int box;
        double topColumn, topRow, bottomColumn, bottomRow;
    };
    const Stroke strokes[] = {
        {U'N', 2, 0, 4, 4, -4},
        {U'Z', 0, 4, 4, 0, -4},
        {U'X', 0, 0, 4, 4, -4},
        {U'X', 1, 4, 4, 0, -4},
        {U'V', 1, 0, 4, 2, -4},
        {U'V', 2, 4, 4, 2, -4},
        {U'K', 1, 4.08, 4.1, -0.08, -1.1},
        {U'K', 2, 0.8875, 0.15, 4.1125, -4.15},
        {U'R', 4, 1.875, 0.25, 4.125, -4.25},
        {U'M', 2, 3.75, 3.75, 1.65, 1.65},
        {U'Q', 4, 2, -2, 4, -4},
    };
    for (const double tall : {1.0, 2.0, 0.5}) {
        const double W = 5, H = 9 * tall, u = W / 5, h = H / 9;
        for (const Stroke& s : strokes) {
            const TLetterSolid letter =
                BuildLetter(s.letter, MakeVector(0, 0, 0), W, 1, H, Colours);
            const TBox& box = letter.Boxes[s.box];
            const char name = static_cast<char>(s.letter);
            EXPECT_NEAR(TopOf(box).Y, s.topColumn * u, 1e-9) << name << " h/u " << tall;
            EXPECT_NEAR(TopOf(box).Z, s.topRow * h, 1e-9) << name << " h/u " << tall;
            EXPECT_NEAR(BottomOf(box).Y, s.bottomColumn * u, 1e-9) << name << " h/u " << tall;
            EXPECT_NEAR(BottomOf(box).Z, s.bottomRow * h, 1e-9) << name << " h/u " << tall;
        }
    }
}

TEST(Alphabet, WordTextIsCountedInCharactersAndSplitSanely) {
    struct Case {
        std::string text;
        int split;
        bool valid;
        int count = 0, splitIndex = 0;
    };
    const Case cases[] = {
        {"AB", 1, true, 2, 1},
        {"A", 1, false},
        {"", 1, false},
        {"Ä", 1, false},                   // one character in two bytes
        {"ÄÖ", 1, true, 2, 1},             // Ö has no shape but counts
        {"ABCDEFGHIJKL", 5, true, 11, 5},  // only the first eleven
        {"ÄÄÄÄÄÄÄÄÄÄÄÄ", 3, true, 11, 3},
        {"PHOTONS", 9, true, 7, 3},
        {"PHOTONS", 7, true, 7, 3},
        {"PHOTONS", 0, true, 7, 3},
        {"PHOTONS", -2, true, 7, 3},
        {"PHOTONS", 6, true, 7, 6},
        {"A\xFF", 1, true, 2, 1},        // an invalid byte is a character of its own
        {"A\xC3", 1, true, 2, 1},        // so is a sequence cut short by the end
        {"\xE2\x82", 1, true, 2, 1},     // ... byte by byte
        {"\xC0\xAF", 1, true, 2, 1},     // an overlong form is two bad bytes
        {"\xF0\x9F\x98\x80", 1, false},  // one character outside the BMP
    };
    for (const Case& c : cases) {
        TWordSolid word{};
        BuildWordSolid(c.text, MakeVector(-50, 0, 0), c.split, 5, 1, 9, Colours, word);
        ASSERT_EQ(word.Valid, c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(word.LetterCount, c.count) << c.text;
            EXPECT_EQ(word.SplitIndex, c.splitIndex) << c.text;
        }
    }
    TWordSolid word{};
    BuildWordSolid("Äb\xFF", MakeVector(0, 0, 0), 1, 5, 1, 9, Colours, word);
    ASSERT_TRUE(word.Valid);
    EXPECT_EQ(word.Letters[0].BoxCount, 3);  // the shape of Z
    EXPECT_EQ(word.Letters[1].BoxCount, 5);  // b as B
    EXPECT_EQ(word.Letters[2].BoxCount, 0);
}

TEST(Alphabet, WordsAreLaidOutAroundTheGapAfterTheFirstPart) {
    // W = 5: u = 1, gap e = 2. A and B are each 5 long, so the parts are -6..-1 and 1..6.
    TWordSolid ab{};
    BuildWordSolid("AB", MakeVector(0, 0, 0), 1, 5, 1, 9, Colours, ab);
    ASSERT_TRUE(ab.Valid);
    const double aLeft = ab.Letters[0].Boxes[0].Faces[0].Centre.Y - 0.5;  // A's box 1: column 0
    const double bLeft = ab.Letters[1].Boxes[0].Faces[0].Centre.Y - 1.5;  // B's box 1: column 1
    EXPECT_DOUBLE_EQ(aLeft, -6);
    EXPECT_DOUBLE_EQ(bLeft, 1);
    EXPECT_DOUBLE_EQ(ab.FirstBounds.Faces[0].Centre.Y, -3.5);
    EXPECT_DOUBLE_EQ(ab.FirstBounds.Faces[0].HalfU, 2.5);
    EXPECT_DOUBLE_EQ(ab.SecondBounds.Faces[0].Centre.Y, 3.5);
    EXPECT_DOUBLE_EQ(ab.SecondBounds.Faces[0].HalfU, 2.5);
    EXPECT_DOUBLE_EQ(ab.FirstBounds.Faces[0].HalfV, 4.5);
    EXPECT_DOUBLE_EQ(ab.FirstBounds.Faces[2].HalfU, 0.5);

    // Reference points (the centre of column 0) of letters whose box 1 stands in column 0.
    const auto referenceY = [](const TWordSolid& w, int i) {
        return w.Letters[i].Boxes[0].Faces[0].Centre.Y;
    };
    // I is one column wide; an unsupported character adds only its gap.
    struct Case {
        const char* text;
        int split;
        double firstToLast;  // in columns, from the first letter's reference to the last's
        double firstLeft;    // left edge of the first letter's cell
    };
    const Case cases[] = {
        {"AIE", 2, 5 + 2 + 1 + 2, -(5 + 2 + 1) - 1},
        {"A7E", 1, 5 + 2 + 0 + 2, -5 - 1},
        {"IIII", 1, 9, -1 - 1},
        {"EIIIII", 3, 5 + 2 + 4 * 3, -(5 + 2 + 1 + 2 + 1) - 1},
    };
    for (const Case& c : cases) {
        TWordSolid word{};
        BuildWordSolid(c.text, MakeVector(0, 0, 0), c.split, 5, 1, 9, Colours, word);
        ASSERT_TRUE(word.Valid) << c.text;
        const int last = word.LetterCount - 1;
        EXPECT_NEAR(referenceY(word, last) - referenceY(word, 0), c.firstToLast, 1e-12) << c.text;
        EXPECT_NEAR(referenceY(word, 0) - 0.5, c.firstLeft, 1e-12) << c.text;
        // The first part's bounding box ends half a gap before the centre.
        EXPECT_NEAR(word.FirstBounds.Faces[0].Centre.Y + word.FirstBounds.Faces[0].HalfU, -1, 1e-12)
            << c.text;
        EXPECT_NEAR(word.FirstBounds.Faces[0].Centre.Y - word.FirstBounds.Faces[0].HalfU,
                    c.firstLeft, 1e-12)
            << c.text;
    }
}

class WordCastTest : public ::testing::Test {
  protected:
    const TVector still = MakeVector(0, 0, 0);
};

TEST_F(WordCastTest, TheNearestLetterIsSeenAndGapsAreEmpty) {
    TWordSolid word{};
    BuildWordSolid("HH", MakeVector(-50, -100, 0), 1, 5, 1, 9, Colours, word);
    // Light running along +y at the height of both crossbars meets the right H first; the
    // distance is measured from the coordinate origin.
    const TRay along = MakeRay(MakeVector(-50, 0, 0), MakeVector(0, 1, 0));
    THit hit = CastRayAtWord(along, word, still, 1, false, true);
    ASSERT_TRUE(hit.Found);
    EXPECT_EQ(hit.Colour, 2);
    EXPECT_NEAR(hit.Point.Y, -94, 1e-12);
    // From the other side the left H is nearer to the ray origin, but the hit kept is the one
    // nearest to the camera: the right upright of the right H.
    const TRay back = MakeRay(MakeVector(-50, -200, 0), MakeVector(0, -1, 0));
    hit = CastRayAtWord(back, word, still, 1, false, true);
    ASSERT_TRUE(hit.Found);
    EXPECT_NEAR(hit.Point.Y, -95, 1e-12);

    TWordSolid centred{};
    BuildWordSolid("HH", MakeVector(-50, 0, 0), 1, 5, 1, 9, Colours, centred);
    const TRay gap = MakeRay(MakeVector(0, 0, 0), MakeVector(1, 0, 0));
    EXPECT_FALSE(CastRayAtWord(gap, centred, still, 1, false, true).Found);
    const TRay above = MakeRay(MakeVector(0, 0, 0), MakeVector(50, 3, -6));
    EXPECT_FALSE(CastRayAtWord(above, centred, still, 1, false, true).Found);
    const TRay upright = MakeRay(MakeVector(0, 3.5, 0), MakeVector(1, 0, 0));
    hit = CastRayAtWord(upright, centred, still, 1, false, true);
    ASSERT_TRUE(hit.Found);
    EXPECT_EQ(hit.Colour, 1);
    EXPECT_EQ(hit.Point.Length, std::sqrt(49.5 * 49.5 + 3.5 * 3.5));
}

TEST_F(WordCastTest, SlantedEndsOutsideTheBoundingBoxAreNotSeen) {
    // The foot of R's leg pokes out of the cell at its lower right.
    TWordSolid word{};
    BuildWordSolid("HR", MakeVector(-50, 0, 0), 1, 5, 1, 9, Colours, word);
    const TLetterSolid& r = word.Letters[1];
    const TRay ray = MakeRay(MakeVector(0, 0, 0), MakeVector(49.5, -(1.5 + 4.54), 4.0));
    const THit leg = CastRayAtLetter(ray, r, still, 1, false, true);
    ASSERT_TRUE(leg.Found);
    EXPECT_GT(leg.Point.Y, 6);  // beyond the cell's right edge at y = 6
    EXPECT_FALSE(CastRayAtBox(ray, word.SecondBounds, still, 1, false, true).Found);
    EXPECT_FALSE(CastRayAtWord(ray, word, still, 1, false, true).Found);
}

TEST_F(WordCastTest, InvalidInputIsNeverHit) {
    const TRay good = MakeRay(MakeVector(0, 3.5, 0), MakeVector(1, 0, 0));
    const TRay bad = MakeRay(MakeVector(0, 0, 0), MakeVector(0, 0, 0));
    TWordSolid word{};
    BuildWordSolid("HH", MakeVector(-50, 0, 0), 1, 5, 1, 9, Colours, word);
    ASSERT_TRUE(CastRayAtWord(good, word, still, 1, false, true).Found);
    EXPECT_FALSE(CastRayAtWord(bad, word, still, 1, false, true).Found);
    EXPECT_FALSE(CastRayAtLetter(bad, word.Letters[1], still, 1, false, true).Found);
    // No light speed solves the classical moving-camera equation: nothing is seen.
    EXPECT_FALSE(CastRayAtWord(good, word, MakeVector(0, 2, 0), 1, true, false).Found);

    const TLetterSolid empty = BuildLetter(U'7', MakeVector(-50, 3.5, 0), 5, 1, 9, Colours);
    EXPECT_FALSE(CastRayAtLetter(good, empty, still, 1, false, true).Found);

    // Rebuilt from a one-character text, the same record turns invalid and shows nothing.
    BuildWordSolid("H", MakeVector(-50, 0, 0), 1, 5, 1, 9, Colours, word);
    EXPECT_FALSE(word.Valid);
    EXPECT_FALSE(CastRayAtWord(good, word, still, 1, false, true).Found);
}

}  // namespace
}  // namespace relcam
