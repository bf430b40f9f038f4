// What the page shows of the live view's model, as JSON texts for the page's script: the state
// of every control after an action (number texts, checked, enabled, hints, the slider, gamma, the
// word fields, the values as text), and what the next frame is to show (the size and the values
// of each picture). The page shows these as they are and keeps no rule of its own.
#pragma once

#include <string>

#include "live/model.h"
#include "live/picture.h"

namespace relcam {

// {"values": ValuesText, "language": 1|2, "gamma": text, "controls": {name: {...}}}; a control
// has "enabled", a number field "text", "number" and "hint", the slider "position" and "text",
// a switch or radio "checked", a word field "text", "hint" and "invalid".
std::string DescribeLiveState(const LiveModel& model);

// {"width", "height", "grey", "language", "panels": [ValuesText...], "labels": [text...]}: the
// pictures of the next frame when the view has `room` pixels for them (full size), labelHeight
// pixels of them above the pictures for their labels in Compare.
std::string DescribeLiveFrame(const LiveModel& model, PictureSize room, int labelHeight);

// {"place": [panel, column, row] or null, "lines": [text...], "spectrum": {...}}: the probed
// pixel and its story's lines (live/probe.h), and the spectrum strip (live/spectrum.h): whether it
// is shown, its title, the visible band's ends and colours, the hatching of the two sides with
// their names, each mark's word and places along the strip, and the legend.
std::string DescribeProbe(const LiveSetupMaker& maker, const LiveModel& model);

}  // namespace relcam
