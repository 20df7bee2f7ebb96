#!/usr/bin/env bash
# Installs from Debian what the browser build needs, only what is missing (through sudo
# when not root). WEB_TEST_DEPS=1 adds what the browser test needs.
set -euo pipefail
source "$(dirname "$0")/../tools/deps.sh"

# emscripten: the compiler; dpkg-dev: unpacks source packages (dpkg-source); cmake/make:
# the libraries' build systems; xz-utils: the source tarballs; python3-fonttools and the
# two font packages: the fonts the page ships, cut down to what the game draws;
# librsvg2-bin: renders the app's icons; brotli: the site's compressed copies.
web_build_packages=(emscripten dpkg-dev cmake make xz-utils python3-fonttools
                    fonts-dejavu-core fonts-noto-color-emoji librsvg2-bin brotli)
# A real browser, driven through its DevTools protocol.
web_test_packages=(chromium python3-websocket)

if [ "${WEB_TEST_DEPS:-0}" = 1 ]; then
  zestoria_install_deps "${web_build_packages[@]}" "${web_test_packages[@]}"
else
  zestoria_install_deps "${web_build_packages[@]}"
fi
