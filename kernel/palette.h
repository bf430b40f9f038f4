// The kernel's palette of 256 entries and its drawing primitives, which name colours only by
// palette index and draw on DrawingCanvas. Owns the palette, the 16 named indices and the
// drawing state; ResetPaletteUnit restores the start-up state (for tests).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "kernel/surface.h"

namespace relcam {

struct PaletteByteEntry {
    std::uint8_t blue, green, red, zero;
};

extern std::array<ColourValue, 256> PaletteColours;
extern std::array<PaletteByteEntry, 256> PaletteBytes;

extern int WhiteIndex, BlackIndex, BlueIndex, GreenIndex, CyanIndex, RedIndex, MagentaIndex,
    BrownIndex, LightGreyIndex, DarkGreyIndex, LightBlueIndex, LightGreenIndex, LightCyanIndex,
    LightRedIndex, LightMagentaIndex, YellowIndex;

extern Surface* DrawingCanvas;  // null until the window (or a test) sets it
extern std::uint8_t HorizontalAlign, VerticalAlign;
extern int TextBackgroundIndex;
extern ColourValue FillColour;
extern int BorderIndex;
extern PenStyle BorderPenStyle;
extern bool ColourMode;

// Start-up state: anchors (0, 0), colour mode, colour palette, white fill, solid white border.
void ResetPaletteUnit();

void SetPaletteEntry(int index, int factor, int red, int green, int blue);
void UseColourPalette();
void UseGreyPalette();
void UseSpectrumPalette();
// The colours that UseGreyPalette (grey true) or UseSpectrumPalette gives the 256 entries,
// without installing them.
std::array<ColourValue, 256> RunPaletteColours(bool grey);
// Index i of the spectrum palette is the wavelength 380 + i * NanometresPerIndex nm; a wavelength
// gives the nearest index (halves to even), 0 (black) outside 380 .. 775 nm.
constexpr double NanometresPerIndex = 1.5686274509803921569;  // 400 nm over 255 steps
int WavelengthToIndex(double wavelength);
double IndexToWavelength(int index);
double RedWeight(double wavelength);
double GreenWeight(double wavelength);
double BlueWeight(double wavelength);

void PutPoint(int x, int y, int index);
// PutPoint(x + i, y, indices[i]) for i = 0 .. count - 1, handed to the canvas as one row.
void PutPoints(int x, int y, const std::uint8_t* indices, int count);
std::uint8_t PointIndexAt(int x, int y);
// The palette as the red, green and blue bytes of its 256 entries, as a GIF colour table.
std::array<std::uint8_t, 768> PaletteRgbTable();
// A picture of width x height palette indices drawn with PutPoints at (x0, y0): its indices
// turned into those that PointIndexAt reads back from DrawingCanvas, so that a file of them is the
// picture as shown. Rows 0 .. redrawnRows - 1 are read back from the canvas (something was drawn
// over them); every other pixel is mapped through a table of the palette and the canvas's colours.
void IndicesAsShown(int x0, int y0, int width, int height, int redrawnRows, std::uint8_t* indices);
// Rows 0 .. rows - 1 of a picture put on DrawingCanvas by PutShownRow and drawn over since, read
// back as IndicesAsShown does: a pixel still as put keeps its index, only those drawn over are
// looked up. (The rest of the picture is as shown already.)
void RedrawnRowsAsShown(int x0, int y0, int width, int rows, std::uint8_t* indices);

// What PutPoints and IndicesAsShown do to a row, done by any thread without calling the canvas:
// the canvas's pixel memory with the palette as its pixel words, and the index each palette
// entry reads back as. Made by ShownRowsOnCanvas on the drawing thread; then several threads may
// call PutShownRow at once for distinct rows while nothing else draws, until the palette or the
// canvas changes. Canvas.Words is null when there is no canvas or it keeps no such memory.
struct ShownRows {
    PaletteWords Canvas;
    std::array<std::uint8_t, 256> Shown{};
    bool EachItself = true;  // every entry reads back as itself (the run's palettes do)
};
ShownRows ShownRowsOnCanvas();
// PutPoints(x, y, indices, count), then indices[i] turned into the index PointIndexAt reads back
// there. Needs Canvas.Words.
void PutShownRow(const ShownRows& rows, int x, int y, std::uint8_t* indices, int count);
// The same for a row not put on the canvas: indices[i] turned into the index that the canvas
// reads back for it.
void RowAsShown(const ShownRows& rows, std::uint8_t* indices, int count);
void DrawLine(int x1, int y1, int x2, int y2, int index);
void SetTextAlign(std::uint8_t horizontal, std::uint8_t vertical);
void SetTextBackground(int index);
void TextAt(int x, int y, std::string_view text, int index);
void SetFillColour(int intensity, int index, int borderIndex);
void FillBox(int x, int y, int width, int height);

// Routed through the platform (the window's client area and its clear-picture command).
int GraphWidth();
int GraphHeight();
void ClearGraphics();
// What every platform's clear-picture command does: TitleText is emptied and DrawingCanvas (if
// set) is painted white over ScreenWidth x ScreenHeight; its brush colour and pen style stay.
void WipeDrawingCanvas();

}  // namespace relcam
