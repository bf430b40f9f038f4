// Runs from the start dialogue to their end: the language choice, the uniform and the
// accelerated motion, the end of a run, ESC, picture names and files.
#include "experiment/stepping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "experiment/picture_files.h"
#include "experiment/sequence_film.h"
#include "experiment/state.h"
#include "experiment/status_files.h"
#include "experiment/texts.h"
#include "kernel/console.h"
#include "tests/case_name.h"
#include "tests/experiment/fixture.h"

namespace relcam::testing {
namespace {

namespace fs = std::filesystem;

class RunTest : public ExperimentTest {
  protected:
    struct Picture {
        double wordX, speed;
        std::string speedText;
    };
    // Steps the run to its end, noting the position and speed at the start of every picture.
    std::vector<Picture> Pictures() {
        std::vector<Picture> pictures;
        int guard = 0;
        while (Running && ++guard < 1000000) {
            const bool first = Experiment.Run.CurrentRow == Experiment.Run.PicTop;
            StepExperiment();
            if (first) {
                const RunAnswers& a = Experiment.Answers;
                const PictureMoment& m = Experiment.Run.Moment;
                const double speed =
                    std::fabs(a.CameraMoves ? m.CameraVelocity.X : m.WordVelocity.X);
                pictures.push_back({m.WordX, speed, FormatReal(speed, 1.3)});
            }
        }
        return pictures;
    }
    static std::deque<std::string> Answers(std::deque<std::string> first) {
        first.resize(30);
        return first;
    }
};

TEST_F(RunTest, LanguageIsAskedUntilOneOrTwo) {
    Running = false;
    Language = 0;
    platform.answers = {"3", "x", "2"};
    StepExperiment();
    EXPECT_EQ(platform.asked.size(), 3u);
    EXPECT_EQ(platform.asked[0].prompt, LanguagePrompt);
    EXPECT_EQ(platform.asked[0].offered, "1");
    EXPECT_EQ(Language, 2);
    EXPECT_EQ(InfoFileName, "eLichtuhrB.txt");
    EXPECT_EQ(platform.shownFiles, std::vector<std::string>{"eLichtuhrB.txt@12"});
    EXPECT_EQ(Experiment.Answers.RelativisticAnswer, "y");
    EXPECT_EQ(Experiment.Answers.CameraAnswer, "y");
    EXPECT_EQ(Experiment.Answers.ColourAnswer, "y");
    EXPECT_EQ(Experiment.Answers.AcceleratedAnswer, "y");
    EXPECT_EQ(Experiment.Answers.LargeAnswer, "n");
    StepExperiment();  // once chosen, idle steps do nothing
    EXPECT_EQ(platform.asked.size(), 3u);
}

TEST_F(RunTest, UniformDefaultSequence) {
    StartRun(Answers({"n", "n"}));
    const auto pictures = Pictures();
    ASSERT_EQ(pictures.size(), 36u);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(pictures[i].wordX, -50.0 + 10.0 * i);
        char name[32];
        std::snprintf(name, sizeof name, "WoKK%04zu.gif", i);
        EXPECT_TRUE(fs::is_regular_file(name)) << name;
    }
    EXPECT_FALSE(fs::exists("WoKK0036.gif"));
    EXPECT_EQ(Experiment.Run.FrameNumber, 36);
    EXPECT_EQ(StatusLeft, "");
    EXPECT_EQ(StatusRight, "");

