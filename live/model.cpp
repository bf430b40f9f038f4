/*
 * Holds the live view's edits and read-outs over one LiveModel. Each edit writes `m.values`
 * through the values' own setters (SetSpeed, SetDirection, SetLook and the like) and records in
 * `m.notes` why a field holds other than what was asked for. Edits that can change a word end with
 * SyncWords, so that each word field shows the word the picture uses. TypeNumber reads text, holds
 * it to the control row's range, hands it to SetNumber and then marks a held value. The read-outs
 * (NumberOf, NumberText, Checked, Enabled, HintOf) only read the model; HintOf turns a field's
 * note, or the values' own limit for speed and vz, into text in the model's language.
 */
#include "live/model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kernel/console.h"
#include "live/probe.h"

namespace relcam {

namespace {

// Index into `m.notes`, which has one entry per control in LiveControl order.
std::size_t Slot(LiveControl control) {
    return static_cast<std::size_t>(control);
}

LiveControl WordControl(int index) {
    return index == 0 ? LiveControl::FirstWord : LiveControl::SecondWord;
}

// The word a field stands for: the own word, else the run's in capitals.
OwnWord FieldWord(const LiveValues& values, bool first) {
    const OwnWord& own = first ? values.firstWord : values.secondWord;
    // An empty own word means the run's word, which depends on the relativistic switch, so the
    // same empty word gives another field after the switch flips.
    return own.Letters.empty() ? RunWord(values.relativistic, first) : own;
}

// A field whose word the values no longer have shows the values' word; a field being typed
// into keeps its text while its word stays.
void SyncWords(LiveModel& m) {
    for (int i = 0; i < 2; ++i) {
        WordField& word = m.words[static_cast<std::size_t>(i)];
        const OwnWord now = FieldWord(m.values, i == 0);
        // Equal words leave the field alone; this keeps a half-typed or refused text in the box,
        // because TypeWord has already set `shown` to the word in use.
        if (now == word.shown) {
            continue;
        }
        word.shown = now;
        word.refusal = WordRefusal::None;
        word.text = WordFieldText(m.values, i == 0);
        m.notes[Slot(WordControl(i))] = FieldNote::None;
    }
}

// Strips blanks and tabs at both ends; an all-blank text gives an empty string.
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The number a text stands for as the start dialogue reads it ("," as "."), if any.
bool ReadNumber(std::string_view text, double& value) {
    std::string s = Trimmed(text);
    // So "2,5" reads as 2.5.
    std::replace(s.begin(), s.end(), ',', '.');
    int position = 0;
    ParseReal(s, value, position);
    // Taken only when ParseReal leaves `position` at 0 and the value is finite, so an infinite or
    // NaN result counts as no number.
    return position == 0 && std::isfinite(value);
}

// Fixed decimals with trailing zeros dropped: Decimal(0.9, 3) prints "0.900", which becomes "0.9";
// Decimal(-0.0001, 2) prints "-0.00", which becomes "-0" and then "0".
std::string Decimal(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // Zeros are stripped only after a decimal point; otherwise "160" would lose its zero.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text == "-0" ? "0" : text;
}

// The field of view sets the focal length (its sign kept: a negative one turns the picture),
// on the focal length box's grid.
void SetFieldOfView(LiveModel& m, double degrees) {
    FieldNote& note = m.notes[Slot(LiveControl::FieldOfView)];
    // The negated test also catches NaN; the focal length stays and only the note is set.
    if (!(degrees > 0)) {
        note = FieldNote::FieldOfViewLimit;
        return;
    }
    // Above the maximum the angle is held with a note; a positive angle below MinFieldOfView is
    // raised to it without one.
    note = degrees > MaxFieldOfView ? FieldNote::FieldOfViewLimit : FieldNote::None;
    const double across = std::clamp(degrees, MinFieldOfView, MaxFieldOfView);
    const double grid = std::pow(10.0, FocalDecimals);
    // Rounded onto the focal length box's grid: with 2 decimals the grid is 100, and 35.678
    // becomes 35.68.
    const double focal = std::nearbyint(FocalLengthForView(across) * grid) / grid;
    m.values.focalLength = m.values.focalLength < 0 ? -focal : focal;
    // The focal length now holds a valid value, so any earlier note on its box is cleared.
    m.notes[Slot(LiveControl::FocalLength)] = FieldNote::None;
}

TextKey RefusalHint(WordRefusal refusal) {
    // Character and Length refusals have their own hints; every other refusal falls to the parts
    // hint.
    switch (refusal) {
        case WordRefusal::Character:
            return TextKey::WordCharacterHint;
        case WordRefusal::Length:
            return TextKey::WordLengthHint;
        default:
            return TextKey::WordPartsHint;
    }
}

}  // namespace

LiveModel MakeLiveModel(const RunAnswers& answers, LiveLanguage language) {
    LiveModel m;
    m.language = language;
    // Start and current values both come from the answers, so Reset returns to this first picture.
    m.start = m.values = StartValuesFrom(answers);
    SyncWords(m);
    return m;
}

void ResetToStart(LiveModel& m) {
    // Compare, full size and the diagram switches live outside `values` and are not touched here.
    m.notes.fill(FieldNote::None);
    m.words = {};
    // Any drag in progress ends, so DragLook does nothing until StartLookDrag is called again.
    m.dragging = false;
    m.values = m.start;
    // The emptied word fields are refilled from the start values' words.
    SyncWords(m);
}

void SetValues(LiveModel& m, const LiveValues& values) {
    m.values = values;
    SyncWords(m);
}

void PressKey(LiveModel& m, LiveKey key, bool shift) {
    // Left turns the motion toward the camera's left (the direction grows, counter-clockwise
    // seen from above, in the dialogue's axes where y < 0 is left), Right toward its right.
    const double turn = shift ? DirectionKeyStep / 10 : DirectionKeyStep;
    switch (key) {
        case LiveKey::Left:
        case LiveKey::Right:
            // SetDirection gets the raw sum; any wrapping or limiting of the angle is left to it.
            SetDirection(m.values, m.values.direction + (key == LiveKey::Left ? turn : -turn));
            m.notes[Slot(LiveControl::Direction)] = FieldNote::None;
            break;
        case LiveKey::Up:
        case LiveKey::Down:
            // SteppedSpeed gets the physics switch, so the size of the step and its limit follow
            // the physics in use.
            SetSpeed(m.values, SteppedSpeed(m.values.speed, key == LiveKey::Up, shift,
                                            m.values.relativistic));
            m.notes[Slot(LiveControl::Speed)] = FieldNote::None;
            break;
        case LiveKey::Reset:
            ResetToStart(m);
            break;
        default:
            // Every other key belongs to the probe.
            PressProbeKey(m, key, shift);
            break;
    }
}

void SetSliderPosition(LiveModel& m, int position) {
    // The same slider position gives a different speed under classical and relativistic physics.
    SetSpeed(m.values, SliderSpeed(position, m.values.relativistic));
    m.notes[Slot(LiveControl::Speed)] = FieldNote::None;
}

void SetNumber(LiveModel& m, LiveControl control, double value) {
    FieldNote& note = m.notes[Slot(control)];
    // A non-finite value leaves every value as it was and only sets the note.
    if (!std::isfinite(value)) {
        note = FieldNote::NotANumber;
        return;
    }
    // Cleared first; the focal length and field of view cases may set it again.
    note = FieldNote::None;
    LiveValues& v = m.values;
    switch (control) {
        case LiveControl::Speed:
            SetSpeed(v, value);
            break;
        case LiveControl::Direction:
            SetDirection(v, value);
            break;
        case LiveControl::Vz:
            SetVz(v, value);
            break;
        case LiveControl::WordX:
            v.wordX = std::clamp(value, -MaxPosition, MaxPosition);
            break;
        case LiveControl::WordY:
            v.wordY = std::clamp(value, -MaxPosition, MaxPosition);
            break;
        case LiveControl::WordZ:
            v.wordZ = std::clamp(value, -MaxPosition, MaxPosition);
            break;
        case LiveControl::FocalLength:
            // A focal length of 0 is refused as the start dialogue refuses it.
            if (!UsableFocalLength(value)) {
                note = FieldNote::FocalLengthZero;
                break;
            }
            v.focalLength = std::clamp(value, -MaxFocalLength, MaxFocalLength);
            break;
        case LiveControl::Heading:
            // SetLook takes both angles, so the one not edited is passed on unchanged.
            SetLook(v, value, v.pitch);
            break;
        case LiveControl::Pitch:
            SetLook(v, v.heading, value);
            break;
        case LiveControl::FieldOfView:
            SetFieldOfView(m, value);
            break;
        default:
            // Switches, words and the slider carry no number here and are ignored.
            break;
    }
}

// Example: typing 1e308 into Direction is held at the row's high limit, handed to SetNumber, and
// since the value differs from what was asked the note becomes Range.
void TypeNumber(LiveModel& m, LiveControl control, std::string_view text) {
    double value = 0;
    if (!ReadNumber(text, value)) {
        m.notes[Slot(control)] = FieldNote::NotANumber;
        return;
    }
    const ControlRow& row = RowOf(control);
    const double asked = value;
    if (control != LiveControl::FieldOfView) {
        // The field of view is left unheld so that SetFieldOfView can set its own FieldOfViewLimit
        // note.
        value = std::clamp(value, row.low, row.high);
    }
    SetNumber(m, control, value);
    // The speeds say what was asked for with their own limits; every other field says it was held.
    FieldNote& note = m.notes[Slot(control)];
    // A note already set by SetNumber, such as FocalLengthZero, is never overwritten; speed and vz
    // report their limits through SpeedLimit and VzLimit instead.
    if (value != asked && note == FieldNote::None && control != LiveControl::Speed &&
        control != LiveControl::Vz) {
        note = FieldNote::Range;
    }
}

void SetSwitch(LiveModel& m, LiveControl control, bool on) {
    LiveValues& v = m.values;
    switch (control) {
        // CameraMoves and WordsMove are the two halves of one radio pair: only turning one on
        // acts, and turning either off changes nothing.
        case LiveControl::CameraMoves:
            if (on) {
                v.cameraMoves = true;
            }
            break;
        case LiveControl::WordsMove:
            if (on) {
                v.cameraMoves = false;
            }
            break;
        case LiveControl::Relativistic:
            SetRelativistic(v, on);
            break;
        case LiveControl::Exact:
            v.exact = on;
            break;
        case LiveControl::Turn:
            v.turnCamera = on;
            break;
        case LiveControl::AllAround:
            v.allAround = on;
            break;
        case LiveControl::Colour:
            v.greyScale = !on;
            break;
        case LiveControl::Doppler:
            v.doppler = on;
            break;
        case LiveControl::Compare:
            m.compare = on;
            break;
        case LiveControl::FullSize:
            m.fullSize = on;
            break;
        case LiveControl::Diagram:
            m.diagram = on;
            break;
        case LiveControl::DiagramWordsFrame:
            m.diagramWordsFrame = on;
            break;
        case LiveControl::Measured:
            v.measured = on;
            break;
        case LiveControl::CompareMeasured:
            m.compareWith = on ? CompareWith::Measured : CompareWith::Classical;
            break;
        case LiveControl::InvisibleLight:
            v.invisibleLight = on;
            break;
        default:
            break;
    }
    // Flipping the physics changes RunWord, so fields whose own word is empty get the new run
    // word's text.
    SyncWords(m);  // the run's words follow the physics switch
}

// A text refused leaves the values' word (and so the picture) as it was; an accepted text that
// reads as the run's own word (or an empty one) leaves the own word empty, so that the run's
// words go on following the physics switch and the picture stays the run's.
void TypeWord(LiveModel& m, int index, std::string_view text) {
    const bool first = index == 0;
    WordField& word = m.words[static_cast<std::size_t>(index)];
    FieldNote& note = m.notes[Slot(WordControl(index))];
    // The text is kept as typed even when it is refused, so the user can correct it.
    word.text = std::string(text);
    // A blank text is not handed to ReadOwnWord; it becomes an empty reading, which leaves the own
    // word empty.
    const WordReading reading = Trimmed(text).empty() ? WordReading{} : ReadOwnWord(text);
    word.refusal = reading.Refusal;
    if (reading.Refusal != WordRefusal::None) {
        note = FieldNote::Word;
        return;
    }
    note = FieldNote::None;
    OwnWord own = reading.Word;
    if (own == RunWord(m.values.relativistic, first)) {
        // A word equal to the run's word is stored as empty, so it keeps following the physics
        // switch.
        own = {};
    }
    (first ? m.values.firstWord : m.values.secondWord) = own;
    // Setting `shown` here makes the next SyncWords see no change and keep the text as typed.
    word.shown = FieldWord(m.values, first);
}

void DropWordTyping(LiveModel& m, int index) {
    // Clears the text, refusal and shown word; SyncWords then refills the field when the values'
    // word differs from the emptied one.
    m.words[static_cast<std::size_t>(index)] = {};
    SyncWords(m);
}

void StartLookDrag(LiveModel& m) {
    m.dragging = true;
    // The drag starts from the current look and adds each move to these unrounded angles.
    m.dragHeading = m.values.heading;
    m.dragPitch = m.values.pitch;
}

// The pitch stops at its limits at once, so that the look comes back as soon as the hand turns.
void DragLook(LiveModel& m, double dx, double dy, double shownWidth) {
    if (!m.dragging || !std::isfinite(dx) || !std::isfinite(dy)) {
        return;
    }
    // Degrees per pixel: a 60-degree view shown 600 pixels wide gives 0.1, so a move of dx = 30
    // lowers the heading by 3 degrees.
    const double across = m.values.allAround ? 360 : FieldOfView(m.values.focalLength);
    // Widths below one pixel count as one, so a zero or negative width never divides.
    const double perPixel = across / std::max(1.0, shownWidth);
    m.dragHeading -= dx * perPixel;
    // A single turn brings the heading back across the ±MaxHeading seam.
    if (m.dragHeading > MaxHeading) {
        m.dragHeading -= 360;
    } else if (m.dragHeading < -MaxHeading) {
        m.dragHeading += 360;
    }
    m.dragPitch = std::clamp(m.dragPitch + dy * perPixel, -MaxPitch, MaxPitch);
    SetLook(m.values, m.dragHeading, m.dragPitch);
}

void EndLookDrag(LiveModel& m) {
    m.dragging = false;
}

double NumberOf(const LiveModel& m, LiveControl control) {
    const LiveValues& v = m.values;
    switch (control) {
        case LiveControl::Speed:
            return v.speed;
        case LiveControl::Direction:
            return v.direction;
        case LiveControl::Vz:
            return v.vz;
        case LiveControl::WordX:
            return v.wordX;
        case LiveControl::WordY:
            return v.wordY;
        case LiveControl::WordZ:
            return v.wordZ;
        case LiveControl::FocalLength:
            return v.focalLength;
        case LiveControl::Heading:
            return v.heading;
        case LiveControl::Pitch:
            return v.pitch;
        case LiveControl::FieldOfView:
            // The field of view is not stored; it is derived from the focal length each time.
            return FieldOfView(v.focalLength);
        case LiveControl::SpeedSlider:
            return SliderPositionOf(m);
        default:
            return Checked(m, control) ? 1 : 0;  // a switch: 1 when on
    }
}

std::string NumberText(const LiveModel& m, LiveControl control) {
    // Rounded to the row's decimals, for example 0.9 for a speed row with three decimals.
    return Decimal(NumberOf(m, control), RowOf(control).decimals);
}

bool Checked(const LiveModel& m, LiveControl control) {
    const LiveValues& v = m.values;
    switch (control) {
        case LiveControl::CameraMoves:
            return v.cameraMoves;
        case LiveControl::WordsMove:
            // The negation means exactly one of the two radio buttons is checked at any time.
            return !v.cameraMoves;
        case LiveControl::Relativistic:
            return v.relativistic;
        case LiveControl::Exact:
            return v.exact;
        case LiveControl::Turn:
            return v.turnCamera;
        case LiveControl::AllAround:
            return v.allAround;
        case LiveControl::Colour:
            // Colour is stored inverted as greyScale.
            return !v.greyScale;
        case LiveControl::Doppler:
            return v.doppler;
        case LiveControl::Compare:
            return m.compare;
        case LiveControl::FullSize:
            return m.fullSize;
        case LiveControl::Diagram:
            return m.diagram;
        case LiveControl::DiagramWordsFrame:
            return m.diagramWordsFrame;
        case LiveControl::Measured:
            return v.measured;
        case LiveControl::CompareMeasured:
            return m.compareWith == CompareWith::Measured;
        case LiveControl::InvisibleLight:
            return v.invisibleLight;
        default:
            return false;
    }
}

bool Enabled(const LiveModel& m, LiveControl control) {
    switch (control) {
        case LiveControl::Exact:
            return m.values.relativistic;  // a classical picture has no other model
        case LiveControl::FieldOfView:
            return !m.values.allAround;  // all around shows every direction
        case LiveControl::DiagramWordsFrame:
        case LiveControl::DiagramSvg:
            return m.diagram;
        case LiveControl::InvisibleLight:
            return !m.values.greyScale;  // grey levels have no wavelength
        default:
            return true;
    }
}

// Beside a box whose value holds less than was asked for (or refused it): why, in the start
// dialogue's words where it has them, and what was asked for, which comes back when it can.
std::string HintOf(const LiveModel& m, LiveControl control) {
    const LiveLanguage language = m.language;
    // A field's own note wins; only when it has none do speed and vz show the limit their values
    // carry.
    switch (m.notes[Slot(control)]) {
        case FieldNote::NotANumber:
            return std::string(LiveTr(LiveText::NotANumber, language));
        case FieldNote::FocalLengthZero:
            return DialogueHint(TextKey::FocalLengthHint, language);
        case FieldNote::FieldOfViewLimit:
            return std::string(LiveTr(LiveText::FieldOfViewLimit, language));
        case FieldNote::Range: {
            const ControlRow& row = RowOf(control);
            return LiveTr(
                LiveText::RangeLimit, language,
                Decimal(row.low, row.decimals) + " … " + Decimal(row.high, row.decimals));
        }
        case FieldNote::Word:
            return DialogueHint(
                RefusalHint(m.words[control == LiveControl::FirstWord ? 0 : 1].refusal), language);
        case FieldNote::None:
            break;
    }
    // A limit is worded as its reason followed by what was asked, for example the speed hint
    // followed by the asked 1.2; no limit gives an empty hint.
    const auto limit = [&](LiveLimit why, double asked, double decimals) {
        if (why == LiveLimit::None) {
            return std::string();
        }
        const std::string reason = why == LiveLimit::SlowerThanLight
                                       ? DialogueHint(TextKey::SpeedLimitHint, language)
                                       : std::string(LiveTr(LiveText::ClassicalLimit, language));
        return reason + " " +
               LiveTr(LiveText::Asked, language, Decimal(asked, static_cast<int>(decimals)));
    };
    if (control == LiveControl::Speed) {
        // The asked speed is kept in the values, so the hint can show it while the speed itself is
        // held.
        return limit(SpeedLimit(m.values), m.values.askedSpeed, SpeedDecimals);
    }
    if (control == LiveControl::Vz) {
        return limit(VzLimit(m.values), m.values.askedVz, VzDecimals);
    }
    return {};
}

int SliderPositionOf(const LiveModel& m) {
    return SliderPosition(m.values.speed, m.values.relativistic);
}

std::string GammaText(const LiveModel& m) {
    char buffer[32];
    // Gamma with four decimals, as in 1.0000.
    std::snprintf(buffer, sizeof buffer, "%.4f", GammaOf(m.values));
    return LiveTr(LiveText::Gamma, m.language, buffer);
}

}  // namespace relcam
