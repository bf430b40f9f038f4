#!/usr/bin/env bash
# relcam for arm64, cross-built on a Debian 12 amd64 machine: Debian's aarch64-linux-gnu compilers
# with the arm64 libraries of its multiarch packages (installed beside the amd64 ones), the
# programs and the core's tests (geometry, kernel, experiment: the picture checksum table with
# every row kernel included) built into build/arm64, the tests run under qemu-user, and the arm64
# Debian package made with cpack and checked with lintian. Times under qemu mean nothing; the
# pixels must be amd64's. With --core only the libraries and their tests (no Qt, no package).
set -euo pipefail
cd "$(dirname "$0")/.."
core_only=false
[[ "${1:-}" == "--core" ]] && core_only=true
scripts/install-deps.sh --arm64
build=build/arm64
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
    -DCMAKE_BUILD_TYPE=Release -DRELCAM_BUILD_BENCH=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
    -DRELCAM_BUILD_WINDOW=$([[ $core_only == true ]] && echo OFF || echo ON) "${launcher[@]}" \
    >/dev/null
targets=(geometry_tests kernel_tests experiment_tests)
# (what the package installs: the programs and the changelog, not every test of the window)
[[ $core_only == true ]] || targets+=(relcam relcam-batch relcam_changelog)
cmake --build "$build" --target "${targets[@]}"

run() { qemu-aarch64 -L /usr/aarch64-linux-gnu "$@"; }
run "$build/tests/geometry/geometry_tests" --gtest_brief=1
run "$build/tests/kernel/kernel_tests" --gtest_brief=1
# The picture checksum table through the two ways that render on the calling thread: the
# window's row by row and the two-lane kernel itself (the baseline kernel here). Debian 12's
# qemu-user never returns from starting a thread of an arm64 program (a program that only starts
# and joins one thread hangs as well), so the table's ways through the row workers and the other
# tests that start threads cannot run under it.
run "$build/tests/experiment/experiment_tests" --gtest_brief=1 \
    --gtest_filter='EveryMode/PictureChecksumTest.WindowSteps*:EveryMode/PictureChecksumTest.BaselineKernel*'
echo "arm64: the core's tests passed under qemu-user"
[[ $core_only == true ]] && exit 0

# The package: the same file list and checks as amd64's (tests/package/check_deb.sh), for arm64.
work=$(mktemp -d /tmp/relcam-arm64-deb-XXXXXX)
trap 'rm -rf "$work"' EXIT
cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; exit 1; }
version=$(sed -n 's/^project(relcam VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb="$work/relcam_${version}_arm64.deb"
[[ -f $deb ]] || { echo "no $(basename "$deb"): $(ls "$work")" >&2; exit 1; }
dpkg-deb --info "$deb" | grep -E '^ (Architecture|Depends):'
dpkg-deb --contents "$deb" | awk '{print $NF}'
lintian --fail-on error "$deb"
mkdir -p build/arm64/package
cp "$deb" build/arm64/package/
echo "arm64: $(basename "$deb") built, lintian finds no error (build/arm64/package)"
