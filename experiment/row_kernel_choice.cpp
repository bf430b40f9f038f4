// Which build of the row kernel runs: the widest one that was built and that the processor has,
// asked once. A plain test at the first picture rather than a choice made while the program
// loads, so that the sanitizers' run-time is ready by then.
#include "experiment/packet_rows.h"

namespace relcam {

bool Avx2RowKernelRuns() {
#if RELCAM_AVX2_KERNEL
    static const bool runs = __builtin_cpu_supports("avx2") != 0;
    return runs;
#else
    return false;
#endif
}

bool Avx512RowKernelRuns() {
#if RELCAM_AVX512_KERNEL
    static const bool runs = __builtin_cpu_supports("avx512f") != 0;
    return runs;
#else
    return false;
#endif
}

#if !RELCAM_AVX2_KERNEL
// Without the AVX2 build the portable one serves under its name.
void RenderPacketRowsAvx2(const PictureSetup& setup, int first, int last, std::uint8_t* pixels,
                          std::ptrdiff_t stride) {
    RenderPacketRowsPortable(setup, first, last, pixels, stride);
}
#endif
#if !RELCAM_AVX512_KERNEL
// Without the AVX-512 build the next widest serves under its name.
void RenderPacketRowsAvx512(const PictureSetup& setup, int first, int last,
                            std::uint8_t* pixels, std::ptrdiff_t stride) {
    RenderPacketRowsAvx2(setup, first, last, pixels, stride);
}
#endif

void RenderPacketRows(const PictureSetup& setup, int first, int last, std::uint8_t* pixels,
                      std::ptrdiff_t stride) {
    static const auto kernel = Avx512RowKernelRuns() ? RenderPacketRowsAvx512
                               : Avx2RowKernelRuns() ? RenderPacketRowsAvx2
                                                     : RenderPacketRowsPortable;
    kernel(setup, first, last, pixels, stride);
}

}  // namespace relcam
