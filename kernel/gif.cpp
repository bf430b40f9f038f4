/*
 * Builds GIF87a picture files from palette indices. EncodeGifPicture checks the size and pointer,
 * then fills the buffer with the logical screen and colour table, one LZW image and the trailer.
 * WriteGifPicture encodes rows packed at a stride of width, writes the buffer to an OutputFile in
 * one call, and fills in facts only after the close succeeds.
 */
#include "kernel/gif.h"

#include "kernel/gif_encoding.h"

namespace relcam {

namespace {

constexpr std::string_view Signature = "GIF87a";

}  // namespace

std::uint64_t BytesHash(const std::uint8_t* bytes, std::size_t count) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a offset basis
    for (std::size_t i = 0; i < count; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;  // FNV prime
    }
    return hash;
}

bool EncodeGifPicture(int width, int height, const std::uint8_t* indices, std::ptrdiff_t stride,
                      const std::array<std::uint8_t, 768>& colourTable,
                      std::vector<std::uint8_t>& out) {
    out.clear();
    if (width < 1 || height < 1 || width > MaxGifSide || height > MaxGifSide ||
        indices == nullptr || stride < width) {
        return false;
    }
    // 800 bytes cover the 793 of header, colour table, image descriptor and trailer; half a byte
    // per pixel is only a first guess that the vector may grow past.
    out.reserve(800 + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) / 2);
    gif::AppendScreen(out, Signature, width, height, colourTable);
    // y is widened to std::ptrdiff_t by stride, so y * stride cannot overflow int on large
    // pictures.
    gif::AppendImage(out, width, height, [&](int y) { return indices + y * stride; });
    out.push_back(gif::Trailer);
    return true;
}

bool WriteGifPicture(std::string_view name, int width, int height, const std::uint8_t* indices,
                     const std::array<std::uint8_t, 768>& colourTable, GifFileFacts* facts) {
    std::vector<std::uint8_t> bytes;
    if (!EncodeGifPicture(width, height, indices, width, colourTable, bytes)) {
        return false;
    }
    gif::OutputFile file;
    if (!file.Open(name)) {
        return false;
    }
    file.Write(bytes);
    if (!file.Close()) {  // removes the file when the write failed
        return false;
    }
    if (facts != nullptr) {
        *facts = {bytes.size(), BytesHash(bytes.data(), bytes.size())};
    }
    return true;
}

}  // namespace relcam
