/*
 * Turns a typed UTF-8 word into the capital letters the picture builds and the place where it
 * splits, or into the reason it is refused. It also writes an accepted word back as text.
 * ReadOwnWord decodes one code point at a time. Blanks and hyphens only mark a split, and every
 * other character goes through LettersOf. OwnWordText writes a blank only at a split other than
 * the default.
 */
#include "experiment/own_words.h"

#include "experiment/texts.h"
#include "kernel/utf8.h"

namespace relcam {

namespace {

constexpr bool IsMark(char32_t c) {
    return c == U' ' || c == U'-';
}

// The capital letters a typed character stands for; empty when it stands for none.
std::string_view LettersOf(char32_t c, char (&one)[2]) {
    // Lower case is folded by its offset from 'a', so 'c' becomes 'C'.
    if (c >= U'a' && c <= U'z') {
        c = c - U'a' + U'A';
    }
    if (c >= U'A' && c <= U'Z') {
        // The single letter lives in the caller's buffer, so the returned view is valid only as
        // long as that buffer is.
        one[0] = static_cast<char>(c);
        one[1] = '\0';
        return std::string_view(one, 1);
    }
    switch (c) {
        case U'Ä':
        case U'ä':
            // One typed umlaut or ß adds two letters to the count.
            return "AE";
        case U'Ö':
        case U'ö':
            return "OE";
        case U'Ü':
        case U'ü':
            return "UE";
        case U'ß':
        case U'ẞ':
            return "SS";
        default:
            return {};
    }
}

}  // namespace

WordReading ReadOwnWord(std::string_view utf8) {
    WordReading reading;
    std::string letters;
    std::int32_t split = -1;     // letters before the mark, -1 while there is none
    bool markPending = false;    // a mark seen since the last letter
    std::size_t at = 0;
    while (at < utf8.size()) {
        const DecodedCodePoint point = DecodeCodePoint(utf8, at);
        at += point.length;
        if (point.valid && IsMark(point.value)) {
            // A run of marks sets the flag once. Marks after the last letter set it, but no letter
            // follows to use it.
            markPending = !letters.empty();  // marks before the first letter are left out
            continue;
        }
        char one[2];
        const std::string_view add = point.valid ? LettersOf(point.value, one) : std::string_view{};
        if (add.empty()) {
            reading.Refusal = WordRefusal::Character;
            return reading;
        }
        if (markPending) {
            // A second split place refuses the word.
            if (split >= 0) {
                reading.Refusal = WordRefusal::Parts;
                return reading;
            }
            split = static_cast<std::int32_t>(letters.size());
            markPending = false;
        }
        letters += add;
        // Checked after each addition, so six typed 'Ä' (twelve letters) are refused at the sixth.
        if (letters.size() > MaxOwnWordLetters) {
            reading.Refusal = WordRefusal::Length;
            return reading;
        }
    }
    const auto n = static_cast<std::int32_t>(letters.size());
    if (n < MinOwnWordLetters) {
        reading.Refusal = WordRefusal::Length;
        return reading;
    }
    // Without a mark, five letters split as 3 + 2.
    reading.Word.Split = split >= 0 ? split : DefaultSplit(n);
    reading.Word.Letters = std::move(letters);
    return reading;
}

std::string OwnWordText(const OwnWord& word) {
    const auto n = static_cast<std::int32_t>(word.Letters.size());
    // For letters "ABCDE", a split of 2 gives "AB CDE", while 3, 0 or 5 give "ABCDE".
    if (word.Split == DefaultSplit(n) || word.Split <= 0 || word.Split >= n) {
        return word.Letters;
    }
    std::string text = word.Letters.substr(0, static_cast<std::size_t>(word.Split));
    text += ' ';
    text += word.Letters.substr(static_cast<std::size_t>(word.Split));
    return text;
}

std::string_view WordRefusalHint(WordRefusal refusal) {
    switch (refusal) {
        case WordRefusal::Character:
            return Text(TextKey::WordCharacterHint);
        case WordRefusal::Length:
            return Text(TextKey::WordLengthHint);
        case WordRefusal::Parts:
            return Text(TextKey::WordPartsHint);
        case WordRefusal::None:
            break;
    }
    // None, or any value outside the enum, gives an empty hint.
    return {};
}

}  // namespace relcam
