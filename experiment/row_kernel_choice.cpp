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
void RenderPacketRowAvx2(const PictureSetup& setup, int row, std::uint8_t* out) {
    RenderPacketRowPortable(setup, row, out);
}
#endif
#if !RELCAM_AVX512_KERNEL
// Without the AVX-512 build the next widest serves under its name.
void RenderPacketRowAvx512(const PictureSetup& setup, int row, std::uint8_t* out) {
    RenderPacketRowAvx2(setup, row, out);
}
#endif

void RenderPacketRow(const PictureSetup& setup, int row, std::uint8_t* out) {
    static const auto kernel = Avx512RowKernelRuns() ? RenderPacketRowAvx512
                               : Avx2RowKernelRuns() ? RenderPacketRowAvx2
                                                     : RenderPacketRowPortable;
    kernel(setup, row, out);
}

}  // namespace relcam
