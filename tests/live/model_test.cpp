// The live model's pieces that the behaviour table does not show: the values' text round trip
// and what a bad text leaves, the controls' description for the web page, the recording's frame
// delays, and the overlay lines with the exact label.
#include "live/model.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "experiment/run_answers.h"
#include "live/controls.h"
#include "live/link.h"
#include "live/overlay.h"
#include "live/recording.h"
#include "live/value_text.h"

using namespace relcam;

namespace {

void ExpectSameValues(const LiveValues& a, const LiveValues& b) {
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.direction, b.direction);
    EXPECT_EQ(a.vz, b.vz);
    EXPECT_EQ(a.askedSpeed, b.askedSpeed);
    EXPECT_EQ(a.velocity.X, b.velocity.X);
    EXPECT_EQ(a.velocity.Y, b.velocity.Y);
    EXPECT_EQ(a.velocity.Z, b.velocity.Z);
    EXPECT_EQ(a.velocity.Length, b.velocity.Length);
    EXPECT_EQ(a.cameraMoves, b.cameraMoves);
    EXPECT_EQ(a.relativistic, b.relativistic);
    EXPECT_EQ(a.greyScale, b.greyScale);
    EXPECT_EQ(a.exact, b.exact);
    EXPECT_EQ(a.wordX, b.wordX);
    EXPECT_EQ(a.focalLength, b.focalLength);
    EXPECT_EQ(a.heading, b.heading);
    EXPECT_EQ(a.pitch, b.pitch);
    EXPECT_EQ(a.allAround, b.allAround);
    EXPECT_TRUE(a.firstWord == b.firstWord);
    EXPECT_TRUE(a.secondWord == b.secondWord);
}

}  // namespace

TEST(LiveValueText, RoundTripsEveryValueExactly) {
    LiveModel m = MakeLiveModel(StartAnswers(), 2);
    SetSwitch(m, LiveControl::Relativistic, true);
    TypeNumber(m, LiveControl::Speed, "0.87654321");
    TypeNumber(m, LiveControl::Direction, "123.4");
    TypeNumber(m, LiveControl::Vz, "0.1");
    TypeNumber(m, LiveControl::FieldOfView, "33.3");
    TypeNumber(m, LiveControl::Heading, "-12.5");
    TypeWord(m, 0, "Licht uhr");
    SetSwitch(m, LiveControl::Exact, true);
    // A velocity off the speed's grid, as an answered start velocity is.
    m.values.velocity = MakeVector(-0.1 / 3, 0.7, 1e-17);
    const ValuesReading read = ReadValuesText(ValuesText(m.values), LiveValues{});
    EXPECT_TRUE(read.ignored.empty());
    ExpectSameValues(read.values, m.values);
}

TEST(LiveValueText, TakesWhatItCanAndNamesTheRest) {
    const LiveValues base = MakeLiveModel(StartAnswers(), 1).values;
    const ValuesReading read = ReadValuesText(
        "v=1&speed=0.5&direction=1e400&zzz=1&exact=2&word1=AB1-C&heading=NaN&x=-70&&pitch", base);
    EXPECT_EQ(read.values.speed, 0.5);
    EXPECT_EQ(read.values.wordX, -70);
    EXPECT_EQ(read.values.direction, base.direction);
    EXPECT_EQ(read.values.heading, base.heading);
    EXPECT_EQ(read.ignored, (std::vector<std::string>{"direction=1e400", "zzz=1", "exact=2",
                                                      "word1=AB1-C", "heading=NaN", "pitch"}));
}

TEST(LiveControls, DescriptionNamesEveryControlWithItsTexts) {
    const nlohmann::json d = nlohmann::json::parse(DescribeControls());
    ASSERT_EQ(d["controls"].size(), LiveControlCount);
    for (const auto& c : d["controls"]) {
        const std::string name = c["name"];
        EXPECT_NE(ControlNamed(name), LiveControl::Count) << name;
        ASSERT_TRUE(d["texts"].contains(c["label"].get<std::string>())) << name;
        EXPECT_EQ(d["texts"][c["label"].get<std::string>()].size(), 2u);
        if (c["kind"] == "number") {
            EXPECT_LT(c["min"].get<double>(), c["max"].get<double>()) << name;
        }
    }
    EXPECT_EQ(d["picture"]["width"], 544);
    EXPECT_EQ(d["picture"]["height"], 352);
}

