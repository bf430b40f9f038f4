// Which build of the row kernel runs: the AVX2 one where it was built and the processor has it,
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

#if !RELCAM_AVX2_KERNEL
// Without the AVX2 build the portable one serves under both names.
void RenderPacketRowAvx2(const PictureSetup& setup, int row, std::uint8_t* out) {
    RenderPacketRowPortable(setup, row, out);
}
#endif

void RenderPacketRow(const PictureSetup& setup, int row, std::uint8_t* out) {
    static const auto kernel = Avx2RowKernelRuns() ? RenderPacketRowAvx2 : RenderPacketRowPortable;
    kernel(setup, row, out);
}

}  // namespace relcam
