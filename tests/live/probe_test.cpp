// The live view's probe: which pixel is asked (click, keys, a new size, Compare ended) and that
// its story is the story of the pixel in the frame shown, in whichever picture of a Compare.
#include "live/probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "experiment/renderer.h"
#include "experiment/run_answers.h"
#include "live/model_diagram.h"
#include "live/picture.h"

using namespace relcam;

namespace {

LiveModel FastModel() {
    LiveModel m = MakeLiveModel(StartAnswers(), 1);
    SetSwitch(m, LiveControl::Relativistic, true);
    SetSwitch(m, LiveControl::WordsMove, true);
    SetSwitch(m, LiveControl::Doppler, true);
    TypeNumber(m, LiveControl::Speed, "0.9");
    return m;
}

}  // namespace

TEST(LiveProbe, ClickKeysSizeAndCompareKeepThePixelInThePicture) {
    LiveModel m = FastModel();
    ProbeAt(m, 0, 136, 88, 272, 176);  // a picture shown at half size: its middle
    ASSERT_TRUE(ProbedPixel(m));
    EXPECT_EQ(*ProbedPixel(m), (PixelPlace{0, 272, 176}));
    PressKey(m, LiveKey::ProbeLeft, false);
    PressKey(m, LiveKey::ProbeUp, true);
    EXPECT_EQ(*ProbedPixel(m), (PixelPlace{0, 271, 166}));
    // Held within the picture at its edge.
    for (int i = 0; i < 40; ++i) {
        PressKey(m, LiveKey::ProbeRight, true);
    }
    EXPECT_EQ(ProbedPixel(m)->column, LivePictureWidth - 1);
    // A picture twice as large: the same point of it.
    SetPictureSize(m, {2 * LivePictureWidth, 2 * LivePictureHeight});
    EXPECT_EQ(*ProbedPixel(m), (PixelPlace{0, 2 * LivePictureWidth - 1, 333}));
    // The right picture of a Compare, and back to one picture.
    SetPictureSize(m, {LivePictureWidth, LivePictureHeight});
    SetSwitch(m, LiveControl::Compare, true);
    ProbeAt(m, 1, 10, 10, LivePictureWidth, LivePictureHeight);
    EXPECT_EQ(*ProbedPixel(m), (PixelPlace{1, 10, 10}));
    SetSwitch(m, LiveControl::Compare, false);
    EXPECT_EQ(*ProbedPixel(m), (PixelPlace{0, 10, 10}));
    // P ends the probe, and P again probes the middle; R keeps it.
    PressKey(m, LiveKey::Probe, false);
    EXPECT_FALSE(ProbedPixel(m));
    EXPECT_EQ(ProbeLines(m, ProbeStory(LiveSetupMaker(StartAnswers()), m)).size(), 2u);
    PressKey(m, LiveKey::Probe, false);
    PressKey(m, LiveKey::Reset, false);
    EXPECT_EQ(*ProbedPixel(m), (PixelPlace{0, LivePictureWidth / 2, LivePictureHeight / 2}));
}

// The story tells the pixel of the frame as rendered: its colour is the frame's index there,
// in the measured picture and the photograph of a Compare alike, and it follows the speed.
TEST(LiveProbe, TheStoryIsThatOfTheFramesPixel) {
    const RunAnswers answers = StartAnswers();
    const LiveSetupMaker maker(answers);
    LiveModel m = FastModel();
    SetSwitch(m, LiveControl::CompareMeasured, true);
    SetSwitch(m, LiveControl::Compare, true);
    const PictureSize size{LivePictureWidth, LivePictureHeight};
    for (const char* speed : {"0.9", "0.3"}) {
        TypeNumber(m, LiveControl::Speed, speed);
        PictureSize composed;
        const std::vector<std::uint8_t> frame = RenderLiveFrame(answers, m, size, composed, 1);
        int words = 0;
        for (int panel = 0; panel < 2; ++panel) {
            // Below the overlay's lines.
            for (int row = 120; row < size.height; row += 23) {
                for (int column = 0; column < size.width; column += 17) {
                    ProbeAt(m, panel, column + 0.5, row + 0.5, size.width, size.height);
                    const std::optional<PixelStory> story = ProbeStory(maker, m);
                    ASSERT_TRUE(story);
                    const int x = panel * (size.width + ComparisonGap) + column;
                    ASSERT_EQ(story->Colour,
                              frame[static_cast<std::size_t>(row) * composed.width + x])
                        << speed << " panel " << panel << " at " << column << ", " << row;
                    words += story->Object == SeenObject::Word;
                    if (story->Object != SeenObject::Sky) {
                        EXPECT_EQ(story->LightTravels, panel == 1);
                    }
                }
            }
        }
        EXPECT_GT(words, 10) << speed;
    }
    // In the model's language, the picture named in a Compare.
    const std::vector<std::string> lines = ProbeLines(m, ProbeStory(maker, m));
    EXPECT_EQ(lines.front().rfind("fotografiert: Pixel (", 0), 0u) << lines.front();
}

// The diagram draws the probed pixel's light where the pixel is one of the photograph it shows:
// with the probe's time, and not for a pixel of the measured picture beside it.
TEST(LiveProbe, TheDiagramTakesThePhotographsPixelOnly) {
    const RunAnswers answers = StartAnswers();
    LiveModel m = FastModel();
    SetPictureSize(m, {LivePictureWidth, LivePictureHeight});
    SetSwitch(m, LiveControl::CompareMeasured, true);
    SetSwitch(m, LiveControl::Compare, true);
    const auto probeLines = [&](int panel) {
        ProbeAt(m, panel, 300, 200, LivePictureWidth, LivePictureHeight);
        const std::optional<PixelStory> probe = DiagramProbe(answers, m);
        const Diagram d = ModelDiagram(answers, m, probe ? &*probe : nullptr);
        return std::count_if(d.lines.begin(), d.lines.end(),
                             [](const DiagramLine& l) { return l.role == DiagramRole::Probe; });
    };
    EXPECT_EQ(probeLines(0), 0);  // the measured picture: no light of its own
    EXPECT_GT(probeLines(1), 0);
    const std::optional<PixelStory> probe = DiagramProbe(answers, m);
    ASSERT_TRUE(probe && probe->LightTravels);
    EXPECT_EQ(probe->EmittedAt, ProbeStory(LiveSetupMaker(answers), m)->EmittedAt);
}
