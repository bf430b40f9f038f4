/*
 * Holds the program's 256-entry palette and the drawing state its drawing functions share, and
 * converts between palette indices and the colours on DrawingCanvas. The palette builders fill
 * both PaletteColours and PaletteBytes through SetPaletteEntry and set the named colour indices.
 * The drawing calls map indices to colours through ColourAt and do nothing while DrawingCanvas is
 * null. The read-back functions go the other way with a ColourLookup, and ShownRows records which
 * index each entry reads back as, so an index picture can be brought in line with what the canvas
 * shows.
 */
#include "kernel/palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "kernel/colour_lookup.h"
#include "kernel/console.h"
#include "kernel/platform.h"

namespace relcam {

// Each colour packs red in the low byte, then green, then blue, as SetPaletteEntry builds it.
std::array<ColourValue, 256> PaletteColours{};
std::array<PaletteByteEntry, 256> PaletteBytes{};

// Set by the palette builders; the grey and spectrum palettes set only some of them, so the rest
// keep their values from the previous palette.
int WhiteIndex, BlackIndex, BlueIndex, GreenIndex, CyanIndex, RedIndex, MagentaIndex, BrownIndex,
    LightGreyIndex, DarkGreyIndex, LightBlueIndex, LightGreenIndex, LightCyanIndex, LightRedIndex,
    LightMagentaIndex, YellowIndex;

Surface* DrawingCanvas = nullptr;
std::uint8_t HorizontalAlign = 0, VerticalAlign = 0;
int TextBackgroundIndex = 15;
ColourValue FillColour = 0xFFFFFF;
int BorderIndex = 15;
PenStyle BorderPenStyle = PenStyle::Solid;
bool ColourMode = true;

namespace {

struct Triple {
    int red, green, blue;
};

// The sixteen basic colours as 6-bit components; the colour palette multiplies them by 4.
constexpr std::array<Triple, 16> BasicColours{{
    {0, 0, 0},     // black
    {0, 0, 40},    // blue
    {0, 40, 0},    // green
    {0, 40, 40},   // cyan
    {40, 7, 7},    // red
    {40, 0, 40},   // magenta
    {40, 30, 0},   // brown
    {49, 49, 49},  // light grey
    {26, 26, 26},  // dark grey
    {0, 0, 63},    // light blue
    {9, 63, 9},    // light green
    {0, 63, 63},   // light cyan
    {63, 10, 10},  // light red
    {44, 0, 63},   // light magenta
    {63, 63, 18},  // yellow
    {63, 63, 63},  // white
}};

constexpr ColourValue White = 0xFFFFFF;

// Indices outside 0..255 break the callers' contract; reading the nearest entry keeps such a
// call from reading beyond the palette.
ColourValue ColourAt(int index) {
    // For example, -3 reads entry 0 and 300 reads entry 255.
    if (index < 0) {
        index = 0;
    } else if (index > 255) {
        index = 255;
    }
    return PaletteColours[static_cast<std::size_t>(index)];
}

// One spectrum channel from the band that holds the wavelength.
Triple SpectrumChannels(double lambda) {
    // Each band ramps one channel linearly: at 600 nm red is 255, green is 255 - 255*20/85 = 195
    // and blue is 0; below 390 nm red and blue rise together from 0 at 380.
    double red, green, blue;
    if (lambda >= 665) {
        red = 255 - 255 * (lambda - 665) / 115, green = 0, blue = 0;
    } else if (lambda >= 580) {
        red = 255, green = 255 - 255 * (lambda - 580) / 85, blue = 0;
    } else if (lambda >= 510) {
        red = 255 * (lambda - 510) / 70, green = 255, blue = 0;
    } else if (lambda >= 475) {
        red = 0, green = 255, blue = 255 - 255 * (lambda - 475) / 35;
    } else if (lambda >= 440) {
        red = 0, green = 255 * (lambda - 440) / 35, blue = 255;
    } else if (lambda >= 390) {
        red = 255 - 255 * (lambda - 390) / 50, green = 0, blue = 255;
    } else {
        red = 255 * (lambda - 380) / 10, green = 0, blue = 255 * (lambda - 380) / 10;
    }
    // The weights shown here return 1, so each channel is only truncated toward zero.
    return {static_cast<int>(std::trunc(red * RedWeight(lambda))),
            static_cast<int>(std::trunc(green * GreenWeight(lambda))),
            static_cast<int>(std::trunc(blue * BlueWeight(lambda)))};
}

// The palette runs once at start-up, before any window exists.
const bool paletteStarted = (ResetPaletteUnit(), true);

}  // namespace

void ResetPaletteUnit() {
    (void)paletteStarted;
    HorizontalAlign = 0;
    VerticalAlign = 0;
    ColourMode = true;
    // UseColourPalette must come before the two lines that read WhiteIndex, since it sets
    // WhiteIndex to 15.
    UseColourPalette();
    FillColour = White;
    BorderPenStyle = PenStyle::Solid;
    BorderIndex = WhiteIndex;
    TextBackgroundIndex = WhiteIndex;
}

void SetPaletteEntry(int index, int factor, int red, int green, int blue) {
    if (index < 0 || index > 255) {
        return;  // no such entry
    }
    // 32-bit arithmetic with wrap-around, as the colour value is built from the three products.
    const auto f = static_cast<std::uint32_t>(factor);
    const std::uint32_t r = f * static_cast<std::uint32_t>(red);
    const std::uint32_t g = f * static_cast<std::uint32_t>(green);
    const std::uint32_t b = f * static_cast<std::uint32_t>(blue);
    PaletteColours[static_cast<std::size_t>(index)] = r + g * 256u + b * 65536u;
    // The byte entry is filled in the order blue, green, red, then 0.
    PaletteBytes[static_cast<std::size_t>(index)] = {static_cast<std::uint8_t>(b),
                                                     static_cast<std::uint8_t>(g),
                                                     static_cast<std::uint8_t>(r), 0};
}

void UseColourPalette() {
    for (int i = 0; i < 256; ++i) {
        // i % 16 repeats the sixteen colours across the table: entry 17 gets the colour of entry
        // 1, and entry 255 gets the 252-level grey.
        const Triple& c = BasicColours[static_cast<std::size_t>(i % 16)];
        SetPaletteEntry(i, 4, c.red, c.green, c.blue);
    }
    BlackIndex = 0;
    BlueIndex = 1;
    GreenIndex = 2;
    CyanIndex = 3;
    RedIndex = 4;
    MagentaIndex = 5;
    BrownIndex = 6;
    LightGreyIndex = 7;
    DarkGreyIndex = 8;
    LightBlueIndex = 9;
    LightGreenIndex = 10;
    LightCyanIndex = 11;
    LightRedIndex = 12;
    LightMagentaIndex = 13;
    YellowIndex = 14;
    WhiteIndex = 15;
    SetPaletteEntry(15, 1, 255, 255, 255);  // only entry 15 is pure white; 31, 47, ... stay 252
    SetTextBackground(WhiteIndex);
}

void UseGreyPalette() {
    for (int i = 0; i < 256; ++i) {
        // Entry i is the grey (i, i, i), so 0 is black and 255 is white.
        SetPaletteEntry(i, 1, i, i, i);
    }
    BlackIndex = 0;
    WhiteIndex = 255;
    SetTextBackground(WhiteIndex);
}

void UseSpectrumPalette() {
    const std::array<ColourValue, 256> colours = RunPaletteColours(false);
    for (int i = 0; i < 256; ++i) {
        const ColourValue c = colours[static_cast<std::size_t>(i)];
        // The packed colour is split and passed back through SetPaletteEntry so that PaletteBytes
        // matches it.
        SetPaletteEntry(i, 1, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
    BlackIndex = 0;
    // These match the greys and the white that RunPaletteColours puts at 253..255.
    DarkGreyIndex = 253;
    LightGreyIndex = 254;
    WhiteIndex = 255;
    SetTextBackground(WhiteIndex);
}

std::array<ColourValue, 256> RunPaletteColours(bool grey) {
    std::array<ColourValue, 256> colours{};
    const auto rgb = [](int r, int g, int b) {
        return static_cast<ColourValue>(r) | (static_cast<ColourValue>(g) << 8) |
               (static_cast<ColourValue>(b) << 16);
    };
    for (int i = 0; i < 256; ++i) {
        // Grey gives each channel i; otherwise entry i is the spectrum colour at
        // IndexToWavelength(i).
        const Triple c = grey ? Triple{i, i, i} : SpectrumChannels(IndexToWavelength(i));
        colours[static_cast<std::size_t>(i)] = rgb(c.red, c.green, c.blue);
    }
    if (!grey) {
        // Black, two greys and white for the drawing around the spectrum.
        colours[0] = rgb(0, 0, 0);
        colours[253] = rgb(120, 120, 120);
        colours[254] = rgb(180, 180, 180);
        colours[255] = rgb(255, 255, 255);
    }
    return colours;
}

int WavelengthToIndex(double wavelength) {
    // For example, 580 nm gives 200/400*255 = 127.5, which nearbyint rounds in the default mode to
    // 128; the limit of 252 keeps a wavelength from landing on 253..255, which hold the greys and
    // white in the spectrum palette.
    const double step = std::nearbyint((wavelength - 380) / 400 * 255);
    // Wavelengths outside the spectrum (and NaN) give black, not the nearest end.
    if (!(step >= 0 && step <= 252)) {
        return 0;
    }
    return static_cast<int>(step);
}

double IndexToWavelength(int index) {
    return index * NanometresPerIndex + 380;
}

double RedWeight(double) {
    return 1;
}
double GreenWeight(double) {
    return 1;
}
double BlueWeight(double) {
    return 1;
}

void PutPoint(int x, int y, int index) {
    if (DrawingCanvas) {
        DrawingCanvas->SetPixel(x, y, ColourAt(index));
    }
}

void PutPoints(int x, int y, const std::uint8_t* indices, int count) {
    if (DrawingCanvas) {
        DrawingCanvas->SetRowIndices(x, y, indices, count, PaletteColours);
    }
}

std::uint8_t PointIndexAt(int x, int y) {
    // Without a canvas the colour read is 0.
    const ColourValue colour = DrawingCanvas ? DrawingCanvas->GetPixel(x, y) : 0;
    // A linear search returns the lowest entry with exactly that colour, or 255 when none matches.
    for (std::size_t i = 0; i < PaletteColours.size(); ++i) {
        if (PaletteColours[i] == colour) {
            return static_cast<std::uint8_t>(i);
        }
    }
    return 255;
}

// Red, green and blue for each entry, the layout of a 768-byte GIF colour table such as
// GifFilmWriter::Open takes.
std::array<std::uint8_t, 768> PaletteRgbTable() {
    std::array<std::uint8_t, 768> table{};
    for (std::size_t i = 0; i < 256; ++i) {
        table[3 * i] = PaletteBytes[i].red;
        table[3 * i + 1] = PaletteBytes[i].green;
        table[3 * i + 2] = PaletteBytes[i].blue;
    }
    return table;
}

namespace {

// The index each entry reads back as: the lowest entry of the colour the canvas keeps (the
// canvas's memory left out).
ShownRows ShownRowsOf(const ColourLookup& lookup) {
    ShownRows rows;
    for (std::size_t i = 0; i < 256; ++i) {
        const ColourValue colour = ColourAt(static_cast<int>(i));
        // An entry whose kept colour equals a lower entry's reads back as that one: in the colour
        // palette, entry 17 reads back as 1 when the canvas keeps both the same.
        rows.Shown[i] =
            lookup.Find(DrawingCanvas != nullptr ? DrawingCanvas->StoredColour(colour) : colour);
        // The first entry that reads back as another index clears EachItself, and while EachItself
        // is set RowAsShown skips its loop.
        rows.EachItself = rows.EachItself && rows.Shown[i] == i;
    }
    return rows;
}

void ReadBackRows(const ColourLookup& lookup, int x0, int y0, int width, int rows,
                  std::uint8_t* indices) {
    const std::size_t w = static_cast<std::size_t>(width);
    // The buffer is reused for every row; without a canvas it stays zero, so every index becomes
    // the lookup of colour 0.
    std::vector<ColourValue> colours(w);
    for (int y = 0; y < rows; ++y) {
        if (DrawingCanvas != nullptr) {
            DrawingCanvas->GetRowPixels(x0, y0 + y, colours.data(), width);
        }
        lookup.FindRow(colours.data(), width, indices + static_cast<std::size_t>(y) * w);
    }
}

}  // namespace

void IndicesAsShown(int x0, int y0, int width, int height, int redrawnRows, std::uint8_t* indices) {
    if (width < 1 || height < 1) {
        return;
    }
    const ColourLookup lookup(PaletteColours);
    // For example, redrawnRows 5 on a 3-row picture reads back all 3 rows, and a negative count
    // reads back none.
    const int readBack = std::clamp(redrawnRows, 0, height);
    ReadBackRows(lookup, x0, y0, width, readBack, indices);
    // (A picture drawn partly off the canvas is taken as rendered there.)
    const ShownRows rows = ShownRowsOf(lookup);
    for (int y = readBack; y < height; ++y) {
        RowAsShown(rows, indices + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                   width);
    }
}

void RedrawnRowsAsShown(int x0, int y0, int width, int rows, std::uint8_t* indices) {
    if (width < 1 || rows < 1) {
        return;
    }
    const ColourLookup lookup(PaletteColours);
    // Without direct access to the canvas words, it falls back to reading every pixel back.
    const PaletteWords canvas =
        DrawingCanvas != nullptr ? DrawingCanvas->WordsFor(PaletteColours) : PaletteWords{};
    if (canvas.Words == nullptr) {
        ReadBackRows(lookup, x0, y0, width, rows, indices);
        return;
    }
    const std::uint8_t offCanvas = lookup.Find(0);  // what GetPixel reads there
    for (int y = 0; y < rows; ++y) {
        std::uint8_t* row = indices + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        // on.begin..on.end are the columns of this row that lie on the canvas; the columns on
        // either side are filled with offCanvas.
        const RowSpan on = RowSpanOnSurface(x0, y0 + y, width, canvas.Width, canvas.Height);
        std::fill(row, row + on.begin, offCanvas);
        if (on.begin < on.end) {
            const std::uint32_t* line = canvas.Words +
                                        static_cast<std::ptrdiff_t>(y0 + y) * canvas.Stride +
                                        (x0 + on.begin);
            for (int i = on.begin; i < on.end; ++i) {
                // indices must already hold the picture's indices on entry, because only pixels
                // whose stored word differs from the word of that index are looked up again
                // through GetPixel.
                if (line[i - on.begin] != canvas.Colours[row[i]]) {
                    row[i] = lookup.Find(DrawingCanvas->GetPixel(x0 + i, y0 + y));
                }
            }
        }
        std::fill(row + on.end, row + width, offCanvas);
    }
}

ShownRows ShownRowsOnCanvas() {
    if (DrawingCanvas == nullptr) {
        return {};
    }
    // Carries both the read-back map and the canvas words that PutShownRow writes through.
    ShownRows rows = ShownRowsOf(ColourLookup(PaletteColours));
    rows.Canvas = DrawingCanvas->WordsFor(PaletteColours);
    return rows;
}

void PutShownRow(const ShownRows& rows, int x, int y, std::uint8_t* indices, int count) {
    const PaletteWords& canvas = rows.Canvas;
    const RowSpan on = RowSpanOnSurface(x, y, count, canvas.Width, canvas.Height);
    // Columns left of the canvas only have their indices mapped; those on it are written to the
    // canvas words and mapped in the same loop.
    RowAsShown(rows, indices, on.begin);
    if (on.begin < on.end) {
        std::uint32_t* line =
            canvas.Words + static_cast<std::ptrdiff_t>(y) * canvas.Stride + (x + on.begin);
        if (rows.EachItself) {
            for (int i = on.begin; i < on.end; ++i) {
                // Nothing reads back differently, so the indices are left as they are.
                line[i - on.begin] = canvas.Colours[indices[i]];
            }
        } else {
            // One pass for both: each pixel's index is read once.
            for (int i = on.begin; i < on.end; ++i) {
                const std::uint8_t index = indices[i];
                line[i - on.begin] = canvas.Colours[index];
                indices[i] = rows.Shown[index];
            }
        }
    }
    // The columns right of the canvas are mapped like those on the left.
    RowAsShown(rows, indices + on.end, count - on.end);
}

void RowAsShown(const ShownRows& rows, std::uint8_t* indices, int count) {
    if (rows.EachItself) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        indices[i] = rows.Shown[indices[i]];
    }
}

void DrawLine(int x1, int y1, int x2, int y2, int index) {
    if (DrawingCanvas) {
        // The pen colour stays set after the line.
        DrawingCanvas->SetPenColour(ColourAt(index));
        DrawingCanvas->Line(x1, y1, x2, y2);
    }
}

void SetTextAlign(std::uint8_t horizontal, std::uint8_t vertical) {
    HorizontalAlign = horizontal;
    VerticalAlign = vertical;
}

void SetTextBackground(int index) {
    TextBackgroundIndex = index;
}

void TextAt(int x, int y, std::string_view text, int index) {
    Surface* canvas = DrawingCanvas;
    if (!canvas) {
        return;
    }
    // The brush serves as the text background and is restored after drawing; the font colour stays
    // set.
    const ColourValue brush = canvas->BrushColour();
    canvas->SetBrushColour(ColourAt(TextBackgroundIndex));
    const int w = canvas->TextWidth(text);
    const int h = canvas->TextHeight(text);
    canvas->SetFontColour(ColourAt(index));
    int left = x;
    // Horizontal 0 puts the left edge at x, 1 centres the text on x and 2 puts the right edge at
    // x: a 40-pixel text centred at 100 starts at 80.
    if (HorizontalAlign == 1) {
        left = x - w / 2;
    } else if (HorizontalAlign == 2) {
        left = x - w;
    }
    int top = y;
    // Vertical 0 puts the text's bottom at y, 1 its middle, and any other value its top.
    if (VerticalAlign == 0) {
        top = y - h;
    } else if (VerticalAlign == 1) {
        top = y - h / 2;
    }
    canvas->TextOut(left, top, text);
    canvas->SetBrushColour(brush);
}

void SetFillColour(int intensity, int index, int borderIndex) {
    // The intensity is scaled by 1.15 and clamped to 0..255: 200 gives 230, and 222 gives 255.
    double f = std::nearbyint(intensity * 1.15);
    if (f > 255) {
        f = 255;
    } else if (f < 0) {
        f = 0;  // a negative intensity is outside the contract; it paints black
    }
    const ColourValue colour = ColourAt(index);
    // Each channel is scaled by f/255: red 160 at f 230 gives 160/255*230 = 144.3, rounded to 144.
    const auto scaled = [f](ColourValue channel) {
        return static_cast<ColourValue>(std::nearbyint(channel / 255.0 * f)) & 0xFFu;
    };
    FillColour = scaled(colour & 0xFF) + scaled((colour >> 8) & 0xFF) * 256u +
                 scaled((colour >> 16) & 0xFF) * 65536u;
    if (DrawingCanvas) {
        DrawingCanvas->SetBrushColour(FillColour);
    }
    // A border index equal to the fill index means no border: the fill rectangle gets a clear pen
    // and FillBox skips its four lines.
    BorderPenStyle = borderIndex == index ? PenStyle::Clear : PenStyle::Solid;
    BorderIndex = borderIndex;
}

void FillBox(int x, int y, int width, int height) {
    Surface* canvas = DrawingCanvas;
    if (!canvas) {
        return;
    }
    // right and bottom lie one width and one height beyond x and y.
    const int left = x, top = y, right = x + width, bottom = y + height;
    const PenStyle pen = canvas->GetPenStyle();
    const ColourValue brush = canvas->BrushColour();
    canvas->SetPenStyle(BorderPenStyle);
    canvas->SetBrushColour(FillColour);
    canvas->FillRect(left, top, right, bottom);
    // The pen must be solid for the border lines; the caller's pen style is restored at the end.
    canvas->SetPenStyle(PenStyle::Solid);
    if (BorderPenStyle == PenStyle::Solid) {
        DrawLine(left, top, right, top, BorderIndex);
        DrawLine(right, top, right, bottom, BorderIndex);
        DrawLine(right, bottom, left, bottom, BorderIndex);
        DrawLine(left, bottom, left, top, BorderIndex);
    }
    canvas->SetPenStyle(pen);
    canvas->SetBrushColour(brush);
}

int GraphWidth() {
    Platform* platform = CurrentPlatform();
    // Returns 0 while there is no platform.
    return platform ? platform->GraphWidth() : 0;
}

int GraphHeight() {
    Platform* platform = CurrentPlatform();
    return platform ? platform->GraphHeight() : 0;
}

void ClearGraphics() {
    if (Platform* platform = CurrentPlatform()) {
        platform->ClearGraphics();
    }
}

void WipeDrawingCanvas() {
    // The title is cleared even when there is no canvas.
    TitleText.clear();
    if (DrawingCanvas == nullptr) {
        return;
    }
    const ColourValue brush = DrawingCanvas->BrushColour();
    const PenStyle pen = DrawingCanvas->GetPenStyle();
    DrawingCanvas->SetBrushColour(0xFFFFFF);
    // Paints the whole screen white; the brush is restored afterwards.
    DrawingCanvas->FillRect(0, 0, ScreenWidth, ScreenHeight);
    DrawingCanvas->SetBrushColour(brush);
    DrawingCanvas->SetPenStyle(pen);
}

}  // namespace relcam
