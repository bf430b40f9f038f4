/*
 * Tests the palette kernel unit: the colour, grey and spectrum palettes, the mapping between
 * wavelengths and spectrum entries, and the primitives that turn palette indices into pixels on
 * the global DrawingCanvas. The PaletteTest fixture resets the unit and installs a fresh 200 by
 * 120 raster before each test, so every primitive draws on a surface the test can read back pixel
 * by pixel. Tests without the fixture see no canvas and check that the primitives then do nothing.
 */
#include "kernel/palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fake_platform.h"
#include "kernel/console.h"
#include "kernel/raster.h"
#include "tests/case_name.h"

namespace relcam {
namespace {

// Packs red into the low byte, green into the next and blue into the third, so Rgb(1, 2, 3) is
// 0x030201; nothing masks the arguments, so a value above 255 carries into the next channel.
constexpr ColourValue Rgb(int r, int g, int b) {
    return static_cast<ColourValue>(r) | static_cast<ColourValue>(g) << 8 |
           static_cast<ColourValue>(b) << 16;
}

// Every entry's two forms agree.
void ExpectBytesMatchColours() {
    // Checks all 256 entries: the byte triple must repack to the colour value and the fourth byte
    // must stay 0.
    for (int i = 0; i < 256; ++i) {
        const PaletteByteEntry& e = PaletteBytes[static_cast<std::size_t>(i)];
        EXPECT_EQ(Rgb(e.red, e.green, e.blue), PaletteColours[static_cast<std::size_t>(i)])
            << "entry " << i;
        EXPECT_EQ(e.zero, 0) << "entry " << i;
    }
}

class PaletteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetPaletteUnit();
        DrawingCanvas = &raster;
    }
    // The canvas pointer is cleared before the raster dies with the fixture, so a later test
    // without the fixture, such as NoCanvas, finds it null.
    void TearDown() override {
        DrawingCanvas = nullptr;
        ResetPaletteUnit();
    }
    // The background Rgb(1, 2, 3) differs from every colour these tests draw with, so an untouched
    // pixel is never mistaken for a drawn one.
    Raster raster{200, 120, Rgb(1, 2, 3)};
};

TEST_F(PaletteTest, StartUpState) {
    EXPECT_EQ(HorizontalAlign, 0);
    EXPECT_EQ(VerticalAlign, 0);
    EXPECT_TRUE(ColourMode);
    EXPECT_EQ(FillColour, Rgb(255, 255, 255));
    EXPECT_EQ(BorderPenStyle, PenStyle::Solid);
    EXPECT_EQ(BorderIndex, 15);
    EXPECT_EQ(TextBackgroundIndex, 15);
    EXPECT_EQ(PaletteColours[15], Rgb(255, 255, 255));
}

TEST_F(PaletteTest, ColourPaletteRepeatsTheBasicColoursWithPureWhiteAt15) {
    const ColourValue basic[16] = {
        Rgb(0, 0, 0),       Rgb(0, 0, 160),   Rgb(0, 160, 0),    Rgb(0, 160, 160),
        Rgb(160, 28, 28),   Rgb(160, 0, 160), Rgb(160, 120, 0),  Rgb(196, 196, 196),
        Rgb(104, 104, 104), Rgb(0, 0, 252),   Rgb(36, 252, 36),  Rgb(0, 252, 252),
        Rgb(252, 40, 40),   Rgb(176, 0, 252), Rgb(252, 252, 72), Rgb(252, 252, 252)};
    // Switching to grey first shows that UseColourPalette rewrites every entry and moves
    // WhiteIndex and the text background back to 15.
    UseGreyPalette();
    UseColourPalette();
    for (int i = 0; i < 256; ++i) {
        // Entries repeat the 16 basic colours by i % 16, so entry 31 is Rgb(252, 252, 252); only
        // entry 15 is lifted to full 255 white.
        const ColourValue expected = i == 15 ? Rgb(255, 255, 255) : basic[i % 16];
        EXPECT_EQ(PaletteColours[static_cast<std::size_t>(i)], expected) << "entry " << i;
    }
    ExpectBytesMatchColours();
    const int named[16] = {WhiteIndex,     BlackIndex,    BlueIndex,         GreenIndex,
                           CyanIndex,      RedIndex,      MagentaIndex,      BrownIndex,
                           LightGreyIndex, DarkGreyIndex, LightBlueIndex,    LightGreenIndex,
                           LightCyanIndex, LightRedIndex, LightMagentaIndex, YellowIndex};
    const int expectedNames[16] = {15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(named[i], expectedNames[i]) << "name " << i;
    }
    EXPECT_EQ(TextBackgroundIndex, 15);
}

