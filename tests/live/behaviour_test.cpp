// The behaviour table played through the live model itself: every sequence of the user's actions
// ends in the values and the frame the table says (the desktop and the web page are held to the
// same table). RELCAM_BEHAVIOUR_PRINT=1 prints each case's values and checksum.
#include "tests/live/behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "experiment/run_answers.h"
#include "live/model.h"
#include "live/model_diagram.h"
#include "live/picture.h"
#include "live/probe.h"

using namespace relcam;
using namespace relcam::behaviour;

namespace {

// The width of the picture a drag is made on, in pixels; the model turns by the fraction of it.
constexpr double DragWidth = 544;

// Play applies one table step through the same model calls the controls use. A Key step presses
// every LiveKeys row with that name, and none if no row matches. A Switch step calls SetSwitch
// only when the switch differs from the asked state, so a step that names the current state does
// nothing.
void Play(LiveModel& model, const Step& step) {
    switch (step.kind) {
        case Step::Kind::Key:
            for (const KeyRow& key : LiveKeys) {
                if (key.name == step.control) {
                    PressKey(model, key.key, step.on);
                }
            }
            break;
        case Step::Kind::Type:
            TypeNumber(model, ControlNamed(step.control), step.text);
            break;
        case Step::Kind::Switch:
            if (Checked(model, ControlNamed(step.control)) != step.on) {
                SetSwitch(model, ControlNamed(step.control), step.on);
            }
            break;
        case Step::Kind::Word:
            // Any control name other than "first-word" types into the second word, index 1.
            TypeWord(model, step.control == "first-word" ? 0 : 1, step.text);
            break;
        case Step::Kind::Slider:
            // The slider's position travels in dx and is truncated toward zero, so 3.7 becomes
            // position 3.
            SetSliderPosition(model, static_cast<int>(step.dx));
            break;
        case Step::Kind::Drag:
            StartLookDrag(model);
            // Both offsets are scaled by the width, so a step of 0.25 is a drag of 136 pixels on
            // the 544-pixel picture.
            DragLook(model, step.dx * DragWidth, step.dy * DragWidth, DragWidth);
            EndLookDrag(model);
            break;
        case Step::Kind::Reset:
            PressKey(model, LiveKey::Reset, false);
            break;
        case Step::Kind::Probe: {
            // On the picture at its own size.
            const PictureSize size = model.pictureSize;
            // The fractions become pixels of the model's current picture size: with a width of
            // 544, x = 0.5 clicks at column 272.
            ProbeAt(model, step.panel, step.dx * size.width, step.dy * size.height, size.width,
                    size.height);
            break;
        }
    }
}

// Writes 16 zero-padded lowercase hex digits, the table's checksum form. The 20-byte buffer holds
// the 16 digits and the terminator.
std::string Hex(std::uint64_t value) {
    char text[20];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

}  // namespace

// Each case starts from a fresh model built from the same answers, so no case sees another's
// steps.
TEST(LiveBehaviour, EveryCaseEndsInItsValuesAndFrame) {
    const bool print = std::getenv("RELCAM_BEHAVIOUR_PRINT") != nullptr;
    const RunAnswers answers = StartAnswers();
    for (const Case& c : ReadTable(RELCAM_BEHAVIOUR_TABLE)) {
        SCOPED_TRACE(c.name);
        LiveModel model = MakeLiveModel(answers, 1);
        for (const Step& step : c.steps) {
            Play(model, step);
        }
        for (const auto& [name, value] : c.expect) {
            const LiveControl control = ControlNamed(name);
            ASSERT_NE(control, LiveControl::Count) << name;
            // To the decimals the field shows, or the case's own tolerance.
            const double shown = 0.5 * std::pow(10.0, -RowOf(control).decimals);
            EXPECT_NEAR(ShownValue(model, control), value, std::max(shown, c.tolerance)) << name;
        }
        for (const std::string& name : c.hints) {
            EXPECT_FALSE(HintOf(model, ControlNamed(name)).empty()) << name;
        }
        if (c.diagramChecked) {
            EXPECT_EQ(model.diagram, c.diagramShown);
            if (c.diagramShown) {
                const Diagram diagram = ModelDiagram(answers, model, nullptr);
                EXPECT_EQ(diagram.title, c.diagramTitle);
                ASSERT_FALSE(diagram.notes.empty());
                EXPECT_EQ(diagram.notes[0], c.diagramNote);
            }
        }
        if (c.checkProbe) {
            const std::optional<PixelPlace> place = ProbedPixel(model);
            // The table lists three numbers (panel, column, row) when a pixel was probed and none
            // otherwise. A failure of this ASSERT leaves the whole test, so later cases do not
            // run.
            ASSERT_EQ(place.has_value(), c.probe.size() == 3);
            if (place) {
                EXPECT_EQ(place->panel, c.probe[0]);
                EXPECT_NEAR(place->column, c.probe[1], c.probeTolerance);
                EXPECT_NEAR(place->row, c.probe[2], c.probeTolerance);
            }
        }
        // The probe's lines are joined with newlines, so a case's story text may span a line
        // break.
        std::string story;
        for (const std::string& line :
             ProbeLines(model, ProbeStory(LiveSetupMaker(answers), model))) {
            story += line + "\n";
        }
        EXPECT_NE(story.find(c.story), std::string::npos) << story;
        if (print && c.checkProbe) {
            std::printf("%s", story.c_str());
        }
        // RenderLiveFrame fills in the size of the composed frame, which is only printed.
        PictureSize composed;
        const std::vector<std::uint8_t> frame = RenderLiveFrame(
            answers, model, FramePictureSize(model, {LivePictureWidth, LivePictureHeight}),
            composed, 2);
        const std::string checksum = Hex(FrameChecksum(frame));
        if (print) {
            std::printf("%-70s %s %dx%d\n", c.name.c_str(), checksum.c_str(), composed.width,
                        composed.height);
        }
        // An empty checksum skips the frame comparison, as for drags, whose pixels vary.
        if (!c.checksum.empty()) {
            EXPECT_EQ(checksum, c.checksum);
        }
    }
}
