// Words the class types for the picture instead of the run's own: how a typed text becomes the
// letters the alphabet builds (A to Z; lower case as upper case, Ä Ö Ü as AE OE UE, ß as SS) and
// where the word splits into its two parts, or why the text is refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace relcam {

constexpr int MinOwnWordLetters = 2, MaxOwnWordLetters = 11;

// A word as the picture builds it: 2..11 capital letters A..Z, the first Split of them in the
// first part. No letters: the run's own word (WordsOfRun).
struct OwnWord {
    std::string Letters;
    std::int32_t Split = 0;
};
constexpr bool operator==(const OwnWord& a, const OwnWord& b) {
    return a.Letters == b.Letters && a.Split == b.Split;
}

// Why a typed word is refused.
enum class WordRefusal {
    None,
    Character,  // something that is no letter A..Z, umlaut, ß, blank or hyphen
    Length,     // fewer than 2 or more than 11 letters
    Parts,      // more than one place marked to split
};

struct WordReading {
    OwnWord Word;  // when accepted
    WordRefusal Refusal = WordRefusal::None;
};

// The word of a typed UTF-8 text. Blanks and hyphens at either end are left out; one blank or
// hyphen (or a run of them) inside marks where the word splits, otherwise it splits as the
// run's words do: the first part has the larger half, (n + 1) / 2 letters.
WordReading ReadOwnWord(std::string_view utf8);

// The split of a word of n letters without a mark.
constexpr std::int32_t DefaultSplit(std::int32_t letters) {
    return (letters + 1) / 2;
}

// The word as the field shows it: its letters, with a blank where it splits unless that is the
// default split. ReadOwnWord of it gives the word back.
std::string OwnWordText(const OwnWord& word);

// The hint beside a field whose text is refused, in the current language (empty for None).
std::string_view WordRefusalHint(WordRefusal refusal);

}  // namespace relcam