TEST_F(PaletteTest, GreyPaletteSetsOnlyBlackAndWhite) {
    // Entry i becomes grey level i; of the names only WhiteIndex moves, to 255, while RedIndex and
    // the others keep their colour-palette numbers.
    UseGreyPalette();
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(PaletteColours[static_cast<std::size_t>(i)], Rgb(i, i, i)) << "entry " << i;
    }
    ExpectBytesMatchColours();
    EXPECT_EQ(WhiteIndex, 255);
    EXPECT_EQ(BlackIndex, 0);
    EXPECT_EQ(RedIndex, 4);
    EXPECT_EQ(LightGreyIndex, 7);
    EXPECT_EQ(TextBackgroundIndex, 255);
}

struct SpectrumRow {
    int index, red, green, blue;
};

// Hand-worked rows of the spectrum; one channel per band edge shows the band was chosen right.
TEST_F(PaletteTest, SpectrumPaletteRows) {
    // Entries 0 to 252 run through the spectrum, 253 and 254 are greys 120 and 180, and 255 is
    // white; the named indices follow these positions.
    UseSpectrumPalette();
    const SpectrumRow rows[] = {{0, 0, 0, 0},         {7, 249, 0, 255},    {39, 0, 8, 255},
                                {62, 0, 255, 238},    {84, 6, 255, 0},     {150, 255, 149, 0},
                                {182, 253, 0, 0},     {252, 10, 0, 0},     {253, 120, 120, 120},
                                {254, 180, 180, 180}, {255, 255, 255, 255}};
    for (const SpectrumRow& row : rows) {
        EXPECT_EQ(PaletteColours[static_cast<std::size_t>(row.index)],
                  Rgb(row.red, row.green, row.blue))
            << "entry " << row.index;
    }
    // Entry 1 sits on a whole number (40) that floating point may put just below.
    const ColourValue first = PaletteColours[1];
    EXPECT_TRUE(first == Rgb(39, 0, 39) || first == Rgb(40, 0, 40)) << std::hex << first;
    ExpectBytesMatchColours();
    EXPECT_EQ(WhiteIndex, 255);
    EXPECT_EQ(BlackIndex, 0);
    EXPECT_EQ(DarkGreyIndex, 253);
    EXPECT_EQ(LightGreyIndex, 254);
    EXPECT_EQ(RedIndex, 4);
    EXPECT_EQ(TextBackgroundIndex, 255);
}

TEST_F(PaletteTest, SetPaletteEntryKeepsTheLowBytesOfLargeProducts) {
    // The second argument multiplies each channel: 4 × (10, 20, 30) gives Rgb(40, 80, 120).
    SetPaletteEntry(3, 4, 10, 20, 30);
    EXPECT_EQ(PaletteColours[3], Rgb(40, 80, 120));
    SetPaletteEntry(5, 4, 100, 0, 0);  // 400 runs into the green byte of the colour value
    // 4 × 100 = 400 = 0x190: the colour value keeps it whole, so its green byte reads 1, while the
    // byte entry keeps only the low byte 0x90 = 144 and green 0.
    EXPECT_EQ(PaletteColours[5], 400u);
    EXPECT_EQ(PaletteBytes[5].red, 144);
    EXPECT_EQ(PaletteBytes[5].green, 0);
    const auto before = PaletteColours;
    SetPaletteEntry(256, 1, 1, 1, 1);  // no such entry: nothing changes
    SetPaletteEntry(-1, 1, 1, 1, 1);
    EXPECT_EQ(PaletteColours, before);
}

struct WavelengthCase {
    double wavelength;
    int index;
};

class WavelengthToIndexTest : public ::testing::TestWithParam<WavelengthCase> {};

TEST_P(WavelengthToIndexTest, MapsToSpectrumEntry) {
    EXPECT_EQ(WavelengthToIndex(GetParam().wavelength), GetParam().index) << GetParam().wavelength;
}

std::string NameOf(const WavelengthCase& c) {
    return case_name::Number(c.wavelength) + "_nm_to_" + std::to_string(c.index);
}
void PrintTo(const WavelengthCase& c, std::ostream* os) {
    *os << NameOf(c);
}

