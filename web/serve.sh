#!/usr/bin/env bash
# Serves the browser build on this machine only: http://127.0.0.1:${PORT:-8080}/zestoria.html
# (web/build.sh makes it; the page needs a server: it fetches its data file).
set -euo pipefail
cd "$(dirname "$0")/.."
SITE=$(realpath -m "${ZESTORIA_WEB_BUILD:-build-web}")/site
[ -f "$SITE/zestoria.html" ] || { echo "serve.sh: no $SITE/zestoria.html; run web/build.sh first" >&2; exit 1; }
PORT=${PORT:-8080}
echo "Zestoria: http://127.0.0.1:$PORT/zestoria.html (Ctrl-C stops)"
exec /usr/bin/python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$SITE"
