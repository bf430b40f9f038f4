// The picture files the window and relcam-batch read and write beside the kernel's GIF: BMP and
// PNG through Qt's image writers, with the checks a loaded file must pass.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <string_view>

#include "kernel/picture_kind.h"

namespace relcam {

// The file dialogs' filters, in the window's language.
QString BmpFilter();
QString PngFilter();
bool NamesPng(const QString& path);
// A PNG file announces itself in its first eight bytes, whatever its name.
bool StartsLikePng(const QString& path);
// Whether an uncompressed bitmap holds every row its header announces.
bool BmpRowsComplete(const QString& path);

// width x height palette indices with their colour table as an 8-bit PNG or BMP file with that
// palette (the kernel's ImageFileWriter); false for a GIF or when the file was not written.
bool WriteIndexedPicture(std::string_view name, PictureKind kind, int width, int height,
                         const std::uint8_t* indices,
                         const std::array<std::uint8_t, 768>& colourTable);

}  // namespace relcam
