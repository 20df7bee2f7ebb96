#!/usr/bin/env bash
# The layering the folder READMEs promise, checked on the sources' #include lines:
#   - nothing under core/ includes ui/;
#   - ui/ and services/ do not include each other both ways;
#   - SDL is included only under engine/backend/ (bench/ is not the game's and is not read);
#   - the headless backend reaches SDL only through engine/backend's shared headers, never
#     into engine/backend/sdl2/.
# Usage: include_rules.sh [source root]. Prints every breach; fails if there is one.
set -uo pipefail
cd "${1:-$(dirname "$0")/..}" || exit 2

folders=(engine core ui services levels app tests)
for f in "${folders[@]}"; do [ -d "$f" ] || { echo "include_rules: no folder $f here"; exit 2; }; done

fail=0
breach() { echo "$1"; echo "  $2"; fail=1; }

# Every #include line of the game's sources as "file:line:text".
includes() { grep -rnE --include='*.h' --include='*.cpp' --include='*.in' '^[[:space:]]*#[[:space:]]*include' "$@"; }

while IFS= read -r hit; do breach "core/ must not include ui/:" "$hit"; done \
    < <(includes core | grep -E '#[[:space:]]*include[[:space:]]*[<"]ui/')

ui_to_services=$(includes ui | grep -E '#[[:space:]]*include[[:space:]]*[<"]services/')
services_to_ui=$(includes services | grep -E '#[[:space:]]*include[[:space:]]*[<"]ui/')
if [ -n "$ui_to_services" ] && [ -n "$services_to_ui" ]; then
    breach "ui/ and services/ include each other (ui/ may use services/, not the other way):" \
           "$(printf '%s\n' "$services_to_ui" | sed '2,$s/^/  /')"
fi

while IFS= read -r hit; do
    case "$hit" in engine/backend/*) continue ;; esac
    breach "SDL is included only under engine/backend/:" "$hit"
done < <(includes "${folders[@]}" | grep -E '#[[:space:]]*include[[:space:]]*[<"](SDL2/)?SDL[_.a-zA-Z0-9]*\.h')

while IFS= read -r hit; do breach "the headless backend reaches SDL through engine/backend/*.h only:" "$hit"; done \
    < <(includes engine/backend/headless | grep -E 'engine/backend/sdl2/|[<"](SDL2/)?SDL[_.a-zA-Z0-9]*\.h')

[ "$fail" = 0 ] && echo "include rules hold"
exit "$fail"
