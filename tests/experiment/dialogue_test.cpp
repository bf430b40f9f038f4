// The start dialogue: which questions a run asks, how answers are read, and the answers that are
// asked again because no picture could be formed from them.
#include "experiment/dialogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>

#include "experiment/run_motion.h"
#include "experiment/state.h"
#include "experiment/texts.h"
#include "kernel/console.h"
#include "tests/experiment/fixture.h"

namespace relcam::testing {
namespace {

using K = TextKey;

// The prompt of a question by its number in the dialogue (German).
std::string PromptOf(int question) {
    switch (question) {
        case 1:
            return std::string(Text(K::SingleQuestion));
        case 2:
            return std::string(Text(K::AcceleratedQuestion));
        case 3:
            return std::string(Text(K::ColourQuestion));
        case 4:
            return std::string(Text(K::LargeQuestion));
        case 5:
            return std::string(Text(K::RelativisticQuestion));
        case 6:
            return std::string(Text(K::CameraQuestion));
        case 7:
            return std::string(Text(K::DopplerQuestion));
        case 8:
            return std::string(Text(K::WordXPrompt));
        case 9:
            return std::string(Text(K::WordYPrompt));
        case 10:
            return std::string(Text(K::WordZPrompt));
        case 11:
            return std::string(Text(K::FocalLengthPrompt));
        case 12:
            return std::string(Text(K::TurnQuestion));
        case 13:
            return "x2";
        case 14:
            return "deltax";
        case 15:
            return "y2";
        case 16:
            return "deltay";
        case 17:
            return " x2";
        case 18:
            return std::string(Text(K::PictureCountPrompt));
        case 19:
        case 23:
            return std::string(Text(K::VxPrompt));
        case 20:
        case 24:
            return std::string(Text(K::VyPrompt));
        case 21:
        case 25:
            return std::string(Text(K::VzPrompt));
        case 22:
        case 26:
            return std::string(Text(K::FinalSpeedPrompt));
        case 27:
            return std::string(Text(K::PictureNamePrompt));
    }
    return "?";
}

struct BranchCase {
    const char* name;
    std::deque<std::string> firstAnswers;  // the rest of the questions keep their defaults
    std::vector<int> questions;
    bool single, accelerated, cameraMoves;
};
// Named by its case in the test list (instead of a dump of the record's bytes).
void PrintTo(const BranchCase& c, std::ostream* os) {
    *os << c.name;
}

class DialogueBranching : public ExperimentTest,
                          public ::testing::WithParamInterface<BranchCase> {};

TEST_P(DialogueBranching, AsksTheQuestionsOfTheRun) {
    const BranchCase& c = GetParam();
    std::deque<std::string> answers = c.firstAnswers;
    answers.resize(40);  // enough empty lines for any run
    StartRun(answers);
    std::vector<std::string> expected;
    for (int q : c.questions) {
        expected.push_back(PromptOf(q));
    }
    EXPECT_EQ(platform.Prompts(), expected);
    EXPECT_EQ(Experiment.Answers.SinglePicture, c.single);
    EXPECT_EQ(Experiment.Answers.Accelerated, c.accelerated);
    EXPECT_EQ(Experiment.Answers.CameraMoves, c.cameraMoves);
    EXPECT_TRUE(Running);
    EXPECT_EQ(TitleText, Text(K::GenerationTitle));
    EXPECT_EQ(StatusLeft, "");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DialogueBranching,
    ::testing::Values(
        BranchCase{"FreshDefaultsAcceleratedCamera",
                   {},
                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18, 22},
                   false,
                   true,
                   true},
        BranchCase{"UniformCamera",
                   {"n", "n"},
                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19, 20, 21},
                   false,
                   false,
                   true},
        BranchCase{"UniformWords",
                   {"n", "n", "", "", "", "n"},
                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 23, 24, 25},
                   false,
                   false,
                   false},
        BranchCase{"AcceleratedWords",
                   {"n", "j", "", "", "", "n"},
                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18, 26},
                   false,
                   true,
                   false},
        BranchCase{"SingleSmallWords",
                   {"j", "", "", "", "n"},
                   {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 23, 24, 25},
                   true,
                   false,
                   false},
        BranchCase{"SingleLargeCamera",
                   {"j", "", "j"},
                   {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 19, 20, 21, 27},
                   true,
                   false,
                   true}),
    [](const ::testing::TestParamInfo<BranchCase>& info) { return info.param.name; });

