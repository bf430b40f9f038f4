// The live view's model: the values shown, the start values, the view's own switches (Compare,
// full size), what each field says about its last input (a refusal or a limit, with its hint),
// the word fields' texts and a drag of the look. Every edit the user can make is a function
// here; the desktop widget and the web page hand the user's actions to these functions and then
// show the model. Plain C++: no Qt, no globals.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "experiment/own_words.h"
#include "experiment/run_answers.h"
#include "live/controls.h"
#include "live/texts.h"
#include "live/values.h"

namespace relcam {

// Why a field holds other than what was typed into it, beyond the limits its values carry
// (SpeedLimit, VzLimit).
enum class FieldNote {
    None,
    NotANumber,        // the text is no number: the value stays
    FocalLengthZero,   // a focal length of 0: the value stays
    FieldOfViewLimit,  // held within (0, 150] degrees
    Word,              // a word refused (WordField::refusal says why): the picture's word stays
    Range,             // held within the field's limits (a typed 1e308 is no direction)
};

// What Compare shows: the classical picture beside the relativistic one, or the measured picture
// beside the photograph.
enum class CompareWith { Classical, Measured };

// The size of a picture in pixels.
struct PictureSize {
    int width = 0, height = 0;
};
constexpr bool operator==(PictureSize a, PictureSize b) {
    return a.width == b.width && a.height == b.height;
}

// A pixel of a frame: picture `panel` (0, or 1 the right picture of a Compare), column and row
// counted from 0 at its top left corner.
struct PixelPlace {
    int panel = 0, column = 0, row = 0;
};
constexpr bool operator==(PixelPlace a, PixelPlace b) {
    return a.panel == b.panel && a.column == b.column && a.row == b.row;
}

// A word field: the text in it and the word it stands for.
struct WordField {
    std::string text;
    OwnWord shown;  // the word of the text (the own word, else the run's in capitals)
    WordRefusal refusal = WordRefusal::None;
};

struct LiveModel {
    LiveValues start, values;
    bool compare = false, fullSize = false;
    // The spacetime diagram beside the picture (hidden at first), in the words' frame or the
    // camera's.
    bool diagram = false, diagramWordsFrame = false;
    CompareWith compareWith = CompareWith::Classical;
    LiveLanguage language = 1;
    // The pixel asked what it sees (live/probe.h), in pixels of the frame's pictures, whose size
    // the front ends tell the model as they ask for frames (SetPictureSize).
    std::optional<PixelPlace> probe;
    PictureSize pictureSize{544, 352};  // the large picture's (live/picture.h) until told
    std::array<FieldNote, LiveControlCount> notes{};
    std::array<WordField, 2> words;  // first and second word
    // A drag of the look: the look it asks for off the grid, so that many small moves add up
    // as one large one.
    bool dragging = false;
    double dragHeading = 0, dragPitch = 0;
};

// A model at the start values of the answers (the first picture of the last run).
LiveModel MakeLiveModel(const RunAnswers& answers, LiveLanguage language);

// --- Edits: each changes the model as the user's action asks, within the physics' limits ----
// Start values (R): the view's switches stay.
void ResetToStart(LiveModel& model);
void PressKey(LiveModel& model, LiveKey key, bool shift);
void SetSliderPosition(LiveModel& model, int position);
// A number from a box that keeps its own range (the desktop's spin boxes).
void SetNumber(LiveModel& model, LiveControl control, double value);
// A number typed as text (read as the start dialogue reads it; "," as "."): refused with a hint
// when it is no number, else held within the box's range and set.
void TypeNumber(LiveModel& model, LiveControl control, std::string_view text);
void SetSwitch(LiveModel& model, LiveControl control, bool on);
// A word typed (the picture follows at every keystroke); Esc drops the typing.
void TypeWord(LiveModel& model, int index, std::string_view text);
void DropWordTyping(LiveModel& model, int index);
// A drag in the picture: moved by (dx, dy) screen pixels on a picture shownWidth pixels wide.
// The scene follows the hand: to the right the heading falls, downwards the pitch grows.
void StartLookDrag(LiveModel& model);
void DragLook(LiveModel& model, double dx, double dy, double shownWidth);
void EndLookDrag(LiveModel& model);
// The view's values replaced (a link opened, a state restored); the fields follow.
void SetValues(LiveModel& model, const LiveValues& values);

// --- What the front ends show ---------------------------------------------------------------
// A number field's value (a switch's: 1 on, 0 off), with its decimals (trailing zeros dropped, "."
// as decimal sign).
double NumberOf(const LiveModel& model, LiveControl control);
std::string NumberText(const LiveModel& model, LiveControl control);
// Whether a switch or radio button is checked, and whether a control can be used now.
bool Checked(const LiveModel& model, LiveControl control);
bool Enabled(const LiveModel& model, LiveControl control);
// The hint beside a control (empty when there is none), in the model's language.
std::string HintOf(const LiveModel& model, LiveControl control);
int SliderPositionOf(const LiveModel& model);
// "γ = 1.0000", in the model's language.
std::string GammaText(const LiveModel& model);

}  // namespace relcam
