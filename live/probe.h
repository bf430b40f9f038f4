// The live view's pixel probe: which pixel of the frame is asked what it sees (a click or a tap
// on the picture, or the probe's keys on the focused picture), where that pixel stays when the
// picture's size or Compare changes, and its story in the current frame, as lines in the
// model's language. The front ends draw the marker and show the lines; the story is worked out
// by the core's pure ProbePixel, once per change, off the render threads.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "experiment/pixel_probe.h"
#include "live/model.h"

namespace relcam {

// Pixels the probe moves by a key (ProbeFastStep with Shift).
constexpr int ProbeStep = 1, ProbeFastStep = 10;

// The size of the frame's pictures, as the front end asks for a frame. A probed pixel keeps its
// place in the picture: it is scaled with the picture.
void SetPictureSize(LiveModel& model, PictureSize size);
// A click or a tap at (x, y) on picture `panel` of the frame, shown shownWidth x shownHeight
// screen pixels large with its top left corner at (0, 0): the pixel under it is probed.
void ProbeAt(LiveModel& model, int panel, double x, double y, double shownWidth,
             double shownHeight);
void ClearProbe(LiveModel& model);
// The probe's keys (PressKey hands them here): P probes the middle of the picture, or ends the
// probe; the arrows of the probe move it by ProbeStep pixels (ProbeFastStep with Shift).
void PressProbeKey(LiveModel& model, LiveKey key, bool shift);

// The probed pixel of the current frame: the panel held to the frame's pictures and the pixel to
// the picture's size (none when no pixel is probed).
std::optional<PixelPlace> ProbedPixel(const LiveModel& model);
// The probed pixel's story in the current frame: the picture of FramePanels at the size the front
// end asked for last, as the pixel itself is rendered.
std::optional<PixelStory> ProbeStory(const LiveSetupMaker& maker, const LiveModel& model);
// What the front ends show beside the picture: the story's lines in the model's language (in
// Compare the first names the picture), or, with no pixel probed, how to probe one.
std::vector<std::string> ProbeLines(const LiveModel& model, const std::optional<PixelStory>& story);

}  // namespace relcam
