// The live view's controls as data: each control's name, kind, group, texts, number format,
// limits and step, and the keys of the picture. The desktop builds its widgets from this table,
// and the web page from the description the engine makes of it (DescribeControls), so that no
// limit, step or text of a control is written twice.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "live/texts.h"
#include "live/values.h"

namespace relcam {

enum class LiveControl {
    SpeedSlider,
    Speed,
    Direction,
    Vz,
    CameraMoves,  // the two radio buttons of the moving body
    WordsMove,
    Relativistic,
    Exact,
    FirstWord,
    SecondWord,
    WordX,
    WordY,
    WordZ,
    FocalLength,
    Turn,
    Heading,
    Pitch,
    FieldOfView,
    AllAround,
    Colour,
    Doppler,
    Compare,
    FullSize,
    Snapshot,
    Record,
    Link,
    Reset,
    Diagram,  // the spacetime diagram beside the picture, its frame and its SVG file
    DiagramWordsFrame,
    DiagramSvg,
    Measured,
    CompareMeasured,
    InvisibleLight,
    Count
};
constexpr std::size_t LiveControlCount = static_cast<std::size_t>(LiveControl::Count);

enum class ControlKind { Slider, Number, Radio, Switch, Word, Button };
enum class ControlGroup { Motion, Scene, Look, Picture };

struct ControlRow {
    LiveControl control;
    std::string_view name;  // the page's element id and the desktop's object name stem
    ControlKind kind;
    ControlGroup group;
    LiveText label;
    LiveText tip = LiveText::None;  // tooltip or note
    // Numbers: decimals shown, the range a field takes and its step (arrow keys of a box).
    int decimals = 0;
    double low = 0, high = 0, step = 0;
};

// The narrowest field of view the field of view box takes (a focal length of about 21 m); longer
// focal lengths are the focal length box's.
constexpr double MinFieldOfView = 0.1;
// A typed position is held within a million metres of the camera.
constexpr double MaxPosition = 1e6;

// Row i holds the control with value i, in the order the controls are shown.
constexpr std::array<ControlRow, LiveControlCount> LiveControls{{
    {LiveControl::SpeedSlider, "speed-slider", ControlKind::Slider, ControlGroup::Motion,
     LiveText::SpeedSlider, LiveText::None, 0, 0, SliderSteps, 1},
    {LiveControl::Speed, "speed", ControlKind::Number, ControlGroup::Motion, LiveText::Speed,
     LiveText::None, static_cast<int>(SpeedDecimals), 0, MaxTypedSpeed, 0.01},
    {LiveControl::Direction, "direction", ControlKind::Number, ControlGroup::Motion,
     LiveText::Direction, LiveText::None, static_cast<int>(DirectionDecimals), -1e6, 1e6, 5},
    {LiveControl::Vz, "vz", ControlKind::Number, ControlGroup::Motion, LiveText::Vz,
     LiveText::None, static_cast<int>(VzDecimals), -MaxTypedSpeed, MaxTypedSpeed, 0.01},
    {LiveControl::CameraMoves, "camera-moves", ControlKind::Radio, ControlGroup::Motion,
     LiveText::CameraMoves},
    {LiveControl::WordsMove, "words-move", ControlKind::Radio, ControlGroup::Motion,
     LiveText::WordsMove},
    {LiveControl::Relativistic, "relativistic", ControlKind::Switch, ControlGroup::Motion,
     LiveText::Relativistic},
    {LiveControl::Exact, "exact", ControlKind::Switch, ControlGroup::Motion, LiveText::Exact,
     LiveText::ExactHint},
    {LiveControl::FirstWord, "first-word", ControlKind::Word, ControlGroup::Scene,
     LiveText::FirstWord, LiveText::WordHint},
    {LiveControl::SecondWord, "second-word", ControlKind::Word, ControlGroup::Scene,
     LiveText::SecondWord, LiveText::WordHint},
    {LiveControl::WordX, "word-x", ControlKind::Number, ControlGroup::Scene, LiveText::Position,
     LiveText::None, 2, -MaxPosition, MaxPosition, 10},
    {LiveControl::WordY, "word-y", ControlKind::Number, ControlGroup::Scene, LiveText::Position,
     LiveText::None, 2, -MaxPosition, MaxPosition, 10},
    {LiveControl::WordZ, "word-z", ControlKind::Number, ControlGroup::Scene, LiveText::Position,
     LiveText::None, 2, -MaxPosition, MaxPosition, 10},
    {LiveControl::FocalLength, "focal-length", ControlKind::Number, ControlGroup::Scene,
     LiveText::FocalLength, LiveText::None, FocalDecimals, -MaxFocalLength, MaxFocalLength,
     0.005},
    {LiveControl::Turn, "turn", ControlKind::Switch, ControlGroup::Scene, LiveText::Turn},
    {LiveControl::Heading, "heading", ControlKind::Number, ControlGroup::Look, LiveText::Heading,
     LiveText::LookHint, LookDecimals, -1e6, 1e6, 1},
    {LiveControl::Pitch, "pitch", ControlKind::Number, ControlGroup::Look, LiveText::Pitch,
     LiveText::LookHint, LookDecimals, -MaxPitch, MaxPitch, 1},
    {LiveControl::FieldOfView, "field-of-view", ControlKind::Number, ControlGroup::Look,
     LiveText::FieldOfView, LiveText::FieldOfViewHint, 1, MinFieldOfView, MaxFieldOfView, 1},
    {LiveControl::AllAround, "all-around", ControlKind::Switch, ControlGroup::Look,
     LiveText::AllAround, LiveText::AllAroundHint},
    {LiveControl::Colour, "colour", ControlKind::Switch, ControlGroup::Picture, LiveText::Colour},
    {LiveControl::Doppler, "doppler", ControlKind::Switch, ControlGroup::Picture,
     LiveText::Doppler},
    {LiveControl::Compare, "compare", ControlKind::Switch, ControlGroup::Picture,
     LiveText::Compare},
    {LiveControl::FullSize, "full-size", ControlKind::Switch, ControlGroup::Picture,
     LiveText::FullSize, LiveText::FullSizeHint},
    {LiveControl::Snapshot, "snapshot", ControlKind::Button, ControlGroup::Picture,
     LiveText::Snapshot, LiveText::SnapshotHint},
    {LiveControl::Record, "record", ControlKind::Button, ControlGroup::Picture, LiveText::Record},
    {LiveControl::Link, "link", ControlKind::Button, ControlGroup::Picture, LiveText::Link,
     LiveText::LinkHint},
    {LiveControl::Reset, "reset", ControlKind::Button, ControlGroup::Picture, LiveText::Reset},
    {LiveControl::Diagram, "diagram", ControlKind::Switch, ControlGroup::Picture, LiveText::Diagram,
     LiveText::DiagramHint},
    {LiveControl::DiagramWordsFrame, "diagram-words-frame", ControlKind::Switch,
     ControlGroup::Picture, LiveText::DiagramWordsFrame},
    {LiveControl::DiagramSvg, "diagram-svg", ControlKind::Button, ControlGroup::Picture,
     LiveText::DiagramSvg},
    {LiveControl::Measured, "measured", ControlKind::Switch, ControlGroup::Picture,
     LiveText::Measured, LiveText::MeasuredHint},
    {LiveControl::CompareMeasured, "compare-measured", ControlKind::Switch, ControlGroup::Picture,
     LiveText::CompareMeasured, LiveText::CompareMeasuredHint},
    {LiveControl::InvisibleLight, "invisible-light", ControlKind::Switch, ControlGroup::Picture,
     LiveText::InvisibleLight, LiveText::InvisibleLightHint},
}};

constexpr const ControlRow& RowOf(LiveControl control) {
    return LiveControls[static_cast<std::size_t>(control)];
}
// The control of a name (Count for none).
LiveControl ControlNamed(std::string_view name);
// The groups' titles.
LiveText GroupTitle(ControlGroup group);

// The keys of the picture (the web page's key names) and what they do.
enum class LiveKey {
    Left,
    Right,
    Up,
    Down,
    Reset,
    Probe,
    ProbeLeft,
    ProbeRight,
    ProbeUp,
    ProbeDown
};
struct KeyRow {
    LiveKey key;
    std::string_view name;  // KeyboardEvent.key
};
// The probe's keys (live/probe.h): P, and I, J, K, L for up, left, down and right, as the
// letters lie on the keyboard.
constexpr std::array<KeyRow, 16> LiveKeys{{{LiveKey::Left, "ArrowLeft"},
                                           {LiveKey::Right, "ArrowRight"},
                                           {LiveKey::Up, "ArrowUp"},
                                           {LiveKey::Down, "ArrowDown"},
                                           {LiveKey::Reset, "r"},
                                           {LiveKey::Reset, "R"},
                                           {LiveKey::Probe, "p"},
                                           {LiveKey::Probe, "P"},
                                           {LiveKey::ProbeLeft, "j"},
                                           {LiveKey::ProbeLeft, "J"},
                                           {LiveKey::ProbeRight, "l"},
                                           {LiveKey::ProbeRight, "L"},
                                           {LiveKey::ProbeUp, "i"},
                                           {LiveKey::ProbeUp, "I"},
                                           {LiveKey::ProbeDown, "k"},
                                           {LiveKey::ProbeDown, "K"}}};

// The controls, groups, keys, picture sizes and every live text in both languages, as one JSON
// object for the web page.
std::string DescribeControls();
// A text as a JSON string (quotes, backslashes and control characters escaped).
std::string JsonQuoted(std::string_view text);
// A number as JSON, every digit that tells the double kept.
std::string JsonNumber(double value);

}  // namespace relcam