using DialogueTest = ExperimentTest;

TEST_F(DialogueTest, ReadsLettersAndNumbersAsTyped) {
    // "ja" ends in "a": no; "x" is no answer letter: asked again; "Y" means yes in German too.
    std::deque<std::string> answers{"ja", "n",   "",    "x", "n", "Y",    "",
                                    "",   "abc", "-30", "",  "",  "0,025"};
    answers.resize(40);
    StartRun(answers);
    const auto prompts = platform.Prompts();
    EXPECT_FALSE(Experiment.Answers.SinglePicture);
    EXPECT_EQ(Experiment.Answers.SingleAnswer, "a");
    EXPECT_EQ(prompts[3], PromptOf(4));
    EXPECT_EQ(prompts[4], PromptOf(4));  // asked again after "x"
    EXPECT_EQ(Experiment.Answers.LargeAnswer, "n");
    EXPECT_TRUE(Experiment.Answers.Relativistic);
    EXPECT_EQ(prompts[9], PromptOf(8));  // asked again after "abc"
    EXPECT_EQ(platform.asked[9].offered, "abc");
    EXPECT_EQ(platform.beeps, 1);  // for "abc" only: a letter question asks again silently
    EXPECT_DOUBLE_EQ(Experiment.Answers.WordX, -30);
    EXPECT_DOUBLE_EQ(Experiment.Answers.FocalLength, 0.025);
    EXPECT_EQ(Experiment.Answers.FocalLengthText, "0,025");  // offered again as typed
}

TEST_F(DialogueTest, AcceleratedRunStartsFromRestAndSecondRunOffersPreviousAnswers) {
    std::deque<std::string> answers(40);
    StartRun(answers);
    EXPECT_DOUBLE_EQ(Experiment.Run.Moment.CameraVelocity.X, 0);
    EXPECT_DOUBLE_EQ(Experiment.Run.Moment.CameraVelocity.Length, 0);
    EXPECT_DOUBLE_EQ(Experiment.Run.Moment.Time, 0);

    Running = false;
    answers = {"n", "n", "n", "", "j", "", "", "-40"};
    answers.resize(40);
    StartRun(answers);
    Running = false;
    StartRun(std::deque<std::string>(40));
    EXPECT_EQ(platform.asked[0].offered, "n");
    EXPECT_EQ(platform.asked[2].offered, "n");  // colour
    EXPECT_EQ(platform.asked[4].offered, "j");  // relativistic
    EXPECT_EQ(platform.asked[7].offered, "-40");
    EXPECT_TRUE(Experiment.Answers.GreyScale);
}

struct RefusalCase {
    const char* name;
    std::deque<std::string> answers;
    int refusedQuestion;  // asked once more right after the refused answer
    TextKey hint;
    int areaWidth = 1000, areaHeight = 700;
    // The hint with the refused text and where reading it stopped, for a text that is no
    // number.
    std::string typed = {}, at = {};
};
// Named by its case in the test list (instead of a dump of the record's bytes).
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class DialogueRefusal : public ExperimentTest, public ::testing::WithParamInterface<RefusalCase> {};

// Answers from which no picture could be formed are asked again, with the bell and a hint; a
// better answer gets the user out.
TEST_P(DialogueRefusal, AsksAgainWithHint) {
    const RefusalCase& c = GetParam();
    std::deque<std::string> answers = c.answers;
    answers.resize(60);
    platform.width = c.areaWidth;
    platform.height = c.areaHeight;
    StartRun(answers);
    const auto prompts = platform.Prompts();
    const std::string hint =
        c.typed.empty() ? std::string(Text(c.hint)) : FilledText(c.hint, c.typed, c.at);
    int refusals = 0;
    for (std::size_t i = 1; i < platform.asked.size(); ++i) {
        if (platform.asked[i].statusLeft == hint) {
            ++refusals;
            if (refusals == 1) {
                EXPECT_EQ(prompts[i], PromptOf(c.refusedQuestion)) << i;
            }
        }
    }
    EXPECT_GE(refusals, 1);
    EXPECT_EQ(StatusLeft, "");
    EXPECT_TRUE(Running);
    EXPECT_GE(platform.beeps, 1);  // the bell sounded
}

