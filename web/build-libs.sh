#!/bin/bash
# Builds the game's libraries once for the browser with emscripten, from
# Debian's own source packages, into a cache outside the source tree:
#   ${ZESTORIA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zestoria-web}/prefix
# A library already installed there is skipped. The system's apt
# configuration is left alone: source entries are made from a private copy
# of the machine's package sources.
# Usage: web/build-libs.sh [lib ...]   (default: all, in dependency order)
set -euo pipefail

CACHE=${ZESTORIA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zestoria-web}
P=$CACHE/prefix
SRC=$CACHE/src
APTDIR=$CACHE/apt
JOBS=${JOBS:-8}
mkdir -p "$P" "$SRC" "$APTDIR"

# The nodejs on PATH may not search Debian's module dir; without this emcc
# links fail (acorn) and configure probes go wrong silently.
export NODE_PATH=/usr/share/nodejs

command -v emcc >/dev/null || { echo "emcc missing: run web/deps.sh" >&2; exit 1; }

# --- private apt source entries -------------------------------------------
APT_OPTS=(
    -o "Dir::Etc::SourceList=/dev/null"
    -o "Dir::Etc::SourceParts=$APTDIR/sources.list.d"
    -o "Dir::State::Lists=$APTDIR/lists"
    -o "Dir::Cache=$APTDIR/cache"
    -o "APT::Sandbox::User=root"
)
apt_setup() {
    [ -e "$APTDIR/.updated" ] && return 0
    mkdir -p "$APTDIR/sources.list.d" "$APTDIR/lists/partial" "$APTDIR/cache/archives/partial"
    rm -f "$APTDIR/sources.list.d"/*
    local f n=0
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        sed -E 's/^Types:.*/Types: deb-src/' "$f" > "$APTDIR/sources.list.d/$(basename "$f")"
        n=$((n + 1))
    done
    if [ -f /etc/apt/sources.list ]; then
        grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
            > "$APTDIR/sources.list.d/from-sources-list.list" || true
        n=$((n + 1))
    fi
    [ "$n" -gt 0 ] || { echo "no package sources found under /etc/apt" >&2; exit 1; }
    apt-get "${APT_OPTS[@]}" update -q
    touch "$APTDIR/.updated"
}

# fetch NAME PKG [VERSION]: downloads and unpacks source package PKG into
# $SRC/NAME once; prints the unpacked directory. Without a VERSION, the
# versions the sources offer are tried newest first: the security pool's
# newest file is sometimes not reachable.
fetch() {
    local name=$1 pkg=$2 dir v versions
    dir=$(find "$SRC/$name" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -n1)
    if [ -z "$dir" ]; then
        apt_setup >&2 || return 1
        if [ $# -ge 3 ]; then
            versions=$3
        else
            versions=$(apt-cache "${APT_OPTS[@]}" showsrc "$pkg" |
                sed -n 's/^Version: //p' | sort -u | sort -r -V)
        fi
        for v in $versions; do
            rm -rf "$SRC/$name"; mkdir -p "$SRC/$name"
            if (cd "$SRC/$name" && apt-get "${APT_OPTS[@]}" source -q "$pkg=$v") >&2; then
                break
            fi
            echo "fetch: $pkg=$v not available, trying an older version" >&2
        done
        dir=$(find "$SRC/$name" -mindepth 1 -maxdepth 1 -type d | head -n1)
    fi
    [ -n "$dir" ] || { echo "fetch: could not get the source of $pkg" >&2; return 1; }
    echo "$dir"
}

cmake_lib() {  # cmake_lib SRCDIR extra-flags...
    local src=$1; shift
    rm -rf "$src/build-web"; mkdir "$src/build-web"
    (cd "$src/build-web" &&
        emcmake cmake .. -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$P" -DCMAKE_FIND_ROOT_PATH="$P" \
            -DBUILD_SHARED_LIBS=OFF "$@" &&
        emmake make -j"$JOBS" && make install)
}

# --- the libraries ----------------------------------------------------------
build_zlib() {
    # Pinned: the newer security-pool file is not reachable here. Its cmake
    # file lists sources the Debian tarball removed, so use configure.
    local s; s=$(fetch zlib zlib 1:1.2.13.dfsg-1) || return 1
    (cd "$s" && emconfigure ./configure --static --prefix="$P" &&
        emmake make -j"$JOBS" libz.a && emmake make install)
}
build_libpng() {
    local s; s=$(fetch libpng libpng1.6) || return 1
    cmake_lib "$s" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF
}
build_freetype() {
    local s; s=$(fetch freetype freetype) || return 1
    cmake_lib "$s" -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    # The colour emoji are PNG glyphs: make sure PNG support went in.
    grep -q '^#define FT_CONFIG_OPTION_USE_PNG' "$P/include/freetype2/freetype/config/ftoption.h" ||
        { echo "freetype was built without PNG support" >&2; exit 1; }
}
build_sdl2() {
    local s; s=$(fetch sdl2 libsdl2) || return 1
    cmake_lib "$s" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}
build_sdl2_image() {
    local s; s=$(fetch sdl2_image libsdl2-image) || return 1
    local off=() f
    for f in JPG AVIF JXL TIF WEBP BMP GIF LBM PCX PNM QOI TGA XCF XPM XV; do
        off+=("-DSDL2IMAGE_$f=OFF")
    done
    cmake_lib "$s" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON \
        -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON "${off[@]}"
}
build_sdl2_ttf() {
    local s; s=$(fetch sdl2_ttf libsdl2-ttf) || return 1
    cmake_lib "$s" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}
build_box2d() {
    local s; s=$(fetch box2d box2d) || return 1
    cmake_lib "$s" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
        -DBOX2D_BUILD_DOCS=OFF
}

# What marks each library as built.
built_file() {
    case $1 in
        zlib) echo libz.a ;; libpng) echo libpng16.a ;; freetype) echo libfreetype.a ;;
        sdl2) echo libSDL2.a ;; sdl2_image) echo libSDL2_image.a ;;
        sdl2_ttf) echo libSDL2_ttf.a ;; box2d) echo libbox2d.a ;;
        *) echo "unknown library: $1" >&2; exit 2 ;;
    esac
}

libs=("$@")
[ ${#libs[@]} -gt 0 ] || libs=(zlib libpng freetype sdl2 sdl2_image sdl2_ttf box2d)
mkdir -p "$CACHE/logs"
summary=()
for lib in "${libs[@]}"; do
    mark=$(built_file "$lib")
    if [ -e "$P/lib/$mark" ]; then
        summary+=("$lib: already built")
        continue
    fi
    echo "== $lib (log: $CACHE/logs/$lib.log)"
    start=$(date +%s)
    if ! "build_$lib" > "$CACHE/logs/$lib.log" 2>&1 || [ ! -e "$P/lib/$mark" ]; then
        tail -n 30 "$CACHE/logs/$lib.log" >&2
        echo "$lib: FAILED, see $CACHE/logs/$lib.log" >&2
        exit 1
    fi
    summary+=("$lib: built in $(( $(date +%s) - start )) s")
done
printf '%s\n' "${summary[@]}"
echo "prefix: $P"
