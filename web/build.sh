#!/usr/bin/env bash
# Builds Zestoria for the browser: build-web/site/zestoria.{html,js,wasm,data}.
# Installs what is missing, builds the libraries once into a cache outside the tree
# (web/build-libs.sh), cuts the fonts down to what the game draws, and links the page.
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
# The floor the page's start is held against (not part of the page): the bare SDL2 program
# of the benchmarks, which shows one frame, built for the browser the same way.
if [ bench/floor.cpp -nt "$OUT/floor/floor.html" ] || [ web/shell.html -nt "$OUT/floor/floor.html" ]; then
  mkdir -p "$OUT/floor"
  em++ -O2 -std=c++20 bench/floor.cpp -I"$P/include/SDL2" -L"$P/lib" -lSDL2 -sMINIFY_HTML=0 \
    --shell-file web/shell.html -o "$OUT/floor/floor.html"
fi

cd "$OUT/site"
total=0
for f in zestoria.html zestoria.js zestoria.wasm zestoria.data; do
  bytes=$(stat -c %s "$f")
  gz=$(gzip -9c "$f" | wc -c)
  total=$((total + bytes))
  printf '%-14s %9d bytes (%d gzipped)\n' "$f" "$bytes" "$gz"
done
printf '%-14s %9d bytes\n' "page" "$total"
echo "built $OUT/site/zestoria.html (web/serve.sh serves it)"
