// What the GIF writers share: the named block bytes, the logical screen with its 256-entry global
// colour table, one image (descriptor and LZW-compressed data in sub-blocks), and the output file
// that is removed again when any write fails. The picture writer (gif.h) makes GIF87a files of
// these pieces, the film writer (gif_film.h) GIF89a animations.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace relcam::gif {

constexpr std::uint8_t ScreenPackedFields = 0xF7;  // global table, 8-bit colour, 256 entries
constexpr std::uint8_t BackgroundIndex = 0;
constexpr std::uint8_t PixelAspectRatio = 0;
constexpr std::uint8_t ExtensionIntroducer = '!';
constexpr std::uint8_t ImageSeparator = ',';
constexpr std::uint8_t BlockTerminator = 0;
constexpr std::uint8_t Trailer = ';';

using ColourTable = std::array<std::uint8_t, 768>;

void PutWord(std::vector<std::uint8_t>& out, int value);

// Signature ("GIF87a" or "GIF89a"), logical screen of width x height and the colour table.
void AppendScreen(std::vector<std::uint8_t>& out, std::string_view signature, int width, int height,
                  const ColourTable& colours);

// One full image at (0, 0): descriptor without a local table, not interlaced, minimum code size
// 8, the compressed rows in sub-blocks and the block terminator. row(y) gives row y's width
// palette indices; the rows are compressed as one stream, in order.
void AppendImage(std::vector<std::uint8_t>& out, int width, int height,
                 const std::function<const std::uint8_t*(int y)>& row);

// A file being written: created (replacing one of that name) by Open, appended to by Write and
// kept only when Close finds every write and the close itself succeeded. A failed file is
// removed; a device or pipe of that name (/dev/full, say) is never removed.
class OutputFile {
  public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() { Discard(); }

    bool Open(std::string_view name);
    bool Write(const std::vector<std::uint8_t>& bytes);
    // True when the whole file was written and closed; otherwise the file is gone.
    bool Close();
    // Closes and removes an unfinished file.
    void Discard();

  private:
    std::FILE* file_ = nullptr;
    std::string path_;
    bool regular_ = false;
    bool failed_ = false;
};

}  // namespace relcam::gif
