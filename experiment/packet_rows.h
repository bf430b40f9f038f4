// The row kernel: rows of a picture cast four (or eight) rays at a time (see
// geometry/ray_packet.h), each pixel's colour then found by PixelIndex. Runs that surely see
// nothing, or one face of a letter or one floor cell throughout (run_sight.h), are written
// without casting their rays; the runs of a band of rows are bounded together first, and halved
// while a half is settled so, so that the sky, a face or a cell is settled for many rows at once
// and only the pixels along edges are cast. It reads only the set-up.
// One source, built for vector units of two doubles (the baseline kernel: any x86-64 processor,
// any arm64 one, WebAssembly) and, on x86-64 where the build allows, once more for processors
// with SSE4.1 (two doubles a register too, with single-instruction blends and roundings), once
// for those with AVX2 and once for those with AVX-512; all give the same bytes, and
// RenderPacketRows takes the fastest one that the processor runs, or the one RELCAM_ROW_KERNEL
// names.
#pragma once

#include <cstddef>
#include <cstdint>

#include "experiment/picture_setup.h"

namespace relcam {

// Rows first .. last (0 at the top) of the picture: row r into pixels[r * stride ..
// r * stride + Width - 1]. The rows are the same however a picture's rows are split up; a band
// of neighbouring rows is faster than its rows one by one.
void RenderPacketRows(const PictureSetup& setup, int first, int last, std::uint8_t* pixels,
                      std::ptrdiff_t stride);

// The builds of it. The SSE4.1 one may be called only where Sse4RowKernelRuns(), the AVX2 one
// only where Avx2RowKernelRuns(), the AVX-512 one (eight rays a packet) only where
// Avx512RowKernelRuns().
void RenderPacketRowsBaseline(const PictureSetup& setup, int first, int last, std::uint8_t* pixels,
                              std::ptrdiff_t stride);
void RenderPacketRowsSse4(const PictureSetup& setup, int first, int last, std::uint8_t* pixels,
                          std::ptrdiff_t stride);
void RenderPacketRowsAvx2(const PictureSetup& setup, int first, int last, std::uint8_t* pixels,
                          std::ptrdiff_t stride);
void RenderPacketRowsAvx512(const PictureSetup& setup, int first, int last, std::uint8_t* pixels,
                            std::ptrdiff_t stride);
bool Sse4RowKernelRuns();    // built, and the processor has SSE4.1
bool Avx2RowKernelRuns();    // built, and the processor has AVX2
bool Avx512RowKernelRuns();  // built, and the processor has AVX-512 (its foundation)

// The builds by name, narrowest first.
enum class RowKernel { Baseline, Sse4, Avx2, Avx512 };
const char* RowKernelName(RowKernel kernel);  // "baseline", "sse4", "avx2", "avx512"
bool RowKernelRuns(RowKernel kernel);         // built, and the processor has it
// The kernel that runs where RELCAM_ROW_KERNEL is `asked` (null or empty: not set): the one named
// where it runs here, else the widest below it; the widest that runs where nothing or an unknown
// name is asked. With `complain`, a name not followed is said on stderr.
RowKernel RowKernelFor(const char* asked, bool complain);
// The kernel RenderPacketRows runs, from the environment, asked once.
RowKernel ChosenRowKernel();

}  // namespace relcam
