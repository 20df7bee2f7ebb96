#!/usr/bin/env bash
# Remakes the pictures of the game, each on a fresh install at 960x540:
#   every level as it opens (after 30 frames)      OUT/levels/gs<N>_start.png
#   every level just before its win press          OUT/levels/gs<N>_solved.png
#                                                  (its walkthrough played by --solve)
#   every level from 3 on with the house banner    OUT/banner/gs<N>.png
#   showing (after 150 frames, seed 3: a banner load fails one time in twenty, and this
#   seed's loads all succeed; levels 1 and 2 show none on a fresh install)
#   the five levels read by colour, with colour help off and on, each beside its
#   deuteranopia simulation, and the pause panel  OUT/colour-help/ (written by the test
#                                                  ColourHelp.*, which needs a build with tests)
# Usage: tools/screenshots.sh [OUT_DIR]   (default: docs/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshots}"
mkdir -p "$out/levels" "$out/banner"
bin=build/zestoria
[ -x "$bin" ] || { echo "build first: ./test or ./play" >&2; exit 1; }
shot() {  # shot FILE ARGS...
  local file="$1"; shift
  local data; data=$(mktemp -d)
  "$bin" --headless --ads off --seed 1 --window 960x540 --data-dir "$data" --screenshot "$file" "$@" >/dev/null
  rm -rf "$data"
  echo "$file"
}
for scene in $("$bin" --list-scenes); do
  case "$scene" in
    GS[0-9]*)
      n=${scene#GS}
      shot "$out/levels/gs${n}_start.png" --scene "$scene" --frames 30
      shot "$out/levels/gs${n}_solved.png" --solve "$scene"
      if [ "$n" -gt 2 ]; then
        shot "$out/banner/gs${n}.png" --scene "$scene" --frames 150 --ads house --seed 3
      fi ;;
  esac
done
if [ -x build/zestoria_tests ]; then
  ZESTORIA_COLOUR_HELP_PICTURES="$out/colour-help" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    build/zestoria_tests --gtest_filter='ColourHelp.*' >/dev/null
  ls "$out/colour-help"/*.png
fi