// The cases fit index = (wavelength − 380) × 255 / 400, rounded half to even: 775 nm gives 251.8 →
// 252 and 777 nm gives 253.1 → 253, which is outside 0 to 252 and reads 0, as do huge values and
// NaN.
INSTANTIATE_TEST_SUITE_P(
    Cases, WavelengthToIndexTest,
    ::testing::Values(WavelengthCase{380, 0}, WavelengthCase{775, 252},
                      WavelengthCase{777, 0},  // 253 is beyond the spectrum: black
                      WavelengthCase{300, 0}, WavelengthCase{379.5, 0},  // -0.32 rounds to 0
                      WavelengthCase{379, 0},    // -0.64 rounds to -1: outside
                      WavelengthCase{580, 128},  // 127.5: halves go to the even neighbour
                      WavelengthCase{500, 76},   // 76.5
                      WavelengthCase{660, 178},  // 178.5
                      WavelengthCase{1e300, 0}, WavelengthCase{-1e300, 0},
                      WavelengthCase{std::numeric_limits<double>::quiet_NaN(), 0}),
    case_name::Named());

TEST(IndexToWavelength, EndsAndRoundTrip) {
    // Index 0 is 380 nm and 255 is 780 nm, so one step is 400 / 255 ≈ 1.57 nm; every index from 0
    // to 252 must survive the trip to a wavelength and back.
    EXPECT_DOUBLE_EQ(IndexToWavelength(0), 380);
    EXPECT_NEAR(IndexToWavelength(255), 780, 1e-9);
    for (int i = 0; i <= 252; ++i) {
        EXPECT_EQ(WavelengthToIndex(IndexToWavelength(i)), i);
    }
    EXPECT_EQ(RedWeight(500), 1);
    EXPECT_EQ(GreenWeight(500), 1);
    EXPECT_EQ(BlueWeight(500), 1);
}

TEST_F(PaletteTest, PutPointClampsTheIndex) {
    // Indices are clamped into 0..255, so 300 draws entry 255 and −5 draws entry 0; points off the
    // raster are dropped.
    PutPoint(1, 1, 300);
    PutPoint(2, 1, -5);
    PutPoint(3, 1, 4);
    EXPECT_EQ(raster.GetPixel(1, 1), PaletteColours[255]);
    EXPECT_EQ(raster.GetPixel(2, 1), PaletteColours[0]);
    EXPECT_EQ(raster.GetPixel(3, 1), Rgb(160, 28, 28));
    PutPoint(-1, 500, 4);  // outside: ignored
}

TEST_F(PaletteTest, PointIndexAtReturnsTheLowestMatchingEntryOr255) {
    struct {
        int drawn, read;
    } cases[] = {{17, 1}, {15, 15}, {31, 31}, {255, 31}, {0, 0}, {4, 4}, {100, 4}};
    for (const auto& c : cases) {
        PutPoint(5, 5, c.drawn);
        EXPECT_EQ(PointIndexAt(5, 5), c.read) << "drawn with " << c.drawn;
    }
    raster.SetPixel(6, 6, Rgb(1, 2, 250));  // in no entry
    EXPECT_EQ(PointIndexAt(6, 6), 255);
    EXPECT_EQ(PointIndexAt(-3, 2), 0);  // outside reads as black, entry 0

    // The answer follows a palette changed behind the kernel's back.
    PaletteColours[2] = Rgb(1, 2, 250);
    EXPECT_EQ(PointIndexAt(6, 6), 2);
}

TEST_F(PaletteTest, DrawLineLeavesThePenColourAndSkipsTheEndPoint) {
    // Only x 10 to 13 turn red, and the raster's pen stays red afterwards, which the bare
    // raster.Line call below relies on.
    DrawLine(10, 10, 14, 10, RedIndex);
    for (int x = 10; x < 14; ++x) {
        EXPECT_EQ(raster.GetPixel(x, 10), Rgb(160, 28, 28)) << x;
    }
    EXPECT_EQ(raster.GetPixel(14, 10), Rgb(1, 2, 3));
    raster.Line(10, 12, 10, 15);  // the pen keeps the line's colour
    EXPECT_EQ(raster.GetPixel(10, 14), Rgb(160, 28, 28));
}

