/*
 * Marks pixels of invisible light with diagonal stripes and builds the spectrum strip shown beside
 * the picture. StripPlace maps a wavelength to a place along the strip, and BandIndex turns that
 * place into a palette index. MakeSpectrumStrip probes a coarse grid of the frame's last panel. It
 * gathers, for each word and emitted wavelength, the range of received wavelengths, and writes one
 * line for each of words 1 and 2.
 */
#include "live/spectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "experiment/picture_setup.h"
#include "experiment/pixel_probe.h"
#include "live/picture.h"

namespace relcam {

void HatchInvisibleLight(std::uint8_t* rows, int width, int first, int last) {
    for (int y = first; y <= last; ++y) {
        std::uint8_t* row = rows + static_cast<std::size_t>(y - first) * width;
        for (int x = 0; x < width; ++x) {
            // Pixels whose x + y falls in the first half of each HatchPeriod form the stripe, so
            // the stripes run diagonally; only the two invisible colours are replaced.
            const bool stripe = (x + y) % HatchPeriod < HatchPeriod / 2;
            if (row[x] == InvisibleUvColour) {
                row[x] = stripe ? UvStripe : UvGround;
            } else if (row[x] == InvisibleIrColour) {
                row[x] = stripe ? IrStripe : IrGround;
            }
        }
    }
}

double StripPlace(double nm) {
    if (nm < 380) {
        // Ultraviolet is placed on a log scale from UvEndNm up to 380 nm and mapped onto 0 to
        // VisibleFrom; shorter waves sit at 0.
        const double decades = std::log10(std::max(nm, UvEndNm) / UvEndNm);
        return VisibleFrom * std::clamp(decades / std::log10(380 / UvEndNm), 0.0, 1.0);
    }
    if (nm > 780) {
        // Infrared is placed on a log scale from 780 nm up to IrEndNm and mapped onto VisibleTo to
        // 1; longer waves sit at 1.
        const double decades = std::log10(std::min(nm, IrEndNm) / 780);
        return VisibleTo + (1 - VisibleTo) * decades / std::log10(IrEndNm / 780);
    }
    // Visible light is placed linearly: 580 nm lands halfway between VisibleFrom and VisibleTo.
    return VisibleFrom + (VisibleTo - VisibleFrom) * (nm - 380) / 400;
}

std::uint8_t BandIndex(double place) {
    // Example: place 0.5 gives 127.5, rounded to 128; the ends are held to 1 and 252.
    const double index = std::nearbyint(std::clamp(place, 0.0, 1.0) * 255);
    return static_cast<std::uint8_t>(std::clamp(index, 1.0, 252.0));  // 0 is black
}

namespace {

// The grid the picture is sampled on: enough to meet every letter of words that fill a good
// part of the picture, few enough to cost little at every change.
constexpr int SampleColumns = 24, SampleRows = 16;

std::string Nanometres(double nm) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", nm);
    return text;
}

LiveText Band(double nm) {
    return nm < 380 ? LiveText::Ultraviolet : nm > 780 ? LiveText::Infrared : LiveText::None;
}

}  // namespace

SpectrumStrip MakeSpectrumStrip(const LiveSetupMaker& maker, const LiveModel& m) {
    SpectrumStrip strip;
    const std::vector<LiveValues> panels = FramePanels(m);
    // The last panel is the relativistic picture or the photograph in Compare, and the only
    // picture otherwise.
    const LiveValues& values = panels.back();
    strip.shown = !values.greyScale;
    strip.falseColours = values.invisibleLight && values.doppler && !values.measured;
    if (!strip.shown) {
        return strip;
    }
    const PictureSize size = m.pictureSize;
    const PictureSetup setup = maker.Setup(values, size.width, size.height);
    for (int j = 0; j < SampleRows; ++j) {
        for (int i = 0; i < SampleColumns; ++i) {
            // These are the sample cells' centres. Example: a picture 544 wide gives column 11 for
            // i = 0 and column 532 for i = 23.
            const int column = (2 * i + 1) * size.width / (2 * SampleColumns);
            const int row = (2 * j + 1) * size.height / (2 * SampleRows);
            const PixelStory story = ProbePixel(setup, column, row);
            if (story.Object != SeenObject::Word || !story.HasWavelength) {
                continue;
            }
            // What the picture shows: the shifted light only where its Doppler switch is on.
            const double received = setup.Doppler ? story.ReceivedNm : story.EmittedNm;
            // A mark stands for one word's one emitted wavelength; repeated samples only widen its
            // received range.
            auto mark = std::find_if(strip.marks.begin(), strip.marks.end(), [&](const auto& k) {
                return k.word == story.Word && k.emittedNm == story.EmittedNm;
            });
            if (mark == strip.marks.end()) {
                strip.marks.push_back({story.Word, story.EmittedNm, received, received});
            } else {
                mark->lowestNm = std::min(mark->lowestNm, received);
                mark->highestNm = std::max(mark->highestNm, received);
            }
        }
    }
    std::sort(strip.marks.begin(), strip.marks.end(), [](const auto& a, const auto& b) {
        return a.word != b.word ? a.word < b.word : a.emittedNm < b.emittedNm;
    });
    const LiveLanguage language = m.language;
    for (int word = 1; word <= 2; ++word) {
        std::string line = LiveTr(LiveText::SpectrumWord, language, std::to_string(word)) + ": ";
        std::string emitted, received;
        for (const SpectrumMark& k : strip.marks) {
            if (k.word != word) {
                continue;
            }
            emitted += (emitted.empty() ? "" : ", ") + Nanometres(k.emittedNm) + " nm";
            std::string range = Nanometres(k.lowestNm);
            // A range shows one number when both of its ends round to the same nanometre.
            if (Nanometres(k.highestNm) != range) {
                range += "–" + Nanometres(k.highestNm);
            }
            range += " nm";
            // Outside the band: on which side (once for a range that lies there as a whole).
            const LiveText low = Band(k.lowestNm), high = Band(k.highestNm);
            if (low != LiveText::None) {
                range += " " + std::string(LiveTr(low, language));
            }
            if (high != LiveText::None && high != low) {
                range += " " + std::string(LiveTr(high, language));
            }
            received += (received.empty() ? "" : ", ") + range;
        }
        // A word that no sample met gets the not-seen text.
        if (emitted.empty()) {
            line += LiveTr(LiveText::SpectrumNotSeen, language);
        } else {
            line += std::string(LiveTr(LiveText::SpectrumEmitted, language)) + " " + emitted +
                    "; " + std::string(LiveTr(LiveText::SpectrumReceived, language)) + " " +
                    received;
        }
        strip.lines.push_back(line);
    }
    return strip;
}

}  // namespace relcam
