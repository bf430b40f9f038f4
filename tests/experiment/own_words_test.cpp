// Typed words: what the alphabet is given, where the word splits, and what is refused.
#include "experiment/own_words.h"

#include <gtest/gtest.h>

#include "experiment/run_answers.h"
#include "experiment/scene.h"
#include "kernel/console.h"

namespace relcam {
namespace {

TEST(OwnWords, TypedTextsBecomeLettersAndParts) {
    struct Case {
        const char* typed;
        const char* letters;
        int split;
    };
    const Case cases[] = {
        {"Photon", "PHOTON", 3},     // the run's own split: the larger half first
        {"uhrwerk", "UHRWERK", 4},
        {"Anna Lena", "ANNALENA", 4},
        {"  max-moritz ", "MAXMORITZ", 3},  // ends trimmed, the hyphen splits
        {"Jo  --  Ann", "JOANN", 2},        // a run of marks is one split
        {"Müßig", "MUESSIG", 4},            // umlauts and ß spelt out before counting
        {"ÄÖÜ", "AEOEUE", 3},
        {"ab", "AB", 1},
        {"abcdefghijk", "ABCDEFGHIJK", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const WordReading r = ReadOwnWord(c.typed);
        EXPECT_EQ(r.Refusal, WordRefusal::None);
        EXPECT_EQ(r.Word.Letters, c.letters);
        EXPECT_EQ(r.Word.Split, c.split);
        // The field's text of the word reads back as the same word.
        EXPECT_EQ(ReadOwnWord(OwnWordText(r.Word)).Word, r.Word);
    }
}

TEST(OwnWords, RefusesWhatTheAlphabetCannotBuild) {
    struct Case {
        const char* typed;
        WordRefusal refusal;
    };
    const Case cases[] = {
        {"", WordRefusal::Length},
        {" - ", WordRefusal::Length},
        {"A", WordRefusal::Length},
        {"abcdefghijkl", WordRefusal::Length},
        {"Straßenbahn", WordRefusal::Length},  // 12 letters once ß is SS
        {"R2D2", WordRefusal::Character},
        {"Café", WordRefusal::Character},
        {"a_b", WordRefusal::Character},
        {"ab\xff", WordRefusal::Character},  // not UTF-8
        {"an na lena", WordRefusal::Parts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ReadOwnWord(c.typed).Refusal, c.refusal);
    }
}

TEST(OwnWords, HintsInBothLanguagesAndTheRunsWordsWithoutOwnOnes) {
    Language = 1;
    EXPECT_NE(WordRefusalHint(WordRefusal::Length).find("Buchstaben"), std::string_view::npos);
    Language = 2;
    EXPECT_NE(WordRefusalHint(WordRefusal::Length).find("letters"), std::string_view::npos);
    EXPECT_TRUE(WordRefusalHint(WordRefusal::None).empty());

    RunAnswers a = StartAnswers();
    a.Relativistic = true;
    RunWords words = WordsOf(a);
    EXPECT_EQ(words.first, WordsOfRun(true).first);
    a.SecondWord = ReadOwnWord("Klasse 9b").Word;  // refused: SecondWord stays empty
    a.FirstWord = ReadOwnWord("Anna Lena").Word;
    words = WordsOf(a);
    EXPECT_EQ(words.first, "ANNALENA");
    EXPECT_EQ(words.firstSplit, 4);
    EXPECT_EQ(words.second, WordsOfRun(true).second);
}

}  // namespace
}  // namespace relcam
