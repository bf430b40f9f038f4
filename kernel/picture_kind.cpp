/*
 * Picks a picture kind from the ending of a name, ignoring case, and sends the write on by kind.
 * GIF names go to WriteGifPicture. PNG and BMP names go to the writer stored by
 * SetImageFileWriter, which is kept atomic so any writing thread sees the installed pointer.
 */
#include "kernel/picture_kind.h"

#include <atomic>
#include <cctype>

namespace relcam {

namespace {

std::atomic<ImageFileWriter> imageWriter{nullptr};

// Only the name's bytes are lowered, so the ending must already be lower case. An ending longer
// than the name never matches.
bool EndsWithNoCase(std::string_view name, std::string_view ending) {
    if (name.size() < ending.size()) {
        return false;
    }
    const std::string_view tail = name.substr(name.size() - ending.size());
    for (std::size_t i = 0; i < ending.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(tail[i])) != ending[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

PictureKind PictureKindOf(std::string_view name) {
    if (EndsWithNoCase(name, ".png")) {
        return PictureKind::Png;
    }
    if (EndsWithNoCase(name, ".bmp")) {
        return PictureKind::Bmp;
    }
    return PictureKind::Gif;
}

std::string WithPictureExtension(std::string_view name) {
    std::string named(name);
    // A name with a picture ending is kept as it is: "a.GIF" stays unchanged, while "a.txt" counts
    // as Gif and becomes "a.txt.gif".
    if (PictureKindOf(name) == PictureKind::Gif && !EndsWithNoCase(name, ".gif")) {
        named += ".gif";
    }
    return named;
}

void SetImageFileWriter(ImageFileWriter writer) {
    imageWriter.store(writer);
}

bool WritePictureFile(std::string_view name, int width, int height, const std::uint8_t* indices,
                      const std::array<std::uint8_t, 768>& colourTable, GifFileFacts* facts) {
    const PictureKind kind = PictureKindOf(name);
    if (kind == PictureKind::Gif) {
        return WriteGifPicture(name, width, height, indices, colourTable, facts);
    }
    const ImageFileWriter writer = imageWriter.load();
    // With no writer installed, a PNG or BMP name returns false and nothing is written.
    return writer != nullptr && writer(name, kind, width, height, indices, colourTable);
}

}  // namespace relcam
