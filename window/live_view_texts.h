// The live view's texts in German and English: one row per text, picked by the kernel's
// Language (2 English, else German, like the menus).
#pragma once

#include <QString>

#include "experiment/texts.h"

namespace relcam {

enum class LiveText {
    Caption,
    Motion,
    Speed,
    Direction,
    Vz,
    CameraMoves,
    WordsMove,
    Relativistic,
    Colour,
    Doppler,
    Turn,
    Scene,
    Position,
    FocalLength,
    Picture,
    Compare,
    FullSize,
    Snapshot,
    Record,
    StopRecord,
    FilmFilter,
    Reset,
    Classical,
    RelativisticPicture,
    Gamma,
    FramesPerSecond,
    FrameTime,
    WriteFailed,
    SnapshotFilter,
    ClassicalLimit,
    Asked,
    Exact,
    ExactHint,
    FirstWord,
    SecondWord,
    WordHint,
    Look,
    Heading,
    Pitch,
    LookHint,
    FieldOfView,
    FieldOfViewHint,
    AllAround,
    AllAroundHint,
    SnapshotHint,
};

// The text in the language chosen.
QString LiveTr(LiveText key);
// A hint of the start dialogue in the same language, without the blanks it has in the status
// bar.
QString DialogueHint(TextKey key);

}  // namespace relcam