struct AnchorCase {
    std::uint8_t horizontal, vertical;
    int left, top;
};

class TextAtTest : public PaletteTest, public ::testing::WithParamInterface<AnchorCase> {};

// "ab" is 16 x 16 pixels on the raster; the cell shows the background, the marks the colour.
TEST_P(TextAtTest, PlacesTheCellAtTheAnchor) {
    const AnchorCase& c = GetParam();
    raster.SetBrushColour(Rgb(9, 9, 9));
    SetTextAlign(c.horizontal, c.vertical);
    SetTextBackground(YellowIndex);
    // The anchor is (100, 50): horizontal 0, 1, 2 puts the cell's left edge, centre or right edge
    // there (left 100, 92, 84), and vertical 0, 1, 2 puts its bottom, middle or top there (top 34,
    // 42, 50).
    TextAt(100, 50, "ab", RedIndex);
    const ColourValue background = PaletteColours[static_cast<std::size_t>(YellowIndex)];
    const ColourValue untouched = Rgb(1, 2, 3);
    EXPECT_EQ(raster.GetPixel(c.left, c.top), background);
    EXPECT_EQ(raster.GetPixel(c.left + 15, c.top + 15), background);
    EXPECT_EQ(raster.GetPixel(c.left - 1, c.top), untouched);
    EXPECT_EQ(raster.GetPixel(c.left, c.top - 1), untouched);
    EXPECT_EQ(raster.GetPixel(c.left + 16, c.top + 15), untouched);
    EXPECT_EQ(raster.GetPixel(c.left + 15, c.top + 16), untouched);
    EXPECT_EQ(raster.GetPixel(c.left + 3, c.top + Raster::CellHeight / 2), Rgb(160, 28, 28));
    // The brush set before TextAt must come back unchanged after the yellow cell is painted.
    EXPECT_EQ(raster.BrushColour(), Rgb(9, 9, 9));
}

std::string NameOf(const AnchorCase& c) {
    return "Horizontal_" + std::to_string(c.horizontal) + "_vertical_" + std::to_string(c.vertical);
}
void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << NameOf(c);
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAtTest,
                         ::testing::Values(AnchorCase{0, 0, 100, 34}, AnchorCase{1, 0, 92, 34},
                                           AnchorCase{2, 0, 84, 34}, AnchorCase{0, 1, 100, 42},
                                           AnchorCase{0, 2, 100, 50}, AnchorCase{2, 2, 84, 50},
                                           AnchorCase{1, 1, 92, 42}),
                         case_name::Named());

struct FillCase {
    int intensity, index;
    ColourValue colour;
};

TEST_F(PaletteTest, SetFillColourScalesThePaletteColour) {
    const FillCase cases[] = {
        {100, 4, Rgb(72, 13, 13)},      // f = 115
        {255, 4, Rgb(160, 28, 28)},     // f capped at 255: the palette colour itself
        {222, 15, Rgb(255, 255, 255)},  // 255.3 -> 255
        {221, 15, Rgb(254, 254, 254)},  // 254.15 -> 254
        {0, 15, Rgb(0, 0, 0)},
        {-3, 15, Rgb(0, 0, 0)},  // outside the contract: black, no wrap-around
    };
    for (const FillCase& c : cases) {
        // Giving the fill index as border index too turns the border off while still recording it;
        // a different index, as below, makes it solid.
        SetFillColour(c.intensity, c.index, c.index);
        EXPECT_EQ(FillColour, c.colour) << c.intensity;
        EXPECT_EQ(raster.BrushColour(), c.colour) << c.intensity;
        EXPECT_EQ(BorderPenStyle, PenStyle::Clear);
        EXPECT_EQ(BorderIndex, c.index);
    }
    SetFillColour(255, 4, 0);
    EXPECT_EQ(BorderPenStyle, PenStyle::Solid);
    EXPECT_EQ(BorderIndex, 0);
}

