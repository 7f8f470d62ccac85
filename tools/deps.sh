#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when
# any is missing. Sourced by ./play and ./test.
set -euo pipefail

GROOVE_PACKAGES=(
  build-essential cmake ninja-build pkg-config git python3
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  fonts-dejavu-core
)

# The web build and its browser tests: Debian's emscripten, binaryen (whose
# wasm-opt makes the module smaller), a headless chromium, node (whose npm
# installs playwright-core into node_modules/) and fonttools, which cuts the
# game font down to the characters it shows.
GROOVE_WEB_PACKAGES=(emscripten binaryen chromium nodejs python3-fonttools)

# Optional for the build (CMake skips what needs them, with a message): the
# peer physics engine the engine benchmark is set beside, and a virtual X
# display for measuring the game in a real window where there is no screen.
GROOVE_BENCH_PACKAGES=(libbox2d-dev xvfb)

groove_install_missing() {
  local missing=()
  for p in "${GROOVE_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The web packages, npm when node came without it, and the project's npm
# packages (package-lock.json) in node_modules/ when they are missing or older
# than the lock file.
groove_install_web() {
  local extra=()
  command -v npm >/dev/null 2>&1 || extra+=(npm)
  groove_install_missing "${GROOVE_WEB_PACKAGES[@]}" "${extra[@]}"
  local root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  local stamp="$root/node_modules/.package-lock.json"
  if [ ! -f "$stamp" ] || [ "$root/package-lock.json" -nt "$stamp" ]; then
    echo "Installing npm packages from package-lock.json into node_modules/"
    (cd "$root" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}
