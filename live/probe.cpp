/*
 * Keeps the probed pixel in the model and keeps it meaningful as the frame changes. Clicks, taps
 * and keys set or move the stored place, and SetPictureSize rescales it when the front end changes
 * the picture's size. ProbedPixel clamps the place to the current panels and size on every read.
 * ProbeStory and ProbeLines use that clamped place to probe the panel's picture setup and to word
 * the result.
 */
#include "live/probe.h"

#include <algorithm>
#include <cmath>

#include "live/picture.h"

namespace relcam {

namespace {

int PanelCount(const LiveModel& m) {
    return m.compare ? 2 : 1;
}

// Where a pixel of a picture of size `from` lies in one of size `to`: the same point of the
// picture (the middle of the pixel scaled), held within it.
int Scaled(int at, int from, int to) {
    if (from <= 0 || to <= 0) {
        return 0;
    }
    // The middle of the pixel is scaled and then floored. Example: column 100 of 544, scaled to
    // 1088, gives 100.5 * 1088 / 544 = 201.
    const double scaled = (at + 0.5) * to / from;
    return std::clamp(static_cast<int>(std::floor(scaled)), 0, to - 1);
}

}  // namespace

void SetPictureSize(LiveModel& m, PictureSize size) {
    if (size.width <= 0 || size.height <= 0 || size == m.pictureSize) {
        return;
    }
    if (m.probe) {
        // The probe is scaled from the old size, so pictureSize may change only after this.
        m.probe->column = Scaled(m.probe->column, m.pictureSize.width, size.width);
        m.probe->row = Scaled(m.probe->row, m.pictureSize.height, size.height);
    }
    m.pictureSize = size;
}

void ProbeAt(LiveModel& m, int panel, double x, double y, double shownWidth, double shownHeight) {
    if (!(shownWidth > 0 && shownHeight > 0 && std::isfinite(x) && std::isfinite(y))) {
        return;
    }
    const PictureSize size = m.pictureSize;
    const auto pixel = [](double at, double shown, int pixels) {
        // Example: x = 100 on a picture shown 272 wide with 544 pixels gives floor(100 / 272 *
        // 544) = 200. Clicks on the edge or outside it are clamped to the border pixel.
        return std::clamp(static_cast<int>(std::floor(at / shown * pixels)), 0, pixels - 1);
    };
    m.probe = PixelPlace{std::clamp(panel, 0, PanelCount(m) - 1), pixel(x, shownWidth, size.width),
                         pixel(y, shownHeight, size.height)};
}

void ClearProbe(LiveModel& m) {
    m.probe.reset();
}

void PressProbeKey(LiveModel& m, LiveKey key, bool shift) {
    const PictureSize size = m.pictureSize;
    if (key == LiveKey::Probe) {
        if (m.probe) {
            m.probe.reset();
        } else {
            m.probe = PixelPlace{0, size.width / 2, size.height / 2};
        }
        return;
    }
    // A move without a probed pixel starts in the middle.
    PixelPlace place = ProbedPixel(m).value_or(PixelPlace{0, size.width / 2, size.height / 2});
    const int step = shift ? ProbeFastStep : ProbeStep;
    switch (key) {
        case LiveKey::ProbeLeft:
            place.column -= step;
            break;
        case LiveKey::ProbeRight:
            place.column += step;
            break;
        case LiveKey::ProbeUp:
            place.row -= step;
            break;
        case LiveKey::ProbeDown:
            place.row += step;
            break;
        // Any other key leaves the probe unchanged.
        default:
            return;
    }
    place.column = std::clamp(place.column, 0, size.width - 1);
    place.row = std::clamp(place.row, 0, size.height - 1);
    m.probe = place;
}

std::optional<PixelPlace> ProbedPixel(const LiveModel& m) {
    if (!m.probe) {
        return std::nullopt;
    }
    // Compare ended: the probe stays on the one picture left.
    PixelPlace place = *m.probe;
    place.panel = std::clamp(place.panel, 0, PanelCount(m) - 1);
    place.column = std::clamp(place.column, 0, m.pictureSize.width - 1);
    place.row = std::clamp(place.row, 0, m.pictureSize.height - 1);
    return place;
}

std::optional<PixelStory> ProbeStory(const LiveSetupMaker& maker, const LiveModel& m) {
    const std::optional<PixelPlace> place = ProbedPixel(m);
    if (!place) {
        return std::nullopt;
    }
    const std::vector<LiveValues> panels = FramePanels(m);
    const LiveValues& values = panels[static_cast<std::size_t>(place->panel)];
    const PictureSetup setup = maker.Setup(values, m.pictureSize.width, m.pictureSize.height);
    return ProbePixel(setup, place->column, place->row);
}

std::vector<std::string> ProbeLines(const LiveModel& m, const std::optional<PixelStory>& story) {
    if (!story) {
        return {std::string(LiveTr(LiveText::ProbeOff, m.language)),
                std::string(LiveTr(LiveText::ProbeHint, m.language))};
    }
    std::vector<std::string> lines = PixelStoryLines(*story, m.language);
    const std::optional<PixelPlace> place = ProbedPixel(m);
    const LiveText label =
        PanelLabel(m, static_cast<std::size_t>(place ? place->panel : 0), FramePanels(m).size());
    // A label exists only with two panels, so a single picture's lines stay as they are.
    if (label != LiveText::None && !lines.empty()) {
        lines.front() = std::string(LiveTr(label, m.language)) + ": " + lines.front();
    }
    return lines;
}

}  // namespace relcam
