// The GIF87a writer: a 256-colour image of palette indices, LZW-compressed into a byte buffer,
// and SaveGif, which writes a rectangle of DrawingCanvas with the current palette to a file.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace relcam {

using GifPixelSourceFn = std::uint8_t (*)(int x, int y);

extern std::array<std::uint8_t, 768> GifColourTable;
extern GifPixelSourceFn GifPixelSource;

// Encodes the rectangle (x0, y0)..(x1, y1), inclusive, cut to 1280 x 1024, into out. An empty
// rectangle (x1 < x0 or y1 < y0) or a missing pixel source encodes nothing: out stays empty and
// the result is false.
bool EncodeGif(int x0, int y0, int x1, int y1, std::vector<std::uint8_t>& out);
// Encodes and writes the file, replacing one of that name; true when the whole file was
// written and closed. On failure no file of that name is left (nothing is written for an empty
// rectangle).
bool WriteGifFile(std::string_view name, int x0, int y0, int x1, int y1);
// Writes width x height palette indices (row by row, width bytes a row) with the given colour
// table as one GIF87a picture, the same file the writer above makes of the same pixels; it reads
// and changes none of this unit's state. Cut to 1280 x 1024 like the rectangle above; false and no
// file for an empty picture or a failed write.
bool WriteGifPicture(std::string_view name, int width, int height, const std::uint8_t* indices,
                     const std::array<std::uint8_t, 768>& colourTable);
// Fills GifColourTable from PaletteBytes, reads the pixels of DrawingCanvas as PointIndexAt
// does and writes the file; afterwards GifPixelSource is PointIndexAt.
bool SaveGif(std::string_view name, int x0, int y0, int x1, int y1);

// Start-up state: a black colour table and no pixel source.
void ResetGifUnit();

}  // namespace relcam
