// The row kernel: a row of a picture cast four (or eight) rays at a time (see
// geometry/ray_packet.h), each pixel's colour then found by PixelIndex; runs of a row that surely
// see nothing, or one face of a letter throughout (run_sight.h), are written without casting
// their rays. It reads only the set-up.
// It is built for any x86-64 processor and, where the build allows, once more for processors with
// AVX2 and once for those with AVX-512; all give the same bytes, and RenderPacketRow takes the
// fastest one that the processor runs.
#pragma once

#include <cstdint>

#include "experiment/picture_setup.h"

namespace relcam {

// Row `row` (0 at the top) of the picture into out[0 .. Width - 1].
void RenderPacketRow(const PictureSetup& setup, int row, std::uint8_t* out);

// The builds of it. The AVX2 one may be called only where Avx2RowKernelRuns(), the AVX-512 one
// (eight rays a packet) only where Avx512RowKernelRuns().
void RenderPacketRowPortable(const PictureSetup& setup, int row, std::uint8_t* out);
void RenderPacketRowAvx2(const PictureSetup& setup, int row, std::uint8_t* out);
void RenderPacketRowAvx512(const PictureSetup& setup, int row, std::uint8_t* out);
bool Avx2RowKernelRuns();    // built, and the processor has AVX2
bool Avx512RowKernelRuns();  // built, and the processor has AVX-512 (its foundation)

}  // namespace relcam
