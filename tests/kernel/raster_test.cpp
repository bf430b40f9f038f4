#include "kernel/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>

namespace relcam {
namespace {

constexpr ColourValue Back = 0x010203, Pen = 0x0000FF;

int CountColour(const Raster& r, ColourValue colour) {
    int n = 0;
    for (int y = 0; y < r.Height(); ++y) {
        for (int x = 0; x < r.Width(); ++x) {
            n += r.GetPixel(x, y) == colour ? 1 : 0;
        }
    }
    return n;
}

// Rows set and read in one go are clipped at every edge exactly as single pixels are; a row
// read off the surface gives 0 and nothing is written beyond its count.
TEST(Raster, RowPixelsAreClippedLikeSinglePixels) {
    Raster raster(6, 3, Back);
    const ColourValue row[] = {1, 2, 3, 4, 5, 6, 7, 8};
    raster.SetRowPixels(-1, 1, row, 8);  // reaches past both edges
    raster.SetRowPixels(0, -1, row, 8);  // rows outside are ignored
    raster.SetRowPixels(0, 3, row, 8);
    raster.SetRowPixels(7, 0, row, 8);
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(raster.GetPixel(x, 1), row[x + 1]);
        EXPECT_EQ(raster.GetPixel(x, 0), Back);
        EXPECT_EQ(raster.GetPixel(x, 2), Back);
    }
    for (int y = -1; y <= 3; ++y) {
        for (int x : {-9, -2, 0, 3, 6}) {
            ColourValue read[9];
            std::fill(std::begin(read), std::end(read), Pen);
            raster.GetRowPixels(x, y, read, 8);
            for (int i = 0; i < 8; ++i) {
                EXPECT_EQ(read[i], raster.GetPixel(x + i, y)) << x << "," << y << " +" << i;
            }
            EXPECT_EQ(read[8], Pen);
        }
    }
}

struct LineCase {
    int x1, y1, x2, y2, pixels;
};

// Lines in every octant draw max(|dx|, |dy|) pixels: the start but not the end point.
TEST(Raster, LinesSkipTheirEndPoint) {
    const LineCase cases[] = {{5, 5, 15, 5, 10},    {15, 5, 5, 5, 10}, {5, 5, 5, 15, 10},
                              {5, 15, 5, 5, 10},    {2, 3, 17, 9, 15}, {17, 9, 2, 3, 15},
                              {3, 2, 9, 17, 15},    {9, 17, 3, 2, 15}, {4, 4, 4, 4, 0},
                              {-5, 10, 25, 10, 20}, {0, 0, 19, 19, 19}};
    for (const LineCase& c : cases) {
        Raster r(20, 20, Back);
        r.SetPenColour(Pen);
        r.Line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(CountColour(r, Pen), c.pixels)
            << c.x1 << "," << c.y1 << "->" << c.x2 << "," << c.y2;
        if (c.pixels > 0 && c.x1 >= 0) {
            EXPECT_EQ(r.GetPixel(c.x1, c.y1), Pen);
            EXPECT_EQ(r.GetPixel(c.x2, c.y2), c.x2 < 20 ? Back : 0u);
        }
    }
}

TEST(Raster, ClearPenDrawsNothingAndFarLinesEnd) {
    Raster r(20, 20, Back);
    r.SetPenColour(Pen);
    r.SetPenStyle(PenStyle::Clear);
    r.Line(0, 0, 10, 0);
    EXPECT_EQ(CountColour(r, Pen), 0);
    r.SetPenStyle(PenStyle::Solid);
    r.Line(INT_MIN, INT_MIN, INT_MIN + 5, INT_MAX);  // left of the surface throughout
    r.Line(10, 10, INT_MAX, 10);                     // leaves the surface for good
    EXPECT_EQ(CountColour(r, Pen), 10);
    r.Line(INT_MIN, 5, INT_MAX, 5);  // across the surface from far away
    r.Line(-1000000000, -1000000000, 1000000000, 1000000000);
    EXPECT_EQ(CountColour(r, Pen), 10 + 20 + 20 - 2);  // the diagonal crosses (5, 5) and (10, 10)
}

TEST(Raster, FillRectExcludesRightColumnAndBottomRowAndClips) {
    Raster r(20, 20, Back);
    r.SetBrushColour(Pen);
    r.FillRect(2, 3, 6, 8);
    EXPECT_EQ(CountColour(r, Pen), 4 * 5);
    EXPECT_EQ(r.GetPixel(5, 7), Pen);
    EXPECT_EQ(r.GetPixel(6, 7), Back);
    EXPECT_EQ(r.GetPixel(5, 8), Back);
    r.FillRect(-100, -100, 1000, 1000);
    EXPECT_EQ(CountColour(r, Pen), 400);
    r.SetBrushColour(Back);
    r.FillRect(30, 30, 10, 10);  // empty
    r.FillRect(5, 5, 5, 9);
    EXPECT_EQ(CountColour(r, Pen), 400);
}

TEST(Raster, TextMetricCountsCodePoints) {
    Raster r(100, 40, Back);
    EXPECT_EQ(r.TextWidth(""), 0);
    EXPECT_EQ(r.TextWidth("T"), 8);
    EXPECT_EQ(r.TextWidth("Grüße"), 40);
    EXPECT_EQ(r.TextWidth("´Ä"), 16);
    EXPECT_EQ(r.TextHeight("g"), 16);
    r.SetBrushColour(0xFFFFFF);
    r.SetFontColour(0);
    r.TextOut(4, 2, "a b");
    EXPECT_EQ(CountColour(r, 0xFFFFFF) + CountColour(r, 0), 24 * 16);
    EXPECT_EQ(r.GetPixel(6, 10), 0u);            // mark of "a"
    EXPECT_EQ(r.GetPixel(14, 10), 0xFFFFFFu);    // blank: no mark
    EXPECT_EQ(r.GetPixel(22, 10), 0u);           // mark of "b"
    r.TextOut(INT_MAX - 3, INT_MAX - 3, "abc");  // far outside: nothing, no overflow
    r.TextOut(INT_MIN, 0, "abc");
}

}  // namespace
}  // namespace relcam
