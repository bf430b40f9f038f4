// The bilingual texts and the start values of the experiment's record.
#include "experiment/texts.h"

#include <gtest/gtest.h>

#include "experiment/startup.h"
#include "experiment/state.h"
#include "experiment/stepping.h"
#include "kernel/console.h"

namespace relcam {
namespace {

// Each key is read in both languages, with Language 1 selecting the German entry and 2 the English
// one. The expected strings keep every leading and trailing blank and the table's own spelling, so
// an entry must match byte for byte.
TEST(Texts, TableHoldsTheTextsWithTheirBlanks) {
    struct Case {
        TextKey key;
        const char* german;
        const char* english;
    };
    const Case cases[] = {
        {TextKey::InputTitle, " Eingabe der Parameter ", " Input "},
        {TextKey::DopplerQuestion, " Soll der Doppler-Effekt berücksichtigt werden (j/n)? ",
         " Consider the Doppler effect (y/n) ? "},
        {TextKey::TurnQuestion, " Soll die Kamera nachgeführt werden (j/n)? ",
         " Turn the camera to the word (y/n) ?"},
        {TextKey::PictureNamePrompt, " Bildname", " Picture\u00B4s name"},
        {TextKey::FocalLengthLabel, " \"Brennweite\" : ", " \"Focal length\" : "},
        {TextKey::WordFinalSpeedHint,
         " Wortgeschwindigkeit als Vielfaches der Lichtgeschwindigkeit: ",
         " Final speed of the word as multiple of the speed of ligth: "},
        {TextKey::StoppedMessage, " Berechnung abgebrochen ", " Calculation stopped"},
    };
    for (const Case& c : cases) {
        Language = 1;
        EXPECT_EQ(Text(c.key), c.german);
        Language = 2;
        EXPECT_EQ(Text(c.key), c.english);
    }
    // With German selected, the final-speed hint and the plain speed hint give one and the same
    // text.
    Language = 1;
    EXPECT_EQ(Text(TextKey::WordFinalSpeedHint), Text(TextKey::WordSpeedHint));
    // Every entry below ClassicTextCount must have both a German and an English text.
    for (int i = 0; i < ClassicTextCount; ++i) {
        EXPECT_FALSE(TextTable[i].german.empty());
        EXPECT_FALSE(TextTable[i].english.empty());
    }
}

// J and Y in either case count as yes, and N and n only as an answer. An umlaut, the empty string
// and a doubled letter are neither.
TEST(Texts, AnswerLetters) {
    for (const char* yes : {"J", "Y", "j", "y"}) {
        EXPECT_TRUE(IsYesLetter(yes));
        EXPECT_TRUE(IsAnswerLetter(yes));
    }
    for (const char* no : {"N", "n"}) {
        EXPECT_FALSE(IsYesLetter(no));
        EXPECT_TRUE(IsAnswerLetter(no));
    }
    for (const char* other : {"a", "x", "ä", "", "jj"}) {
        EXPECT_FALSE(IsYesLetter(other));
        EXPECT_FALSE(IsAnswerLetter(other));
    }
}

TEST(Texts, StartValues) {
    ResetExperimentUnit();
    Language = 1;
    // Language is set to 1 just before, so the 0 seen afterwards is written by
    // PrepareExperimentStart itself.
    PrepareExperimentStart();
    EXPECT_EQ(Language, 0);
    EXPECT_EQ(InfoText,
              "\"PHOTON LICHTUHR\" und \"KOMPASS UHRWERK\" & (beschleunigt) & & "
              "relcam – Physik-Unterricht & Version 2.2 vom 12.11.2000");
    const RunAnswers& e = Experiment.Answers;
    RunProgress& run = Experiment.Run;
    EXPECT_EQ(e.RelativisticAnswer, "n");
    EXPECT_EQ(e.AcceleratedAnswer, "j");
    EXPECT_EQ(e.VxText, "-0.99");
    EXPECT_EQ(e.PictureName, "test.gif");
    EXPECT_EQ(run.FrameNumber, 0);
}

}  // namespace
}  // namespace relcam
