// The live view's link to the renderer: the set-up of one picture made from a record of answers
// for any picture size (on the GUI thread), and the rows of that picture rendered from the
// set-up alone (on any thread, any number at once).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "experiment/state.h"

namespace relcam {

struct LiveSetup;

// width x height pixels of the large picture's film, for the answers' switches, position,
// focal length and velocity. Writes no global.
std::shared_ptr<const LiveSetup> MakeLiveSetup(const TExperiment& answers, int width, int height);
// Rows firstRow..lastRow (row 0 at the top) as palette indices, row r at pixels + r * stride.
// cancel is read before each row; once it holds true no further row is begun.
void RenderLiveRows(const LiveSetup& setup, int firstRow, int lastRow, std::uint8_t* pixels,
                    std::ptrdiff_t stride, const std::atomic<bool>* cancel);

}  // namespace relcam
