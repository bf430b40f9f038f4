// The live view's texts in German and English: one row per text, with the name by which the web
// page knows it. Both front ends take every text of the live view from here; the start
// dialogue's hints come from its own table (experiment/texts.h).
#pragma once

#include <string>
#include <string_view>

#include "experiment/texts.h"

namespace relcam {

// 1 German, 2 English (the kernel's Language; anything but 2 reads as German).
using LiveLanguage = int;

enum class LiveText {
    None,
    Caption,
    Motion,
    Speed,
    SpeedSlider,
    Direction,
    Vz,
    MovingBody,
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
    FullSizeHint,
    Snapshot,
    SnapshotPng,
    SnapshotGif,
    Record,
    StopRecord,
    Recording,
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
    NotANumber,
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
    FieldOfViewLimit,
    AllAround,
    AllAroundHint,
    SnapshotHint,
    Keys,
    Link,
    LinkHint,
    LinkIgnored,
    RangeLimit,
    Diagram,
    DiagramHint,
    DiagramWordsFrame,
    DiagramSvg,
    DiagramSvgFilter,
    Measured,
    MeasuredHint,
    CompareMeasured,
    CompareMeasuredHint,
    MeasuredPicture,
    Photographed,
    MeasuredLabel,
    InvisibleLight,
    InvisibleLightHint,
    Probe,
    ProbeHint,
    ProbeOff,
    Spectrum,
    SpectrumWord,
    Ultraviolet,
    Infrared,
    SpectrumEmitted,
    SpectrumReceived,
    SpectrumNotSeen,
    Count
};

// The text in the language.
std::string_view LiveTr(LiveText key, LiveLanguage language);
// The text with "%1" replaced by the argument.
std::string LiveTr(LiveText key, LiveLanguage language, std::string_view argument);
// The name by which the web page knows a text ("speed", "firstWord", ...).
std::string_view LiveTextName(LiveText key);
// A hint of the start dialogue in the language, without the blanks it has in the status bar.
std::string DialogueHint(TextKey key, LiveLanguage language);

}  // namespace relcam
