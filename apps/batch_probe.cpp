/*
 * Reads the pixel named by --probe and, after each picture, prints that pixel's story as one line
 * of JSON. ReadProbePixel switches the request on only when both numbers parse. TellProbedPixel
 * checks them against the size of the picture in progress, which is only known then.
 */
#include "apps/batch_probe.h"

#include <charconv>
#include <iostream>

#include "experiment/picture_setup.h"
#include "experiment/pixel_probe.h"
#include "experiment/stepping.h"

namespace relcam {

namespace {

// The whole text must be one decimal number from 0. from_chars refuses blanks and a plus sign,
// gives an error on overflow, and leaves next short of end for text like "12a".
bool ReadWhole(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc{} && next == end && value >= 0;
}

}  // namespace

// A refused text may already have changed column, but on stays false, so no probe is made.
bool ReadProbePixel(std::string_view text, PixelProbeRequest& request) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || !ReadWhole(text.substr(0, comma), request.column) ||
        !ReadWhole(text.substr(comma + 1), request.row)) {
        return false;
    }
    request.on = true;
    return true;
}

void TellProbedPixel(const PixelProbeRequest& request, std::ostream& out) {
    if (!request.on) {
        return;
    }
    const PictureSetup& setup = PictureInProgressSetup();
    // Negative values cannot occur here because ReadWhole refuses them, so only the upper bounds
    // are checked, for every picture of the run.
    if (request.column >= setup.Width || request.row >= setup.Height) {
        std::cerr << "relcam-batch: --probe " << request.column << "," << request.row
                  << " lies outside the picture of " << setup.Width << "x" << setup.Height
                  << " pixels\n";
        return;
    }
    out << PixelStoryJson(ProbePixel(setup, request.column, request.row)) << "\n";
    out.flush();
}

}  // namespace relcam
