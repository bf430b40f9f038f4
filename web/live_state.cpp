/*
 * Builds the page's JSON texts by joining strings: words go through JsonQuoted, fractional numbers
 * through JsonNumber, integers through std::to_string, and flags are written as bare true or
 * false. ControlState writes one control's object, and DescribeLiveState keys one such object per
 * control by its name. DescribeLiveFrame and DescribeProbe work out the frame's pictures, and the
 * probe's lines and spectrum strip, afresh from the model on each call.
 */
#include "web/live_state.h"

#include <vector>

#include "live/controls.h"
#include "live/probe.h"
#include "live/spectrum.h"
#include "live/value_text.h"

namespace relcam {

namespace {

std::string Flag(bool on) {
    return on ? "true" : "false";
}

// Every kind starts with "enabled"; a button adds nothing more.
std::string ControlState(const LiveModel& m, const ControlRow& row) {
    std::string json = "{\"enabled\":" + Flag(Enabled(m, row.control));
    switch (row.kind) {
        case ControlKind::Number:
            json += ",\"text\":" + JsonQuoted(NumberText(m, row.control)) +
                    ",\"number\":" + JsonNumber(NumberOf(m, row.control)) +
                    ",\"hint\":" + JsonQuoted(HintOf(m, row.control));
            break;
        case ControlKind::Slider:
            // A screen reader says the speed the position stands for.
            json += ",\"position\":" + std::to_string(SliderPositionOf(m)) +
                    ",\"text\":" + JsonQuoted(NumberText(m, LiveControl::Speed) + " c");
            break;
        case ControlKind::Radio:
        case ControlKind::Switch:
            json += ",\"checked\":" + Flag(Checked(m, row.control));
            break;
        case ControlKind::Word: {
            // Any word control other than FirstWord reads the second field; "invalid" is true for
            // any refusal but None.
            const WordField& word = m.words[row.control == LiveControl::FirstWord ? 0 : 1];
            json += ",\"text\":" + JsonQuoted(word.text) +
                    ",\"hint\":" + JsonQuoted(HintOf(m, row.control)) +
                    ",\"invalid\":" + Flag(word.refusal != WordRefusal::None);
            break;
        }
        case ControlKind::Button:
            break;
    }
    return json + "}";
}

}  // namespace

std::string DescribeLiveState(const LiveModel& m) {
    std::string json = "{\"values\":" + JsonQuoted(ValuesText(m.values)) +
                       ",\"language\":" + std::to_string(m.language) +
                       ",\"gamma\":" + JsonQuoted(GammaText(m)) + ",\"controls\":{";
    // Only the row sharing the first row's control goes without a leading comma.
    for (const ControlRow& row : LiveControls) {
        json += (row.control == LiveControls.front().control ? "" : ",") + JsonQuoted(row.name) +
                ":" + ControlState(m, row);
    }
    return json + "}}";
}

std::string DescribeLiveFrame(const LiveModel& m, PictureSize room, int labelHeight) {
    // The same size chain that relcam_live_frame sets on the model, so the reported size matches
    // it.
    const PictureSize size = FramePictureSize(m, PictureRoom(m, room, labelHeight));
    const std::vector<LiveValues> panels = FramePanels(m);
    std::string json = "{\"width\":" + std::to_string(size.width) +
                       ",\"height\":" + std::to_string(size.height) +
                       ",\"grey\":" + Flag(m.values.greyScale) +
                       ",\"language\":" + std::to_string(m.language) + ",\"panels\":[";
    std::string labels;
    // One pass fills panels and labels, so label i names panel i.
    for (std::size_t i = 0; i < panels.size(); ++i) {
        json += (i == 0 ? "" : ",") + JsonQuoted(ValuesText(panels[i]));
        labels += (i == 0 ? "" : ",") +
                  JsonQuoted(LiveTr(PanelLabel(m, i, panels.size()), m.language));
    }
    return json + "],\"labels\":[" + labels + "]}";
}

std::string DescribeProbe(const LiveSetupMaker& maker, const LiveModel& m) {
    const std::optional<PixelPlace> place = ProbedPixel(m);
    std::string json = "{\"place\":";
    // A three-number array when a pixel is probed, else JSON null.
    json += place ? "[" + std::to_string(place->panel) + "," + std::to_string(place->column) + "," +
                        std::to_string(place->row) + "]"
                  : "null";
    json += ",\"lines\":[";
    // Joins quoted lines with commas, without brackets; used for the probe's lines and the strip's
    // legend.
    const auto texts = [](const std::vector<std::string>& lines) {
        std::string list;
        for (const std::string& line : lines) {
            list += (list.empty() ? "" : ",") + JsonQuoted(line);
        }
        return list;
    };
    json += texts(ProbeLines(m, ProbeStory(maker, m)));
    const SpectrumStrip strip = MakeSpectrumStrip(maker, m);
    json += "],\"spectrum\":{\"shown\":" + Flag(strip.shown) +
            ",\"falseColours\":" + Flag(strip.falseColours) +
            ",\"title\":" + JsonQuoted(LiveTr(LiveText::Spectrum, m.language)) + ",\"visible\":[" +
            JsonNumber(VisibleFrom) + "," + JsonNumber(VisibleTo) +
            "],\"hatch\":" + std::to_string(HatchPeriod) + ",\"band\":[";
    // Samples cell centres: i = 0 gives 0.5/128 ≈ 0.0039 and i = 127 gives 127.5/128 ≈ 0.9961, so
    // neither end itself is sampled.
    constexpr int BandSamples = 128;
    for (int i = 0; i < BandSamples; ++i) {
        json += (i == 0 ? "" : ",") + std::to_string(BandIndex((i + 0.5) / BandSamples));
    }
    // Each side is [name, stripe, ground], ultraviolet before infrared.
    json += "],\"sides\":[[" + JsonQuoted(LiveTr(LiveText::Ultraviolet, m.language)) + "," +
            std::to_string(UvStripe) + "," + std::to_string(UvGround) + "],[" +
            JsonQuoted(LiveTr(LiveText::Infrared, m.language)) + "," + std::to_string(IrStripe) +
            "," + std::to_string(IrGround) + "]],\"marks\":[";
    for (std::size_t i = 0; i < strip.marks.size(); ++i) {
        const SpectrumMark& k = strip.marks[i];
        // The separator is wrapped in std::string because adding two bare literals would not
        // compile.
        json += std::string(i == 0 ? "" : ",") + "{\"word\":" + std::to_string(k.word) +
                ",\"emitted\":" + JsonNumber(StripPlace(k.emittedNm)) +
                ",\"lowest\":" + JsonNumber(StripPlace(k.lowestNm)) +
                ",\"highest\":" + JsonNumber(StripPlace(k.highestNm)) + "}";
    }
    // Closes the marks, adds the legend lines, then closes the spectrum and outer objects.
    return json + "],\"lines\":[" + texts(strip.lines) + "]}}";
}

}  // namespace relcam
