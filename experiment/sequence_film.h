// The film of a sequence: which pictures the last sequence finished and whether each was saved,
// the name its film is offered under (WoRK0000-0035.gif), and the film itself, made from the
// saved picture files one at a time (memory stays flat), the run's files untouched. The film's
// frames are the pictures' own compressed images, taken from the files as written: nothing is
// decoded or encoded again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/gif.h"

namespace relcam {

struct SequencePicture {
    std::int32_t number = 0;
    std::string name;
    bool saved = false;
    GifFileFacts file;  // of the saved file, as written
};

struct SequenceRecord {
    bool relativistic = false, cameraMoves = false;  // the prefix of the names
    std::vector<SequencePicture> pictures;           // in the order they were finished
};

// The last sequence: emptied when a run is prepared, added to by every finished picture of a
// sequence (a single picture adds nothing).
extern SequenceRecord LastSequence;
void ForgetSequence();
void NoteSequencePicture(bool relativistic, bool cameraMoves, std::int32_t number, std::string name,
                         bool saved, const GifFileFacts& file = {});

int SavedPictureCount(const SequenceRecord& sequence);
// Whether the last sequence can be made into a film: at least two saved pictures.
bool SequenceFilmReady();
// The prefix, the first and the last number: WoRK0000-0035.gif. Empty for no pictures.
std::string SequenceFilmName(const SequenceRecord& sequence);

struct FilmResult {
    enum class Outcome {
        Written,
        NoPictures,    // no saved picture of the sequence could be read: nothing written
        IsRunPicture,  // the name is one of the sequence's own pictures: nothing written
        WriteFailed,   // the film could not be written; no file is left
    };
    Outcome outcome = Outcome::NoPictures;
    int frames = 0;
    std::vector<std::string> leftOut;  // pictures not saved, or no longer as saved
};

// Writes the saved pictures of the sequence, in order, as a film that loops; each is shown for
// delayCs hundredths of a second and the last twice as long, so the loop's end is easy to see.
FilmResult WriteSequenceFilm(const SequenceRecord& sequence, std::string_view name, int delayCs);

}  // namespace relcam
