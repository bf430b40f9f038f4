#!/usr/bin/env bash
# Installs the Debian 12 packages that relcam needs; with --web also emscripten for the web page,
# with --test also the packages that only the tests use (the web page's included). Installs
# nothing when everything is already there.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config qt6-base-dev libxkbcommon-dev fonts-liberation
          qt6-translations-l10n dpkg-dev libgtest-dev libgmock-dev googletest libbenchmark-dev)
# The web page: emscripten with Debian's node and the node modules its optimizer loads.
web_packages=(emscripten nodejs node-acorn)
if [[ "${1:-}" == "--web" ]]; then
    packages+=("${web_packages[@]}")
fi
if [[ "${1:-}" == "--test" ]]; then
    packages+=(libgif-dev giflib-tools xvfb xdotool x11-utils matchbox-window-manager
               imagemagick xclip clang libclang-rt-14-dev python3 python3-pil lintian nlohmann-json3-dev
               "${web_packages[@]}" chromium chromium-driver python3-selenium)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
