// The film of a sequence: what the run notes, the offered name, and the film made of the saved
// pictures, read back through giflib and compared with the numbered pictures.
#include "experiment/sequence_film.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "experiment/state.h"
#include "experiment/stepping.h"
#include "kernel/console.h"
#include "tests/experiment/fixture.h"

namespace relcam::testing {
namespace {

namespace fs = std::filesystem;

struct Slurped {
    int frames = -1;
    std::vector<int> delays;
    std::vector<std::vector<std::uint8_t>> indices;
};

Slurped Slurp(const std::string& name) {
    Slurped s;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(name.c_str(), &error);
    if (gif == nullptr) {
        return s;
    }
    if (DGifSlurp(gif) == GIF_OK) {
        s.frames = gif->ImageCount;
        for (int i = 0; i < gif->ImageCount; ++i) {
            GraphicsControlBlock control{};
            s.delays.push_back(
                DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK ? control.DelayTime : -1);
            const SavedImage& image = gif->SavedImages[i];
            s.indices.emplace_back(image.RasterBits, image.RasterBits + image.ImageDesc.Width *
                                                                            image.ImageDesc.Height);
        }
    }
    DGifCloseFile(gif, &error);
    return s;
}

class SequenceFilmTest : public ExperimentTest {
  protected:
    // A uniform sequence of five small pictures, x = -50 ... -10 (German defaults otherwise).
    void RunFivePictures() {
        std::deque<std::string> answers = {"n", "n", "", "", "", "", "", "", "", "", "", "", "-10"};
        answers.resize(30);
        StartRun(answers);
        StepToEnd();
        ASSERT_FALSE(Running);
    }
};

TEST_F(SequenceFilmTest, FilmOfTheSavedPicturesInOrder) {
    fs::create_directory("WoKK0002.gif");  // this picture can't be saved
    RunFivePictures();
    ASSERT_EQ(LastSequence.pictures.size(), 5u);
    EXPECT_EQ(SavedPictureCount(LastSequence), 4);
    EXPECT_TRUE(SequenceFilmReady());
    EXPECT_EQ(SequenceFilmName(LastSequence), "WoKK0000-0004.gif");

    const FilmResult result = WriteSequenceFilm(LastSequence, "WoKK0000-0004.gif", 7);
    EXPECT_EQ(result.outcome, FilmResult::Outcome::Written);
    EXPECT_EQ(result.frames, 4);
    EXPECT_EQ(result.leftOut, std::vector<std::string>{"WoKK0002.gif"});
    const Slurped film = Slurp("WoKK0000-0004.gif");
    ASSERT_EQ(film.frames, 4);
    EXPECT_EQ(film.delays, (std::vector<int>{7, 7, 7, 14}));  // the last one held twice as long
    const char* pictures[] = {"WoKK0000.gif", "WoKK0001.gif", "WoKK0003.gif", "WoKK0004.gif"};
    for (int i = 0; i < 4; ++i) {
        const Slurped picture = Slurp(pictures[i]);
        ASSERT_EQ(picture.frames, 1);
        EXPECT_TRUE(film.indices[static_cast<std::size_t>(i)] == picture.indices[0]) << i;
    }
    EXPECT_NE(film.indices[0], film.indices[3]);  // the pictures do differ

    // The next run forgets this one: a single picture makes no sequence.
    std::deque<std::string> single = {"j"};
    single.resize(30);
    StartRun(single);
    StepToEnd();
    EXPECT_TRUE(LastSequence.pictures.empty());
    EXPECT_FALSE(SequenceFilmReady());
}

TEST_F(SequenceFilmTest, FailuresWriteNothingAndLeaveThePicturesAlone) {
    RunFivePictures();
    const auto before = fs::last_write_time("WoKK0003.gif");
    const auto size = fs::file_size("WoKK0003.gif");

    // A folder that does not exist, and a name that is one of the run's own pictures.
    EXPECT_EQ(WriteSequenceFilm(LastSequence, "no such folder/film.gif", 10).outcome,
              FilmResult::Outcome::WriteFailed);
    EXPECT_FALSE(fs::exists("no such folder"));
    EXPECT_EQ(WriteSequenceFilm(LastSequence, "./WoKK0003.gif", 10).outcome,
              FilmResult::Outcome::IsRunPicture);
    if (fs::exists("/dev/full")) {
        EXPECT_EQ(WriteSequenceFilm(LastSequence, "/dev/full", 10).outcome,
                  FilmResult::Outcome::WriteFailed);
    }
    EXPECT_EQ(fs::last_write_time("WoKK0003.gif"), before);
    EXPECT_EQ(fs::file_size("WoKK0003.gif"), size);

    // Pictures removed or spoiled after the run are left out; with none left there is no film.
    fs::remove("WoKK0001.gif");
    std::ofstream("WoKK0004.gif") << "GIF87a";
    FilmResult result = WriteSequenceFilm(LastSequence, "film.gif", 10);
    EXPECT_EQ(result.outcome, FilmResult::Outcome::Written);
    EXPECT_EQ(result.leftOut, (std::vector<std::string>{"WoKK0001.gif", "WoKK0004.gif"}));
    EXPECT_EQ(Slurp("film.gif").frames, 3);
    for (const char* name : {"WoKK0000.gif", "WoKK0002.gif", "WoKK0003.gif"}) {
        fs::remove(name);
    }
    result = WriteSequenceFilm(LastSequence, "empty.gif", 10);
    EXPECT_EQ(result.outcome, FilmResult::Outcome::NoPictures);
    EXPECT_EQ(result.leftOut.size(), 5u);
    EXPECT_FALSE(fs::exists("empty.gif"));
}

}  // namespace
}  // namespace relcam::testing
