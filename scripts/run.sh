#!/usr/bin/env bash
# Installs what is missing, builds relcam in Release and starts it in the folder this script was
# called from: its pictures, films and snapshots land there, and it finds its information texts
# beside the build (build/release/share/relcam).
set -euo pipefail
here=$PWD
cd "$(dirname "$0")/.."
source=$PWD
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DRELCAM_BUILD_TESTS=OFF \
      -DRELCAM_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --target relcam
cd "$here" && exec "$source/build/release/apps/relcam" "$@"
