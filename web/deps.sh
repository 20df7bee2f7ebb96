#!/bin/sh
# Installs from Debian what the browser build needs, only what is missing.
# Runs apt-get through sudo when not root.
set -eu

need=""
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# emscripten: the compiler; dpkg-dev: unpacks source packages (dpkg-source);
# cmake/make: the libraries' build systems; xz-utils: the source tarballs.
for p in emscripten dpkg-dev cmake make xz-utils; do
    have "$p" || need="$need $p"
done
# The browser test needs these (not used by build-libs.sh).
if [ "${WEB_TEST_DEPS:-0}" = 1 ]; then
    for p in chromium python3-websocket python3-fonttools; do
        have "$p" || need="$need $p"
    done
fi

if [ -z "$need" ]; then
    echo "deps.sh: everything is installed"
    exit 0
fi

SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
echo "deps.sh: installing$need"
$SUDO apt-get update -q
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $need
