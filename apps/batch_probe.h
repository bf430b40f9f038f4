// relcam-batch's probe into its pictures (--probe X,Y): the story of one pixel of every picture
// of a run, printed as one line of JSON after the picture is drawn (experiment/pixel_probe.h).
#pragma once

#include <ostream>
#include <string_view>

namespace relcam {

struct PixelProbeRequest {
    bool on = false;
    int column = 0, row = 0;  // from 0 at the picture's top left corner
};

// Reads "X,Y", two whole numbers from 0 separated by a comma; false for anything else.
bool ReadProbePixel(std::string_view text, PixelProbeRequest& request);

// When asked for: the story of the requested pixel of the picture just drawn, as one line of
// JSON on `out`; a pixel outside the picture is reported on standard error instead.
void TellProbedPixel(const PixelProbeRequest& request, std::ostream& out);

}  // namespace relcam
