// The invisible light: where the photograph is black because a word's light was shifted out of
// the visible band, the hatched picture shows that word in the false colours of the side the
// probe finds its light on, and leaves every other pixel as it was; the strip's legend names
// the same side.
#include "live/spectrum.h"

#include <gtest/gtest.h>

#include "experiment/run_answers.h"
#include "live/picture.h"
#include "live/probe.h"

using namespace relcam;

namespace {

bool Hatched(std::uint8_t index, bool ultraviolet) {
    return ultraviolet ? index == UvStripe || index == UvGround
                       : index == IrStripe || index == IrGround;
}

}  // namespace

TEST(LiveSpectrum, LightOutsideTheBandIsHatchedOnItsSide) {
    const RunAnswers answers = StartAnswers();
    const LiveSetupMaker maker(answers);
    // The words coming towards the camera (ultraviolet) and going away from it (infrared).
    for (const char* direction : {"0", "180"}) {
        LiveModel m = MakeLiveModel(answers, 2);
        SetSwitch(m, LiveControl::Relativistic, true);
        SetSwitch(m, LiveControl::WordsMove, true);
        SetSwitch(m, LiveControl::Doppler, true);
        TypeNumber(m, LiveControl::Speed, "0.9");
        TypeNumber(m, LiveControl::Direction, direction);
        const PictureSize size{LivePictureWidth, LivePictureHeight};
        PictureSize composed;
        const std::vector<std::uint8_t> plain = RenderLiveFrame(answers, m, size, composed, 2);
        SetSwitch(m, LiveControl::InvisibleLight, true);
        const std::vector<std::uint8_t> shown = RenderLiveFrame(answers, m, size, composed, 2);
        int hatched = 0;
        for (int row = 100; row < size.height; row += 7) {
            for (int column = 0; column < size.width; column += 5) {
                const std::size_t at = static_cast<std::size_t>(row) * size.width + column;
                ProbeAt(m, 0, column + 0.5, row + 0.5, size.width, size.height);
                const PixelStory story = *ProbeStory(maker, m);
                const bool invisible = story.Object == SeenObject::Word && !story.Visible;
                if (invisible && plain[at] == 0) {
                    EXPECT_TRUE(Hatched(shown[at], story.ReceivedNm < 380))
                        << direction << " at " << column << ", " << row;
                    ++hatched;
                } else {
                    EXPECT_EQ(shown[at], plain[at]) << direction << " at " << column << ", " << row;
                }
            }
        }
        EXPECT_GT(hatched, 50) << direction;
        const SpectrumStrip strip = MakeSpectrumStrip(maker, m);
        ASSERT_EQ(strip.lines.size(), 2u);
        EXPECT_TRUE(strip.falseColours);
        const std::string side = direction == std::string("0") ? " UV" : " IR";
        EXPECT_NE(strip.lines[0].find(side), std::string::npos) << strip.lines[0];
        for (const SpectrumMark& mark : strip.marks) {
            EXPECT_EQ(mark.highestNm < 380, direction == std::string("0")) << mark.highestNm;
        }
    }
}
