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

// Encodes the rectangle (x0, y0)..(x1, y1), inclusive, cut to 1280 x 1024, into out.
void EncodeGif(int x0, int y0, int x1, int y1, std::vector<std::uint8_t>& out);
// Encodes and writes the file; true when the whole file was written.
bool WriteGifFile(std::string_view name, int x0, int y0, int x1, int y1);
bool SaveGif(std::string_view name, int x0, int y0, int x1, int y1);

}  // namespace relcam
