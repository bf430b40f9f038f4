#include "experiment/sequence_film.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "experiment/status_files.h"
#include "kernel/gif_film.h"
#include "kernel/gif_read.h"

namespace relcam {

SequenceRecord LastSequence;

void ForgetSequence() {
    LastSequence = SequenceRecord{};
}

void NoteSequencePicture(bool relativistic, bool cameraMoves, std::int32_t number, std::string name,
                         bool saved) {
    LastSequence.relativistic = relativistic;
    LastSequence.cameraMoves = cameraMoves;
    LastSequence.pictures.push_back({number, std::move(name), saved});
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
    // it is written: two pictures in memory, however long the film.
    GifFilmWriter film;
    GifPicture shown, next;
    bool opened = false, pending = false;
    for (const SequencePicture& picture : sequence.pictures) {
        if (!picture.saved || !ReadGifPicture(picture.name, next) ||
            (opened && (next.width != shown.width || next.height != shown.height))) {
            result.leftOut.push_back(picture.name);
            continue;
        }
        if (!opened) {
            if (!film.Open(name, next.width, next.height, next.colours)) {
                result.outcome = FilmResult::Outcome::WriteFailed;
                return result;
            }
            opened = true;
        }
        if (pending && !film.AddFrame(shown.indices.data(), shown.width, delayCs)) {
            result.outcome = FilmResult::Outcome::WriteFailed;
            return result;
        }
        std::swap(shown, next);
        pending = true;
    }
    if (!pending) {
        return result;  // NoPictures
    }
    if (!film.AddFrame(shown.indices.data(), shown.width, std::min(2 * delayCs, MaxFilmDelayCs)) ||
        !film.Finish()) {
        result.outcome = FilmResult::Outcome::WriteFailed;
        return result;
    }
    result.frames = film.FrameCount();
    result.outcome = FilmResult::Outcome::Written;
    return result;
}

}  // namespace relcam
