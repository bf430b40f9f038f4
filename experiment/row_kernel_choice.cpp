// Which build of the row kernel runs: the widest one that was built and that the processor has,
// or the one that RELCAM_ROW_KERNEL names, asked once. A plain test at the first picture rather
// than a choice made while the program loads, so that the sanitizers' run-time is ready by then.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "experiment/packet_rows.h"

namespace relcam {

bool Sse4RowKernelRuns() {
#if RELCAM_SSE4_KERNEL
    static const bool runs = __builtin_cpu_supports("sse4.1") != 0;
    return runs;
#else
    return false;
#endif
}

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

#if !RELCAM_SSE4_KERNEL
// Without the SSE4.1 build the baseline one serves under its name.
void RenderPacketRowsSse4(const PictureSetup& setup, int first, int last, std::uint8_t* pixels,
                          std::ptrdiff_t stride) {
    RenderPacketRowsBaseline(setup, first, last, pixels, stride);
}
#endif
#if !RELCAM_AVX2_KERNEL
// Without the AVX2 build the next widest serves under its name.
void RenderPacketRowsAvx2(const PictureSetup& setup, int first, int last, std::uint8_t* pixels,
                          std::ptrdiff_t stride) {
    RenderPacketRowsSse4(setup, first, last, pixels, stride);
}
#endif
#if !RELCAM_AVX512_KERNEL
// Without the AVX-512 build the next widest serves under its name.
void RenderPacketRowsAvx512(const PictureSetup& setup, int first, int last, std::uint8_t* pixels,
                            std::ptrdiff_t stride) {
    RenderPacketRowsAvx2(setup, first, last, pixels, stride);
}
#endif

const char* RowKernelName(RowKernel kernel) {
    switch (kernel) {
        case RowKernel::Avx512:
            return "avx512";
        case RowKernel::Avx2:
            return "avx2";
        case RowKernel::Sse4:
            return "sse4";
        case RowKernel::Baseline:
            break;
    }
    return "baseline";
}

bool RowKernelRuns(RowKernel kernel) {
    switch (kernel) {
        case RowKernel::Avx512:
            return Avx512RowKernelRuns();
        case RowKernel::Avx2:
            return Avx2RowKernelRuns();
        case RowKernel::Sse4:
            return Sse4RowKernelRuns();
        case RowKernel::Baseline:
            break;
    }
    return true;
}

RowKernel RowKernelFor(const char* asked, bool complain) {
    RowKernel widest = RowKernel::Avx512;
    while (!RowKernelRuns(widest)) {
        widest = static_cast<RowKernel>(static_cast<int>(widest) - 1);
    }
    if (asked == nullptr || *asked == '\0') {
        return widest;
    }
    for (const RowKernel kernel :
         {RowKernel::Baseline, RowKernel::Sse4, RowKernel::Avx2, RowKernel::Avx512}) {
        if (std::string_view(asked) != RowKernelName(kernel)) {
            continue;
        }
        // A kernel that this processor (or this build) lacks would stop the program at its first
        // instruction: the widest one below it serves instead.
        const RowKernel taken = kernel < widest ? kernel : widest;
        if (taken != kernel && complain) {
            std::fprintf(stderr, "RELCAM_ROW_KERNEL=%s: not here, the %s kernel runs\n", asked,
                         RowKernelName(taken));
        }
        return taken;
    }
    if (complain) {
        std::fprintf(
            stderr,
            "RELCAM_ROW_KERNEL=%s: unknown (baseline, sse4, avx2 or avx512), the %s kernel "
            "runs\n",
            asked, RowKernelName(widest));
    }
    return widest;
}

RowKernel ChosenRowKernel() {
    static const RowKernel chosen = RowKernelFor(std::getenv("RELCAM_ROW_KERNEL"), true);
    return chosen;
}

void RenderPacketRows(const PictureSetup& setup, int first, int last, std::uint8_t* pixels,
                      std::ptrdiff_t stride) {
    static const auto kernel = ChosenRowKernel() == RowKernel::Avx512 ? RenderPacketRowsAvx512
                               : ChosenRowKernel() == RowKernel::Avx2 ? RenderPacketRowsAvx2
                               : ChosenRowKernel() == RowKernel::Sse4 ? RenderPacketRowsSse4
                                                                      : RenderPacketRowsBaseline;
    kernel(setup, first, last, pixels, stride);
}

}  // namespace relcam
