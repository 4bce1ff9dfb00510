#!/usr/bin/env bash
# Tarn in a web page.
#
#   bash scripts/web.sh [PORT]     installs what is missing, builds the page
#                                  into build-web/site/ when it is out of
#                                  date, and serves it on 127.0.0.1:PORT
#                                  (8000 by default)
#   bash scripts/web.sh --build    the same without serving
#
# The interpreter is built to WebAssembly with Debian's emscripten in its
# own tree, build-web/; the page's npm packages are installed into
# web/node_modules from web/package-lock.json.
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
port=8000
case "${1:-}" in
  --build) serve=0 ;;
  "") ;;
  *[!0-9]*) echo "usage: bash scripts/web.sh [PORT] | --build" >&2; exit 2 ;;
  *) port=$1 ;;
esac

bash scripts/install-deps.sh
if ! command -v npm >/dev/null; then
  echo "web.sh: npm is missing: the page's packages are installed with Node.js's npm" >&2
  exit 1
fi
# npm ci only when the lock file is newer than what it installed.
if [ ! -f web/node_modules/.package-lock.json ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
fi

# Emscripten's optimizer finds Debian's acorn there.
export NODE_PATH=/usr/share/nodejs
if [ ! -f build-web/CMakeCache.txt ]; then
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DTARN_WERROR=ON >/dev/null
fi
cmake --build build-web -j"$(nproc)" --target site

if [ "$serve" = 1 ]; then
  exec node web/serve.mjs build-web/site "$port"
fi
