#!/usr/bin/env bash
# Builds Zestoria for the browser: the site build-web/site/ (zestoria.html and what it
# loads; web/site.py says what is there). Installs what is missing, builds the libraries
# once into a cache outside the tree (web/build-libs.sh), cuts the fonts down to what the
# game draws, links the program (build-web/linked/) and makes the site from it.
# ZESTORIA_WEB_BUILD sets the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
web/deps.sh
web/build-libs.sh
P=${ZESTORIA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zestoria-web}/prefix
OUT=$(realpath -m "${ZESTORIA_WEB_BUILD:-build-web}")
export NODE_PATH=/usr/share/nodejs  # see web/README.md

/usr/bin/python3 web/subset_fonts.py . "$OUT/fonts" \
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
  /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf
if [ ! -f "$OUT/CMakeCache.txt" ]; then
  emcmake cmake -S . -B "$OUT" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$P" -DCMAKE_PREFIX_PATH="$P" -DZESTORIA_WEB_FONTS="$OUT/fonts" \
    -DZESTORIA_WERROR=ON >/dev/null
fi
cmake --build "$OUT" -j "${ZESTORIA_JOBS:-$(nproc)}" --target zestoria
/usr/bin/python3 web/site.py zestoria "$OUT/linked" "$OUT/site"

# The floor the page's start is held against (not part of the page): the bare SDL2 program
# of the benchmarks, which shows one frame, built for the browser the same way and put in a
# site of its own (build-web/floor/floor.html) with the same page around it.
if [ bench/floor.cpp -nt "$OUT/floor-linked/floor.js" ]; then
  mkdir -p "$OUT/floor-linked"
  em++ -O2 -std=c++20 bench/floor.cpp -I"$P/include/SDL2" -L"$P/lib" -lSDL2 -sENVIRONMENT=web \
    -o "$OUT/floor-linked/floor.js"
fi
/usr/bin/python3 web/site.py floor "$OUT/floor-linked" "$OUT/floor" >/dev/null
echo "built $OUT/site/zestoria.html (web/serve.sh serves it)"
