// The experiment's bilingual texts: one constant table with a German and an English member per
// key, looked up for the kernel's Language (1 German, anything else English), the answer letter
// sets and the program's title text. All texts are UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace relcam {

enum class TextKey {
    InputTitle,
    SingleQuestion,
    ColourQuestion,
    LargeQuestion,
    RelativisticQuestion,
    CameraQuestion,
    DopplerQuestion,
    PositionHint,
    WordXPrompt,
    WordYPrompt,
    WordZPrompt,
    FocalLengthPrompt,
    TurnQuestion,
    CameraSpeedHint,
    VxPrompt,
    VyPrompt,
    VzPrompt,
    WordSpeedHint,
    PictureNamePrompt,
    GenerationTitle,
    RelativisticLabel,
    MovingCameraLabel,
    MovingWordLabel,
    ClassicalLabel,
    VelocityLabel,
    EscapeHint,
    WordCentreLabel,
    FocalLengthLabel,
    AcceleratedQuestion,
    PictureCountPrompt,
    CameraFinalSpeedHint,
    FinalSpeedPrompt,
    WordFinalSpeedHint,
    CalculationTitle,
    StoppedMessage,
    // Texts of this program beyond the classic table: hints for refused answers and a picture
    // file that could not be written.
    SpeedLimitHint,
    FinalSpeedLimitHint,
    PictureCountHint,
    DistanceHint,
    MotionHint,
    WriteFailedMessage,
    FocalLengthHint,
    LargeAreaHint,
    ExactLabel,     // the overlay line of a picture exact in every direction of motion
    MeasuredLabel,  // ... and of a measured picture (on the same line)
    // Hints for a typed word that is refused (experiment/own_words.h).
    WordCharacterHint,
    WordLengthHint,
    WordPartsHint,
    // Why a typed number was refused ("%1" is the text as typed, "%2" the first character that
    // could not be read, counted from 1), and a sequence whose steps never reach its end.
    NotARealHint,
    NotAnIntegerHint,
    EndlessSequenceHint,
    // A single large picture's name that is taken: whether to replace that file ("%1").
    ReplaceQuestion,
    ReplaceHint,
};

constexpr int ClassicTextCount = 35;

struct BilingualText {
    TextKey key;
    std::string_view german;
    std::string_view english;
};

// Row i holds the key with value i.
constexpr std::size_t TextCount = static_cast<std::size_t>(TextKey::ReplaceHint) + 1;
extern const std::array<BilingualText, TextCount> TextTable;

// The member of the text for the current Language.
std::string_view Text(TextKey key);
// The member for the current Language with "%1" and "%2" replaced by the two values.
std::string FilledText(TextKey key, std::string_view first, std::string_view second = {});

// An answer letter (one UTF-8 character) meaning yes, and the letters a strict question accepts.
bool IsYesLetter(std::string_view answer);
bool IsAnswerLetter(std::string_view answer);

// InfoText of the program: five lines joined by " & ".
extern const std::string_view TitleTextOfProgram;

// Fixed texts, the same in both languages.
constexpr std::string_view LanguagePrompt = "deutsch (1)  /  english (2) ? ";
constexpr std::string_view GermanInfoFile = "LichtuhrB.txt";
constexpr std::string_view EnglishInfoFile = "eLichtuhrB.txt";

}  // namespace relcam
