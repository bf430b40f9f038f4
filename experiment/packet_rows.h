// The row kernel: a row of a picture cast four rays at a time (see geometry/ray_packet.h), each
// pixel's colour then found by PixelIndex. It reads only the set-up.
#pragma once

#include <cstdint>

#include "experiment/picture_setup.h"

namespace relcam {

// Row `row` (0 at the top) of the picture into out[0 .. Width - 1].
void RenderPacketRow(const PictureSetup& setup, int row, std::uint8_t* out);

}  // namespace relcam
