#!/usr/bin/env bash
# The recipe for a new level (levels/README.md), followed in a scratch copy of the tree:
# tools/new_level.sh makes a level 53 (scene GS53) from the template and adds its line to
# the table of levels; the copy is built with warnings as errors and the whole suite runs
# with 53 levels (the walkthrough, the play-through, the menu's pages: level 53 gets a
# button on page 3). The real tree is not touched.
#
#   tests/recipe_check.sh [SCRATCH_DIR]     (default build/recipe-check, kept between runs)
#
# The copy is refreshed file by file where the content differs, so a second run rebuilds
# only what changed since the first.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$src/build/recipe-check}"
stage="$work/stage" tree="$work/src"
jobs="${ZESTORIA_JOBS:-$(nproc)}"
mkdir -p "$stage" "$tree"

# copy_changed FROM TO: the files listed on stdin, copied from FROM to TO where they differ.
copy_changed() {
  while IFS= read -r f; do
    [ -f "$1/$f" ] || continue
    if ! cmp -s "$1/$f" "$2/$f"; then
      mkdir -p "$2/$(dirname "$f")"
      cp "$1/$f" "$2/$f"
    fi
  done
}

files=$(cd "$src" && git ls-files --cached --others --exclude-standard)
rm -f "$stage"/levels/*/gs53.cpp
copy_changed "$src" "$stage" <<<"$files"
(cd "$stage" && tools/new_level.sh tap 53 >/dev/null)
{ printf '%s\n' "$files"; echo levels/tap/gs53.cpp; } | copy_changed "$stage" "$tree"

cmake -S "$tree" -B "$work/build" -DZESTORIA_TESTS=ON -DZESTORIA_BENCH=OFF -DZESTORIA_WERROR=ON >/dev/null
cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 || { tail -40 "$work/build.log"; echo "recipe check: the copy with level 53 does not build"; exit 1; }
"$work/build/zestoria" --list-scenes | grep -qx GS53 || { echo "recipe check: GS53 is not a scene of the copy"; exit 1; }
if ! (cd "$work/build" && ctest -j "$jobs" >"$work/ctest.log" 2>&1); then
  grep -E "\*\*\*Failed|Not Run|Timeout" "$work/ctest.log" | head -20
  echo "recipe check: tests fail with level 53 (full log: $work/ctest.log)"
  exit 1
fi
echo "recipe check: a level 53 from the template builds and passes the whole suite ($(grep -o '[0-9]*% tests passed.*' "$work/ctest.log" | head -1))"