// Question order of a run: 1 single, 2 accelerated, 3 colour, 4 large, 5 relativistic, 6 camera,
// 7 Doppler, 8-10 position, 11 focal length, 12 turn, then 13-16 / 17-18 and the velocity.
INSTANTIATE_TEST_SUITE_P(
    Answers, DialogueRefusal,
    ::testing::Values(
        RefusalCase{"RelativisticLightSpeed",
                    {"n", "n", "", "", "j", "", "",   "", "", "",
                     "",  "",  "", "", "",  "", "-1", "", "", "-0.5"},
                    19,
                    TextKey::SpeedLimitHint},
        RefusalCase{"RelativisticSpeedAboveOne",
                    {"n", "n", "", "", "j", "n",   "",    "",  "",    "",    "",
                     "",  "",  "", "", "",  "0.8", "0.7", "0", "0.5", "0.5", "0"},
                    23,
                    TextKey::SpeedLimitHint},
        RefusalCase{
            "FinalSpeedOne",
            {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "1", "-1.5", "0", "0.5"},
            22,
            TextKey::FinalSpeedLimitHint},
        RefusalCase{"FinalSpeedTooSmallForAnAcceleration",
                    {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "1e-200", "0.5"},
                    22,
                    TextKey::MotionHint},
        RefusalCase{"OnePicture",
                    {"", "", "", "", "", "", "", "", "", "", "", "", "", "1", "0", "3"},
                    18,
                    TextKey::PictureCountHint},
        RefusalCase{"FocalLengthZero",
                    {"", "", "", "", "", "", "", "", "", "", "0", "-0,0", "0.025"},
                    11,
                    TextKey::FocalLengthHint},
        RefusalCase{"NoDistance",
                    {"", "", "", "", "", "", "", "", "", "", "", "", "-50", "400"},
                    17,
                    TextKey::DistanceHint},
        // Below the six header lines of 16 pixels no row is left for the picture.
        RefusalCase{
            "LargePictureInTooLowArea", {"j", "", "j", "n"}, 4, TextKey::LargeAreaHint, 400, 100},
        RefusalCase{
            "LargePictureInTooNarrowArea", {"j", "", "j", "n"}, 4, TextKey::LargeAreaHint, 99, 700},
        // Texts that are no number: the hint shows the text as typed (a blank at its end
        // too) and the character where reading stopped.
        RefusalCase{"LettersAfterTheNumber",
                    {"", "", "", "", "", "", "", "-30abc", "-30"},
                    8,
                    TextKey::NotARealHint,
                    1000,
                    700,
                    "-30abc",
                    "4"},
        RefusalCase{"BlankAfterTheNumber",
                    {"", "", "", "", "", "", "", " -30 ", " -30"},
                    8,
                    TextKey::NotARealHint,
                    1000,
                    700,
                    " -30 ",
                    "5"},
        RefusalCase{"PictureCountWithDecimals",
                    {"", "", "", "", "", "", "", "", "", "", "", "", "", "6.5", "6"},
                    18,
                    TextKey::NotAnIntegerHint,
                    1000,
                    700,
                    "6.5",
                    "2"},
        RefusalCase{"PictureCountBeyondTheIntegers",
                    {"", "", "", "", "", "", "", "", "", "", "", "", "", "2147483648", "6"},
                    18,
                    TextKey::NotAnIntegerHint,
                    1000,
                    700,
                    "2147483648",
                    "10"},
        // A uniform sequence whose steps never reach x2 or y2 would run forever.
        RefusalCase{
            "SequenceStandingStill",
            {"n", "n", "", "", "", "", "", "-30.5", "", "", "", "", "30", "0", "", "0", "", "10"},
            13,
            TextKey::EndlessSequenceHint},
        RefusalCase{"SequenceMovingAway",
                    {"n", "n", "", "",    "", "",  "", "",   "", "",
                     "",  "",  "", "-10", "", "5", "", "10", "", "0"},
                    13,
                    TextKey::EndlessSequenceHint},
        RefusalCase{
            "SequenceStepTooSmallToMove",
            {"n", "n", "", "", "", "", "", "", "", "", "", "", "", "1e-300", "", "", "", "10"},
            13,
            TextKey::EndlessSequenceHint}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// Sequences that end are taken, however they end: x passing x2, y falling below y2, or beyond
// the end at once (one picture).
TEST(UniformRunEnds, EndsByEitherCoordinateOrAtOnce) {
    struct Case {
        double x, x2, dx, y, y2, dy;
        bool ends;
    };
    const Case cases[] = {
        {-50, 300, 10, 0, 0, 0, true},       // the default run
        {-50, 300, 0, 0, -5, -1, true},      // y falls below y2
        {40, 30, 0, 0, 0, 0, true},          // beyond x2 at once
        {0, 0, 0, 0, 1, 0, true},            // below y2 at once
        {-30.5, 30, 0, 0, 0, 0, false},      // standing still
        {-50, 300, -10, 0, 0, 5, false},     // moving away from both
        {-50, 300, 1e-300, 0, 0, 0, false},  // a step the sum cannot take
        {-50, 1e20, 1, 0, 0, 0, false},      // stalls long before 1e20
    };
    for (const Case& c : cases) {
        RunAnswers a;
        a.WordX = c.x;
        a.X2 = c.x2;
        a.DeltaX = c.dx;
        a.WordY = c.y;
        a.Y2 = c.y2;
        a.DeltaY = c.dy;
        EXPECT_EQ(UniformRunEnds(a), c.ends)
            << c.x << " " << c.x2 << " " << c.dx << " " << c.y << " " << c.y2 << " " << c.dy;
    }
}

// A single large picture's name: a taken name is not offered, a free one like it is; a name
// with no picture kind gets ".gif"; a taken name typed is replaced only after yes.
TEST_F(DialogueTest, PictureNamesAreFreeOrReplacedOnlyWhenTheUserSaysSo) {
    std::ofstream("test.gif") << "old";
    std::ofstream("test-2.gif") << "old";
    auto single = [](std::deque<std::string> afterName) {
        std::deque<std::string> answers{"j", "", "j"};
        answers.resize(14);
        answers.insert(answers.end(), afterName.begin(), afterName.end());
        return answers;
    };
    StartRun(single({""}));
    EXPECT_EQ(platform.asked.back().offered, "test-3.gif");  // test.gif and test-2.gif taken
    EXPECT_EQ(Experiment.Answers.PictureName, "test-3.gif");

    Running = false;
    StartRun(single({"bild"}));
    EXPECT_EQ(Experiment.Answers.PictureName, "bild.gif");
    Running = false;
    StartRun(single({"Folie.PNG"}));
    EXPECT_EQ(Experiment.Answers.PictureName, "Folie.PNG");

    // No (after an answer that is no answer letter), then the free name offered.
    Running = false;
    StartRun(single({"test.gif", "x", "n", ""}));
    const std::string question = FilledText(TextKey::ReplaceQuestion, "test.gif");
    const auto prompts = platform.Prompts();
    ASSERT_GE(prompts.size(), 4u);
    EXPECT_EQ(prompts[prompts.size() - 3], question);
    EXPECT_EQ(platform.asked[prompts.size() - 3].offered, "n");
    EXPECT_EQ(prompts[prompts.size() - 2], question);  // asked again after "x"
    EXPECT_EQ(platform.asked.back().offered, "test-3.gif");
    EXPECT_EQ(platform.asked.back().statusLeft, Text(TextKey::ReplaceHint));
    EXPECT_EQ(Experiment.Answers.PictureName, "test-3.gif");
    EXPECT_EQ(StatusLeft, "");

    Running = false;
    StartRun(single({"test.gif", "j"}));
    EXPECT_EQ(Experiment.Answers.PictureName, "test.gif");
    std::ifstream kept("test.gif");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old");  // not yet drawn
}

TEST_F(DialogueTest, ClassicalCameraMayBeFasterThanLight) {
    std::deque<std::string> answers{"n", "n", "", "", "", "", "", "",  "",
                                    "",  "",  "", "", "", "", "", "-2"};
    answers.resize(40);
    StartRun(answers);
    EXPECT_EQ(platform.asked.size(), 19u);
    EXPECT_DOUBLE_EQ(Experiment.Answers.CameraVelocity.X, -2);
}

}  // namespace
}  // namespace relcam::testing
