#!/usr/bin/env bash
# Builds relcam's web page (the engine compiled to WebAssembly with Debian's emscripten, and
# the page's static files) into build/web/site and serves that folder on
# http://127.0.0.1:8080/ (PORT=... for another port). The folder can be copied as it is to any
# web space. With --build it only builds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web
# Emscripten's optimizer needs Debian's node modules.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/web --target relcam_engine
site=build/web/site
[[ "${1:-}" == "--build" ]] && exit 0
port=${PORT:-8080}
echo "relcam in the browser: http://127.0.0.1:$port/"
echo "(the folder $site can be copied to any web space; Ctrl+C ends the server)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