    // A second run continues the numbering.
    StartRun(Answers(
        {"n", "n", "", "", "", "", "", "", "", "", "", "", "-100", "", "", "", "", "", ""}));
    EXPECT_EQ(Pictures().size(), 1u);
    EXPECT_TRUE(fs::is_regular_file("WoKK0036.gif"));
}

// Files written by a thread of their own while the next picture renders (as relcam-batch does)
// are the files written at once, told in order; a file that can't be written is told as such.
TEST_F(RunTest, FilesWrittenAsideAreTheSameAndToldInOrder) {
    const auto run = [&](bool aside, const fs::path& into) {
        fs::create_directory(into);
        fs::current_path(into);
        WritePictureFilesAside(aside);
        KeepReportedPictures(true);
        StartRun(Answers({"n", "n", "", "", "", "", "", "", "", "", "", "", "100"}));
        Pictures();
        WritePictureFilesAside(false);
        const std::vector<PictureFileResult> told = TakeReportedPictures();
        KeepReportedPictures(false);
        fs::current_path(folder);
        return told;
    };
    const auto atOnce = run(false, folder / "at-once");
    Experiment.Run.FrameNumber = 0;
    fs::create_directory(folder / "aside");
    fs::create_directory(folder / "aside" / "WoKK0003.gif");  // a folder where a file belongs
    const auto aside = run(true, folder / "aside");
    ASSERT_EQ(atOnce.size(), 16u);
    ASSERT_EQ(aside.size(), atOnce.size());
    for (std::size_t i = 0; i < aside.size(); ++i) {
        EXPECT_EQ(aside[i].name, atOnce[i].name);
        EXPECT_EQ(aside[i].number, static_cast<std::int32_t>(i));
        EXPECT_EQ(aside[i].saved, i != 3) << i;
        if (i != 3) {
            EXPECT_EQ(aside[i].file.hash, atOnce[i].file.hash) << i;
        }
    }
    EXPECT_EQ(LastSequence.pictures.size(), 16u);
    EXPECT_FALSE(LastSequence.pictures[3].saved);
}

// Pictures rendered whole on several threads, each thread putting its rows on the canvas, draw
// the canvas and write the files of the window's steps; with the canvas unseen (relcam-batch)
// only the rows read back with the overlay lines go on it, and the files stay the same. Kept:
// the order of the header lines and the rows where they meet (a drawing area too low for both).
TEST_F(RunTest, PicturesRenderedWholeAreThoseOfTheSteps) {
    struct Case {
        const char* name;
        std::deque<std::string> answers;
        int areaHeight;
    };
    const Case cases[] = {
        {"classical camera", {"n", "n", "", "j", "", "", "", "", "", "", "", "", "-20"}, 700},
        {"relativistic camera, Doppler",
         {"n", "n", "", "j", "j", "j", "j", "", "", "", "", "", "-20"},
         700},
        {"grey words, Doppler",
         {"n", "n", "n", "j", "j", "n", "j", "", "", "", "", "", "-20"},
         700},
        {"accelerated, small", {"n", "j"}, 700},
        {"header over the picture",
         {"n", "n", "", "j", "", "", "", "", "", "", "", "", "-30"},
         380},
    };
    struct Made {
        std::vector<PictureFileResult> files;
        std::uint64_t canvas = 0;
    };
    const auto run = [&](const Case& c, int threads, bool seen, const fs::path& into) {
        fs::create_directory(into);
        fs::current_path(into);
        *raster = Raster(1000, 700);
        platform.height = c.areaHeight;
        Experiment.Run.FrameNumber = 0;
        SetRenderThreads(threads);
        SetCanvasSeen(seen);
        WritePictureFilesAside(!seen);
        KeepReportedPictures(true);
        StartRun(Answers(c.answers));
        Pictures();
        FinishRunFiles();
        Made made{TakeReportedPictures(), 0xCBF29CE484222325ull};
        KeepReportedPictures(false);
        WritePictureFilesAside(false);
        SetCanvasSeen(true);
        SetRenderThreads(1);
        for (int y = 0; y < raster->Height(); ++y) {
            for (int x = 0; x < raster->Width(); ++x) {
                made.canvas = (made.canvas ^ raster->GetPixel(x, y)) * 1099511628211ull;
            }
        }
        fs::current_path(folder);
        return made;
    };
    for (const Case& c : cases) {
        const fs::path into = folder / c.name;
        fs::create_directory(into);
        const Made steps = run(c, 1, true, into / "steps");
        const Made whole = run(c, 3, true, into / "whole");
        const Made unseen = run(c, 2, false, into / "unseen");
        ASSERT_GE(steps.files.size(), 3u) << c.name;
        EXPECT_EQ(whole.canvas, steps.canvas) << c.name;
        for (const Made* made : {&whole, &unseen}) {
            ASSERT_EQ(made->files.size(), steps.files.size()) << c.name;
            for (std::size_t i = 0; i < steps.files.size(); ++i) {
                EXPECT_TRUE(made->files[i].saved) << c.name << " " << i;
                EXPECT_EQ(made->files[i].file.hash, steps.files[i].file.hash) << c.name << " " << i;
            }
        }
    }
}

struct AcceleratedCase {
    const char* relativistic;
    double lastSpeed, lastX;
    const char* lastSpeedText;
};

class AcceleratedRun : public RunTest, public ::testing::WithParamInterface<AcceleratedCase> {};

// The default accelerated run renders exactly its 10 pictures, from rest to the final speed.
TEST_P(AcceleratedRun, RendersEveryPicture) {
    const AcceleratedCase& c = GetParam();
    StartRun(Answers({"", "", "", "", c.relativistic}));
    const auto pictures = Pictures();
    ASSERT_EQ(pictures.size(), 10u);
    EXPECT_EQ(pictures.front().speedText, " 0.000");
    EXPECT_DOUBLE_EQ(pictures.front().wordX, -50);
    EXPECT_NEAR(pictures.back().speed, c.lastSpeed, 1e-9);
    EXPECT_NEAR(pictures.back().wordX, c.lastX, 1e-6);
    EXPECT_EQ(pictures.back().speedText, c.lastSpeedText);
    EXPECT_EQ(Experiment.Run.FrameNumber, 10);
    EXPECT_TRUE(
        fs::is_regular_file(std::string(c.relativistic[0] == 'j' ? "WoRK" : "WoKK") + "0009.gif"));
}

// Classically the same acceleration and times give gamma_e * 0.9 and a longer way.
std::string NameOf(const AcceleratedCase& c) {
    return c.relativistic[0] == 'j' ? "Relativistic" : "Classical";
}
void PrintTo(const AcceleratedCase& c, std::ostream* os) {
    *os << NameOf(c);
}

INSTANTIATE_TEST_SUITE_P(Physics, AcceleratedRun,
                         ::testing::Values(AcceleratedCase{"j", 0.9, 300, " 0.900"},
                                           AcceleratedCase{"n", 0.9 / std::sqrt(0.19),
                                                           -50 + 0.81 / 0.19 * 350 / 2 /
                                                                     (1 / std::sqrt(0.19) - 1),
                                                           " 2.065"}),
                         case_name::Named());

TEST_F(RunTest, SinglePictureEndsAndEscapeStops) {
    StartRun(Answers({"j"}));  // single small picture: numbered, not saved
    Pictures();
    EXPECT_EQ(Experiment.Run.FrameNumber, 1);
    EXPECT_EQ(Experiment.Answers.PictureName, "WoKK0000.gif");
    EXPECT_FALSE(fs::exists("WoKK0000.gif"));
    EXPECT_EQ(StatusLeft, "");
    EXPECT_EQ(StatusRight, "");

    StartRun(Answers({"n", "n"}));
    while (Experiment.Run.FrameNumber < 2) {  // one saved picture names its file on the right
        StepExperiment();
    }
    EXPECT_EQ(StatusRight, "WoKK0001.gif");
    for (int i = 0; i < 5; ++i) {
        StepExperiment();
    }
    AddKey(27);
    StepExperiment();
    EXPECT_FALSE(Running);
    EXPECT_EQ(StatusLeft, Text(TextKey::StoppedMessage));
    EXPECT_EQ(StatusRight, "");
    EXPECT_EQ(Experiment.Run.FrameNumber, 2);
    EXPECT_FALSE(fs::exists("WoKK0002.gif"));

    StartRun(Answers({"j"}));  // starts from the top again
    EXPECT_EQ(Experiment.Run.CurrentRow, Experiment.Run.PicTop);
    EXPECT_EQ(StatusLeft, "");
}

// Keys typed while no run goes on, or left over from an earlier run, do not count for the next
// one; an ESC typed during the run stops it after the current row.
TEST_F(RunTest, OnlyKeysTypedDuringTheRunStopIt) {
    StartRun(Answers({"j"}));
    AddKey(27);
    AddKey(27);  // typed twice: the second one is left in the buffer
    StepExperiment();
    EXPECT_FALSE(Running);
    EXPECT_TRUE(Experiment.Run.Aborted);
    EXPECT_TRUE(KeyWaiting());

    AddKey('x');  // typed while nothing runs
    AddKey(27);
    StartRun(Answers({"j"}));
    Pictures();
    EXPECT_FALSE(Experiment.Run.Aborted);
    EXPECT_EQ(Experiment.Run.FrameNumber, 1);
    EXPECT_EQ(StatusLeft, "");
}

TEST_F(RunTest, UnwritableFileIsReportedAndTheRunGoesOn) {
    fs::create_directory("WoKK0000.gif");  // no file can be written under this name
    StartRun(Answers({"n", "n"}));
    while (Experiment.Run.FrameNumber < 1) {
        StepExperiment();
    }
    EXPECT_TRUE(Running);
    EXPECT_FALSE(Experiment.Run.LastPictureSaved);
    EXPECT_EQ(StatusRight, " Datei konnte nicht geschrieben werden: WoKK0000.gif");
    while (Experiment.Run.FrameNumber < 2) {
        StepExperiment();
    }
    EXPECT_TRUE(Experiment.Run.LastPictureSaved);
    EXPECT_EQ(StatusRight, "WoKK0001.gif");
    EXPECT_TRUE(fs::is_regular_file("WoKK0001.gif"));
}

TEST_F(RunTest, UnwritableSingleLargePictureStaysReportedAfterTheRun) {
    fs::create_directory("blocked.gif");
    platform.width = 300;  // a small drawing area keeps the large picture quick
    platform.height = 240;
    // single, colour, large, relativistic, camera, Doppler, x, y, z, focal length, turn,
    // vx, vy, vz, name, replace what has the name
    StartRun({"j", "", "j", "", "", "", "", "", "", "", "", "", "", "", "blocked.gif", "j"});
    Pictures();
    EXPECT_FALSE(Running);
    EXPECT_FALSE(Experiment.Run.LastPictureSaved);
    EXPECT_EQ(StatusRight, " Datei konnte nicht geschrieben werden: blocked.gif");
}

TEST_F(RunTest, NumbersFrom10000KeepAllDigits) {
    Experiment.Run.FrameNumber = 10000;
    StartRun(Answers({"n", "n"}));
    while (Experiment.Run.FrameNumber < 10001) {
        StepExperiment();
    }
    EXPECT_TRUE(fs::is_regular_file("WoKK10000.gif"));
    EXPECT_EQ(SequenceFileName(true, false, 0), "WoRW0000.gif");
    EXPECT_EQ(SequenceFileName(true, true, 7), "WoRK0007.gif");
    EXPECT_EQ(SequenceFileName(false, true, 1234), "WoKK1234.gif");
    EXPECT_EQ(SequenceFileName(false, false, 123456), "WoKW123456.gif");
}

TEST_F(RunTest, HeaderTextsOfTheDefaultUniformRun) {
    StartRun(Answers({"n", "n"}));
    StepExperiment();
    EXPECT_EQ(Experiment.Run.Moment.WordX, -50);
    EXPECT_EQ(TitleText, Text(TextKey::CalculationTitle));
    EXPECT_EQ(StatusLeft, Text(TextKey::EscapeHint));
}

}  // namespace
}  // namespace relcam::testing
