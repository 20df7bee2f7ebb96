#!/usr/bin/env bash
# Installs the Debian packages that are missing, and configures and builds a build folder.
# Sourced by ./play (the game's own packages) and ./test (those and the test tools).
zestoria_game_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libpng-dev libbox2d-dev
  fonts-dejavu-core fonts-noto-color-emoji
)
# What only the tests, the benchmarks and the real-window checks need.
zestoria_test_packages=(
  libgtest-dev libbenchmark-dev
  xvfb xauth
)

# zestoria_install_deps PACKAGE...: installs those of the packages that are missing.
zestoria_install_deps() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# zestoria_configure DIR CMAKE_OPTION...: configures DIR with these options. An existing
# folder keeps its build type and compiled files; only the options given change.
zestoria_configure() {
  local dir="$1"; shift
  local type=()
  [ -f "$dir/CMakeCache.txt" ] || type=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  cmake -S "$(dirname "${BASH_SOURCE[0]}")/.." -B "$dir" "${type[@]}" "$@" >/dev/null
}

# zestoria_build DIR [--target NAME...]: builds DIR with all cores (or ZESTORIA_JOBS).
zestoria_build() {
  local dir="$1"; shift
  cmake --build "$dir" -j "${ZESTORIA_JOBS:-$(nproc)}" "$@"
}
