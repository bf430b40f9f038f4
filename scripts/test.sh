#!/usr/bin/env bash
# Installs what is missing (test tools included), builds relcam and runs every test with ctest,
# once in a plain build and once under AddressSanitizer and UndefinedBehaviorSanitizer; the
# renderer's tests, the batch checks and the live view, which render on several threads, also
# under ThreadSanitizer. The sanitizer build renders with the portable row kernel, the plain one with
# the processor's widest.
# Exits non-zero when a build or a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test

jobs=$(nproc)
run_suite() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}
# The threaded parts only: the picture tests, the batch program and the live view.
run_threaded() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs" --target experiment_tests relcam-batch window_live_view_test
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" \
        -R 'Picture|SetupFromAnswers|Renderer|RowWorkers|batch\.|window\.live_view'
}

run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [[ "${RELCAM_SKIP_SANITIZERS:-0}" != 1 ]]; then
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DRELCAM_SANITIZE=ON -DRELCAM_BUILD_BENCH=OFF
    TSAN_OPTIONS=halt_on_error=1 \
        run_threaded build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRELCAM_TSAN=ON -DRELCAM_BUILD_BENCH=OFF
fi
