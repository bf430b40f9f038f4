// The live view's texts in German and English: one row per text, picked by the kernel's
// Language (2 English, else German, like the menus).
#pragma once

#include <QString>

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
};

// The text in the language chosen.
QString LiveTr(LiveText key);

}  // namespace relcam
