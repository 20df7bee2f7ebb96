#!/usr/bin/env bash
# Writes a PNG of every scene (after 30 frames, fresh install) into a folder:
#   tools/screenshots.sh [OUT_DIR]      (default: screenshots/)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-screenshots}"
mkdir -p "$out"
bin=build/zestoria
[ -x "$bin" ] || { echo "build first: ./test or ./play" >&2; exit 1; }
for scene in $("$bin" --list-scenes --developer); do
  data=$(mktemp -d)
  "$bin" --headless --developer --ads off --scene "$scene" --frames 30 --seed 1 --data-dir "$data" --screenshot "$out/$scene.png" >/dev/null
  rm -rf "$data"
  echo "$out/$scene.png"
done
