// Which kind of picture file a name asks for, and the one writer of each kind: GIF87a here in the
// kernel, PNG and BMP through the writer a program with an image toolkit installs (the window's
// and relcam-batch's). A name that names no kind of picture gets ".gif".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/gif.h"

namespace relcam {

enum class PictureKind { Gif, Png, Bmp };

// The kind a name's extension names (".gif", ".png", ".bmp" in any case); Gif for any other name.
PictureKind PictureKindOf(std::string_view name);
// The name as it is when its extension names a kind of picture, else the name with ".gif".
std::string WithPictureExtension(std::string_view name);

// Writes width x height palette indices with their colour table as a PNG or BMP file; true when
// the whole file was written. Called from whichever thread writes the picture.
using ImageFileWriter = bool (*)(std::string_view name, PictureKind kind, int width, int height,
                                 const std::uint8_t* indices,
                                 const std::array<std::uint8_t, 768>& colourTable);
// Installed once at a program's start, before any picture is written (null: none).
void SetImageFileWriter(ImageFileWriter writer);

// The picture written in the kind its name asks for; facts (if given) describe a GIF file. A PNG
// or BMP name without an installed writer fails.
bool WritePictureFile(std::string_view name, int width, int height, const std::uint8_t* indices,
                      const std::array<std::uint8_t, 768>& colourTable,
                      GifFileFacts* facts = nullptr);

}  // namespace relcam
