#!/usr/bin/env bash
# The browser test: installs what is missing, builds the browser version (web/build.sh) and
# plays it in headless Chromium (web/browser_test.py). The menu is compared with the
# desktop build's own picture of it, drawn by DESKTOP_BIN (default build/zestoria), which
# also lists the levels the test opens one by one: without it the test fails rather than
# pass with a comparison it did not make.
# Screenshots go to build-web/shots.
set -euo pipefail
cd "$(dirname "$0")/.."
WEB_TEST_DEPS=1 web/deps.sh
desktop=${DESKTOP_BIN:-build/zestoria}
if [ ! -x "$desktop" ]; then
  echo "browser test: failed: no desktop build at $desktop to compare the menu with (./test builds it; DESKTOP_BIN names another)" >&2
  exit 1
fi
web/build.sh
OUT=$(realpath -m "${ZESTORIA_WEB_BUILD:-build-web}")
mkdir -p "$OUT/shots"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$desktop" --headless --scene SceneMenu --frames 90 --window 1280x720 --seed 1 \
  --data-dir "$data" --screenshot "$OUT/shots/menu_desktop.png"
levels=$("$desktop" --list-scenes | grep '^GS' | paste -sd,)
/usr/bin/python3 web/browser_test.py "$OUT/site" "$OUT/shots" --floor "$OUT/floor" \
  --reference-menu "$OUT/shots/menu_desktop.png" --levels "$levels"