TEST_F(PaletteTest, FillBoxWithoutBorderFillsExactlyTheBox) {
    SetFillColour(255, WhiteIndex, WhiteIndex);
    raster.SetBrushColour(Rgb(7, 7, 7));
    // The box is a corner plus a size: 30 by 40 from (10, 20) fills x 10..39 and y 20..59 in
    // FillColour, and the raster's own brush and pen style are left as they were.
    FillBox(10, 20, 30, 40);
    EXPECT_EQ(raster.GetPixel(10, 20), Rgb(255, 255, 255));
    EXPECT_EQ(raster.GetPixel(39, 59), Rgb(255, 255, 255));
    EXPECT_EQ(raster.GetPixel(40, 59), Rgb(1, 2, 3));
    EXPECT_EQ(raster.GetPixel(39, 60), Rgb(1, 2, 3));
    EXPECT_EQ(raster.GetPixel(9, 20), Rgb(1, 2, 3));
    EXPECT_EQ(raster.BrushColour(), Rgb(7, 7, 7));
    EXPECT_EQ(raster.GetPenStyle(), PenStyle::Solid);
}

TEST_F(PaletteTest, FillBoxBorderRunsOnePixelBeyondTheFillAndCloses) {
    SetFillColour(255, YellowIndex, RedIndex);
    raster.SetPenStyle(PenStyle::Clear);
    // The outline covers x 10..40 and y 20..60, one pixel past the fill on the right and bottom,
    // with its corners closed.
    FillBox(10, 20, 30, 40);
    const ColourValue red = Rgb(160, 28, 28), yellow = Rgb(252, 252, 72);
    for (int x = 10; x <= 40; ++x) {
        EXPECT_EQ(raster.GetPixel(x, 20), red) << x;
        EXPECT_EQ(raster.GetPixel(x, 60), red) << x;
    }
    for (int y = 20; y <= 60; ++y) {
        EXPECT_EQ(raster.GetPixel(10, y), red) << y;
        EXPECT_EQ(raster.GetPixel(40, y), red) << y;
    }
    EXPECT_EQ(raster.GetPixel(11, 21), yellow);
    EXPECT_EQ(raster.GetPixel(39, 59), yellow);
    EXPECT_EQ(raster.GetPixel(41, 61), Rgb(1, 2, 3));
    EXPECT_EQ(raster.GetPenStyle(), PenStyle::Clear);  // restored
}

TEST(GraphArea, RoutedThroughThePlatform) {
    // Before a platform is installed the graph area reads 0 by 0; once the fake is installed, its
    // size and clear count come straight through.
    EXPECT_EQ(GraphWidth(), 0);
    EXPECT_EQ(GraphHeight(), 0);
    ClearGraphics();  // without a platform: nothing happens
    test::FakePlatform platform;
    platform.width = 640;
    platform.height = 458;
    test::ScopedPlatform installed(&platform);
    EXPECT_EQ(GraphWidth(), 640);
    EXPECT_EQ(GraphHeight(), 458);
    ClearGraphics();
    EXPECT_EQ(platform.clears, 1);
}

TEST_F(PaletteTest, WipeDrawingCanvasPaintsTheScreenAreaWhiteAndKeepsTheTools) {
    // Console state is reset before and after, so the title and screen size set here neither
    // depend on nor leak into other tests.
    ResetConsoleUnit();
    TitleText = "Bild 1";
    ScreenWidth = 150;
    ScreenHeight = 100;
    raster.SetBrushColour(Rgb(9, 8, 7));
    raster.SetPenStyle(PenStyle::Clear);
    // Wiping empties the title and fills the ScreenWidth by ScreenHeight area white, ending at
    // (149, 99), while the brush colour and pen style set above survive.
    WipeDrawingCanvas();
    EXPECT_EQ(TitleText, "");
    EXPECT_EQ(raster.GetPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(raster.GetPixel(149, 99), 0xFFFFFFu);
    EXPECT_EQ(raster.GetPixel(150, 99), Rgb(1, 2, 3));  // beyond the screen area
    EXPECT_EQ(raster.GetPixel(149, 100), Rgb(1, 2, 3));
    EXPECT_EQ(raster.BrushColour(), Rgb(9, 8, 7));
    EXPECT_EQ(raster.GetPenStyle(), PenStyle::Clear);
    ResetConsoleUnit();
}

TEST(NoCanvas, PrimitivesDoNothing) {
    ASSERT_EQ(DrawingCanvas, nullptr);
    PutPoint(1, 1, 3);
    DrawLine(0, 0, 5, 5, 3);
    TextAt(1, 1, "x", 3);
    FillBox(0, 0, 3, 3);
    SetFillColour(100, 4, 4);
    EXPECT_EQ(PointIndexAt(1, 1), 0);
    ResetPaletteUnit();
}

}  // namespace
}  // namespace relcam
