#!/usr/bin/env bash
# Starts a new level from the template: copies levels/template_level.cpp to
# levels/<kind>/gs<N>.cpp with the template's names made the level's own (GSTemplate ->
# GS<N>, gsTemplate -> gs<N>, the clips "template.*" -> "gs<N>.*", the Definition's
# .scene = <N>), and adds the level's line to the end of the table of levels,
# core/level_table.inc, as the next level number, without a hint.
#
#   tools/new_level.sh tap|grid|drag N      (N: the new scene's number, one no level has)
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-}" n="${2:-}"
if ! [[ "$kind" =~ ^(tap|grid|drag)$ && "$n" =~ ^[1-9][0-9]{0,3}$ ]]; then
  echo "usage: tools/new_level.sh tap|grid|drag SCENE_NUMBER" >&2
  exit 2
fi
file="levels/$kind/gs$n.cpp"
table=core/level_table.inc
if compgen -G "levels/*/gs$n.cpp" >/dev/null || grep -qE "^LEVEL\([0-9]+, *$n," "$table"; then
  echo "scene $n is taken already (levels/*/gs$n.cpp or its line in $table)" >&2
  exit 1
fi
level=$(( $(grep -c '^LEVEL(' "$table") + 1 ))
sed -e "s/GSTemplate/GS$n/g" -e "s/gsTemplate/gs$n/g" -e "s/\"template\\./\"gs$n./g" \
    -e "s/levels::gs$n{\\.scene = 0, \\.name = \"GS$n\", /levels::gs$n{.scene = $n, /" \
    -e "1s|.*|// Level $level — scene GS$n: (the picture in a few words).|" \
    -e '/^\/\/ The template is built/,/^\/\/ tools\/new_level.sh copies it/d' \
    levels/template_level.cpp > "$file"
grep -q "levels::gs$n{.scene = $n, " "$file" || { rm -f "$file"; echo "the template's last line has changed: fix this script" >&2; exit 1; }
printf 'LEVEL(%d, %d, gs%d, nullptr)  // %s: (a few words)\n' "$level" "$n" "$n" "$kind" >> "$table"
echo "made $file and the line of level $level in $table"
