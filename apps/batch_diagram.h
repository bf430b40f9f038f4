// relcam-batch's spacetime diagram (--diagram FILE.svg): the diagram of a single picture's moment
// (live/diagram.h), with the light of the pixel that --probe names, written as SVG once the
// picture is drawn. A run of more than one picture has no single moment: it is refused.
#pragma once

#include <ostream>
#include <string>

#include "apps/batch_probe.h"

namespace relcam {

struct DiagramRequest {
    bool on = false;
    std::string file;
};

// After picture `picture` (from 1) of the run: for the first, the diagram written or refused,
// reported on `out` (written) or on standard error (refused, not written) in the language of the
// run. False when it was refused or could not be written.
bool WriteRunDiagram(const DiagramRequest& request, const PixelProbeRequest& probe, int picture,
                     std::ostream& out);

}  // namespace relcam
