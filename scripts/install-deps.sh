#!/usr/bin/env bash
# Installs the Debian 12 packages that relcam needs; with --web also emscripten for the web page,
# with --test also the packages that only the tests use (the web page's included), with --arm64
# the cross-compilers, qemu-user and the arm64 libraries (Debian's multiarch: the arm64
# architecture is added, its packages install beside the amd64 ones) for scripts/arm64.sh.
# Installs nothing when everything is already there.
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

arm64_packages=(g++-aarch64-linux-gnu qemu-user libgtest-dev:arm64 libgif-dev:arm64
                qt6-base-dev:arm64 libxkbcommon-dev:arm64 dpkg-dev lintian)
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
if [[ "${1:-}" == "--arm64" ]]; then
    packages+=("${arm64_packages[@]}")
    if ! dpkg --print-foreign-architectures | grep -qx arm64; then
        $sudo dpkg --add-architecture arm64
        $sudo apt-get update -qq
    fi
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