// Each frame stands in the film for as long as it stood on screen: its delay is told by the
// next frame's time, and the last frame gets the film's usual delay.
TEST(LiveRecordingTest, EachFrameKeepsItsOwnTimeOnScreen) {
    const std::string name = ::testing::TempDir() + "live_recording_test.gif";
    LiveRecording recording;
    ASSERT_TRUE(recording.Start(name, 4, 2, false));
    for (const auto& [colour, at] : {std::pair{1, 0}, {2, 100}, {3, 350}}) {
        ASSERT_TRUE(recording.AddFrame(
            std::vector<std::uint8_t>(8, static_cast<std::uint8_t>(colour)), 4, 2, false, at));
    }
    ASSERT_TRUE(recording.Stop());
    int error = 0;
    GifFileType* gif = DGifOpenFileName(name.c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    ASSERT_EQ(gif->ImageCount, 3);
    const int delays[] = {10, 25, 10};
    for (int i = 0; i < 3; ++i) {
        GraphicsControlBlock block{};
        DGifSavedExtensionToGCB(gif, i, &block);
        EXPECT_EQ(block.DelayTime, delays[i]) << i;
        EXPECT_EQ(gif->SavedImages[i].RasterBits[0], i + 1) << i;
    }
    DGifCloseFile(gif, &error);
    std::remove(name.c_str());
}

TEST(LiveOverlay, AnExactPictureCarriesTheRunsLabel) {
    LiveModel m = MakeLiveModel(StartAnswers(), 2);
    SetSwitch(m, LiveControl::Relativistic, true);
    TypeNumber(m, LiveControl::Speed, "0.5");
    SetSwitch(m, LiveControl::Exact, true);
    const std::vector<OverlayLine> lines = OverlayLines(m.values, 2);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, "exact in every direction");
    EXPECT_EQ(lines.back().baseline, 3 * OverlayLineHeight + 3);
    SetSwitch(m, LiveControl::Relativistic, false);  // classical: no other model to name
    EXPECT_NE(OverlayLines(m.values, 2).back().text, "exact in every direction");
    for (const OverlayPatch& patch : OverlayPatches(m.values, 1)) {
        EXPECT_EQ(patch.x, OverlayCharWidth);
        EXPECT_EQ(patch.height, GlyphHeight);
        for (const std::uint8_t index : patch.indices) {
            EXPECT_TRUE(index == OverlayWhite || index == OverlayBlack);
        }
    }
}

// A prepared view travels as a link: every control comes back as it was; a link that is wrong
// or from another version is read as far as it goes, limited as if typed, never NaN.
TEST(LiveLink, CarriesEveryControlAndNamesWhatItIgnored) {
    LiveModel prepared = MakeLiveModel(StartAnswers(), 1);
    SetSwitch(prepared, LiveControl::Relativistic, true);
    SetSwitch(prepared, LiveControl::WordsMove, true);
    TypeNumber(prepared, LiveControl::Speed, "0.93");
    TypeNumber(prepared, LiveControl::Direction, "160");
    TypeNumber(prepared, LiveControl::Vz, "0.1");
    TypeNumber(prepared, LiveControl::WordY, "12.5");
    TypeNumber(prepared, LiveControl::FieldOfView, "90");
    TypeNumber(prepared, LiveControl::Heading, "-30");
    TypeWord(prepared, 0, "Licht uhr");
    SetSwitch(prepared, LiveControl::Exact, true);
    SetSwitch(prepared, LiveControl::Doppler, true);
    SetSwitch(prepared, LiveControl::Compare, true);
    SetSwitch(prepared, LiveControl::Diagram, true);
    SetSwitch(prepared, LiveControl::DiagramWordsFrame, true);
    LiveModel opened = MakeLiveModel(StartAnswers(), 1);
    const LinkReading read =
        OpenViewLink(opened, "https://school.example/relcam/#" + ViewLinkQuery(prepared));
    EXPECT_TRUE(read.found);
    EXPECT_TRUE(read.ignored.empty()) << IgnoredNote(read, 2);
    for (const ControlRow& row : LiveControls) {
        EXPECT_EQ(NumberText(opened, row.control), NumberText(prepared, row.control))
            << row.name;
        EXPECT_EQ(Checked(opened, row.control), Checked(prepared, row.control)) << row.name;
    }
    EXPECT_TRUE(opened.values.firstWord == prepared.values.firstWord);
    // Written by hand and copied from a browser's address bar: letters beyond ASCII encoded.
    OpenViewLink(opened, "https://school.example/relcam/#v=1&word1=STRA%C3%9F-E");
    EXPECT_EQ(opened.values.firstWord.Letters, "STRASSE");

    const LinkReading bad =
        OpenViewLink(opened, "#v=2&rel=1&speed=abc&dir=1e308&zzz=1&word2=X1&speed=1.5");
    EXPECT_EQ(bad.ignored, (std::vector<std::string>{"v=2", "zzz=1", "speed=abc", "word2=X1"}));
    EXPECT_EQ(opened.values.speed, MaxRelativisticSpeed);  // limited as if typed
    EXPECT_TRUE(std::isfinite(opened.values.velocity.X) && std::isfinite(opened.values.direction));
    EXPECT_NE(IgnoredNote(bad, 1).find("zzz=1"), std::string::npos);
    const LiveValues before = opened.values;
    EXPECT_FALSE(OpenViewLink(opened, "some text on the clipboard").found);
    EXPECT_EQ(opened.values.speed, before.speed);
}

// A number beyond a field's limits is held there and says so; the start values clear it.
TEST(LiveModelInput, AValueBeyondItsFieldIsHeldWithAHint) {
    LiveModel m = MakeLiveModel(StartAnswers(), 2);
    SetSwitch(m, LiveControl::Relativistic, true);
    TypeNumber(m, LiveControl::Speed, "0.5");
    TypeNumber(m, LiveControl::Direction, "1e308");
    EXPECT_TRUE(std::isfinite(m.values.velocity.X) && std::isfinite(m.values.velocity.Y));
    EXPECT_EQ(HintOf(m, LiveControl::Direction), "Held within -1000000 … 1000000.");
    TypeNumber(m, LiveControl::Direction, "30");
    EXPECT_EQ(HintOf(m, LiveControl::Direction), "");
    TypeNumber(m, LiveControl::WordX, "-1e9");
    EXPECT_NE(HintOf(m, LiveControl::WordX), "");
    ResetToStart(m);
    EXPECT_EQ(HintOf(m, LiveControl::WordX), "");
}
