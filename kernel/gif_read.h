// Reads back a GIF picture: the first image of a GIF87a or GIF89a file as palette indices with
// its colour table. The film of a sequence is made from the sequence's saved pictures this way.
// Any well-formed non-interlaced GIF reads; a damaged or truncated file gives false.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace relcam {

struct GifPicture {
    int width = 0, height = 0;
    std::array<std::uint8_t, 768> colours{};  // the image's table, padded with black to 256
    std::vector<std::uint8_t> indices;        // width * height, row by row
};

// Decodes the first image of a GIF held in memory; false for anything it can't read whole.
bool DecodeGifPicture(const std::vector<std::uint8_t>& file, GifPicture& picture);
// Reads and decodes a file; false when it is missing, unreadable or not a whole GIF picture.
bool ReadGifPicture(std::string_view name, GifPicture& picture);

}  // namespace relcam
