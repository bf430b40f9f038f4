#!/usr/bin/env bash
# Installs what is missing, builds relcam in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DRELCAM_BUILD_TESTS=OFF \
      -DRELCAM_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --target relcam
cd data && exec ../build/release/apps/relcam "$@"
