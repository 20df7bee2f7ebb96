#!/usr/bin/env bash
# Serves the browser build on this machine only: http://127.0.0.1:${PORT:-8080}/zestoria.html
# (web/build.sh makes it; web/serve.py says how it is served). ADDRESS=0.0.0.0 serves it to
# the local network too (a phone's browser allows the offline copy and the one-tab rule
# only on a secure page: 127.0.0.1, or https).
set -euo pipefail
cd "$(dirname "$0")/.."
SITE=$(realpath -m "${ZESTORIA_WEB_BUILD:-build-web}")/site
[ -f "$SITE/zestoria.html" ] || { echo "serve.sh: no $SITE/zestoria.html; run web/build.sh first" >&2; exit 1; }
PORT=${PORT:-8080}
echo "Zestoria: http://127.0.0.1:$PORT/zestoria.html (Ctrl-C stops)"
exec /usr/bin/python3 web/serve.py "$SITE" "$PORT" "${ADDRESS:-127.0.0.1}"
