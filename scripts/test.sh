#!/usr/bin/env bash
# Installs what is missing (test tools included), builds relcam and runs every test with ctest,
# once in a plain build and once under AddressSanitizer and UndefinedBehaviorSanitizer; the
# renderer's tests, the batch checks and the live view, which render on several threads, also
# under ThreadSanitizer. Every build renders with the processor's widest row kernel, and the
# picture tests hold the narrower ones to the same pixels. The web page is built first and tested under Node and in Chromium.
# A failing suite does not stop the others; the last line counts the tests of all of them
# ("N passed, N failed"). Exits non-zero when a build or a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test

jobs=$(nproc)
passed=0 failed=0 status=0
# The closing line, also after a build that failed.
trap 'echo "$passed passed, $failed failed"' EXIT
# Runs ctest with the arguments and adds its summary's counts to the totals.
run_ctest() {
    local log rc counted
    log=$(mktemp)
    set +e
    ctest "$@" | tee "$log"
    rc=${PIPESTATUS[0]}
    set -e
    counted=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
    rm -f "$log"
    if [[ $counted =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
        failed=$((failed + BASH_REMATCH[1]))
        passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
    elif [[ $rc -ne 0 ]]; then
        failed=$((failed + 1))  # ctest itself failed
    fi
    [[ $rc -eq 0 ]] || status=1
}
run_suite() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    run_ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}
# The threaded parts only: the picture tests, the batch program and the live view.
run_threaded() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs" --target experiment_tests relcam-batch window_live_view_test
    run_ctest --test-dir "$dir" --output-on-failure -j "$jobs" \
        -R 'Picture|SetupFromAnswers|Renderer|RowWorkers|batch\.|window\.live_view'
}

# The web page: the engine built to WebAssembly with its checksum tests under Node; the page
# itself is tested in headless Chromium beside the plain build's relcam-batch (web.e2e).
run_web() {
    export NODE_PATH=/usr/share/nodejs  # emscripten's optimizer needs Debian's node modules
    emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/web -j "$jobs" --target relcam_engine web_checksum_tests
    run_ctest --test-dir build/web --output-on-failure
}

run_web
run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRELCAM_WEB_SITE="$PWD/build/web/site"
if [[ "${RELCAM_SKIP_SANITIZERS:-0}" != 1 ]]; then
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DRELCAM_SANITIZE=ON -DRELCAM_BUILD_BENCH=OFF
    TSAN_OPTIONS=halt_on_error=1 \
        run_threaded build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRELCAM_TSAN=ON -DRELCAM_BUILD_BENCH=OFF
fi
exit "$status"
