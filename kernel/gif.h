// The GIF87a picture writer: width x height palette indices with a 256-entry colour table,
// LZW-compressed into a byte buffer (EncodeGifPicture) and written to a file (WriteGifPicture).
// Any size up to the format's 65535 x 65535. Holds no state between pictures.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace relcam {

constexpr int MaxGifSide = 65535;  // the largest width and height the format holds

// What was written: the file's length and a hash of its bytes (FNV-1a, 64 bits), so that a
// reader can tell the file is still the one written without decoding it.
struct GifFileFacts {
    std::size_t size = 0;
    std::uint64_t hash = 0;
};
std::uint64_t BytesHash(const std::uint8_t* bytes, std::size_t count);

// The picture of width x height indices (row y at indices + y * stride) as one GIF87a file in
// out. False, with out empty, for an empty picture, one larger than the format holds, or no
// indices.
bool EncodeGifPicture(int width, int height, const std::uint8_t* indices, std::ptrdiff_t stride,
                      const std::array<std::uint8_t, 768>& colourTable,
                      std::vector<std::uint8_t>& out);
// Encodes the picture (rows of width bytes) and writes the file, replacing one of that name;
// true when the whole file was written and closed, and then facts (if given) describe it. On
// failure no file of that name is left (nothing is written for a picture that can't be encoded).
bool WriteGifPicture(std::string_view name, int width, int height, const std::uint8_t* indices,
                     const std::array<std::uint8_t, 768>& colourTable,
                     GifFileFacts* facts = nullptr);

// Where the image of a file that EncodeGifPicture made begins: after the signature, the logical
// screen and the colour table. The image runs to the trailer, the file's last byte.
constexpr std::size_t GifPictureImageStart = 6 + 7 + 768;

}  // namespace relcam
