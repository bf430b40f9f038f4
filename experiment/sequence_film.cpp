#include "experiment/sequence_film.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "experiment/status_files.h"
#include "kernel/gif_encoding.h"
#include "kernel/gif_film.h"

namespace relcam {

SequenceRecord LastSequence;

void ForgetSequence() {
    LastSequence = SequenceRecord{};
}

void NoteSequencePicture(bool relativistic, bool cameraMoves, std::int32_t number, std::string name,
                         bool saved, const GifFileFacts& file) {
    LastSequence.relativistic = relativistic;
    LastSequence.cameraMoves = cameraMoves;
    LastSequence.pictures.push_back({number, std::move(name), saved, file});
}

int SavedPictureCount(const SequenceRecord& sequence) {
    return static_cast<int>(std::count_if(sequence.pictures.begin(), sequence.pictures.end(),
                                          [](const SequencePicture& p) { return p.saved; }));
}

bool SequenceFilmReady() {
    return SavedPictureCount(LastSequence) >= 2;
}

std::string SequenceFilmName(const SequenceRecord& sequence) {
    if (sequence.pictures.empty()) {
        return {};
    }
    const auto name = [&](std::int32_t number) {
        std::string text = SequenceFileName(sequence.relativistic, sequence.cameraMoves, number);
        return text.substr(0, text.size() - 4);  // without ".gif"
    };
    const std::string last = name(sequence.pictures.back().number);
    return name(sequence.pictures.front().number) + "-" + last.substr(4) + ".gif";
}

namespace {

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error)) {
        return true;
    }
    const auto canonicalA = std::filesystem::weakly_canonical(a, error);
    const auto canonicalB = std::filesystem::weakly_canonical(b, error);
    return !error && canonicalA == canonicalB;
}

// The picture's file when it still holds exactly the bytes written.
bool ReadAsSaved(const SequencePicture& picture, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::ifstream in(picture.name, std::ios::binary);
    if (!in || picture.file.size <= GifPictureImageStart + 1) {
        return false;
    }
    bytes.resize(picture.file.size + 1);  // one byte more shows a longer file
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<std::size_t>(in.gcount()) != picture.file.size) {
        return false;
    }
    bytes.pop_back();
    return BytesHash(bytes.data(), bytes.size()) == picture.file.hash;
}

// Width, height and colour table of a picture file as EncodeGifPicture lays them out.
int WordAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8;
}
gif::ColourTable ColoursOf(const std::vector<std::uint8_t>& bytes) {
    gif::ColourTable colours{};
    std::copy_n(bytes.begin() + 13, colours.size(), colours.begin());
    return colours;
}

}  // namespace

FilmResult WriteSequenceFilm(const SequenceRecord& sequence, std::string_view name, int delayCs) {
    FilmResult result;
    for (const SequencePicture& picture : sequence.pictures) {
        if (picture.saved && SameFile(std::filesystem::path(name), picture.name)) {
            // Writing would destroy the picture before it is read.
            result.outcome = FilmResult::Outcome::IsRunPicture;
            return result;
        }
    }
    delayCs = std::clamp(delayCs, 0, MaxFilmDelayCs);

    // Each frame is written once the next one has been read, so that the last one is known when
    // it is written: two pictures in memory, however long the film. A picture joins the film
    // when its file is still as written and has the first one's size and colours.
    GifFilmWriter film;
    std::vector<std::uint8_t> shown, next, header;
    bool opened = false, pending = false;
    const auto image = [](const std::vector<std::uint8_t>& bytes) {
        return std::pair{bytes.data() + GifPictureImageStart,
                         bytes.size() - GifPictureImageStart - 1};  // without the trailer
    };
    for (const SequencePicture& picture : sequence.pictures) {
        if (!picture.saved || !ReadAsSaved(picture, next) ||
            (opened && !std::equal(header.begin(), header.end(), next.begin()))) {
            result.leftOut.push_back(picture.name);
            continue;
        }
        if (!opened) {
            if (!film.Open(name, WordAt(next, 6), WordAt(next, 8), ColoursOf(next))) {
                result.outcome = FilmResult::Outcome::WriteFailed;
                return result;
            }
            header.assign(next.begin(), next.begin() + GifPictureImageStart);
            opened = true;
        }
        if (pending) {
            const auto [bytes, size] = image(shown);
            if (!film.AddEncodedFrame(bytes, size, delayCs)) {
                result.outcome = FilmResult::Outcome::WriteFailed;
                return result;
            }
        }
        std::swap(shown, next);
        pending = true;
    }
    if (!pending) {
        return result;  // NoPictures
    }
    const auto [bytes, size] = image(shown);
    if (!film.AddEncodedFrame(bytes, size, std::min(2 * delayCs, MaxFilmDelayCs)) ||
        !film.Finish()) {
        result.outcome = FilmResult::Outcome::WriteFailed;
        return result;
    }
    result.frames = film.FrameCount();
    result.outcome = FilmResult::Outcome::Written;
    return result;
}

}  // namespace relcam
