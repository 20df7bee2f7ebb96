#!/usr/bin/env bash
# The browser test: installs what is missing, builds the browser version (web/build.sh) and
# plays it in headless Chromium (web/browser_test.py). The menu is compared with the
# desktop build's own picture of it, drawn by DESKTOP_BIN (default build/zestoria), which
# also lists the levels the test opens one by one.
# Screenshots go to build-web/shots.
set -euo pipefail
cd "$(dirname "$0")/.."
WEB_TEST_DEPS=1 web/deps.sh
web/build.sh
OUT=$(realpath -m "${ZESTORIA_WEB_BUILD:-build-web}")
mkdir -p "$OUT/shots"
ref=()
desktop=${DESKTOP_BIN:-build/zestoria}
if [ -x "$desktop" ]; then
  data=$(mktemp -d)
  trap 'rm -rf "$data"' EXIT
  "$desktop" --headless --scene SceneMenu --frames 90 --window 1280x720 --seed 1 \
    --data-dir "$data" --screenshot "$OUT/shots/menu_desktop.png"
  ref=(--reference-menu "$OUT/shots/menu_desktop.png")
  # Every level is also opened in the browser and pictured (build-web/shots/level_GS*.png).
  ref+=(--levels "$("$desktop" --list-scenes | grep '^GS' | paste -sd,)")
fi
/usr/bin/python3 web/browser_test.py "$OUT/site" "$OUT/shots" --floor "$OUT/floor" "${ref[@]}"
