#!/usr/bin/env bash
# The game in a web browser: installs what is missing, builds the libraries once (from
# Debian's sources, scripts/web_libs.sh), builds the game with Emscripten, writes the site
# into build-web/site/ and serves it on 127.0.0.1, compressed as a static host serves it
# (scripts/web_serve.py).
#
# Usage: scripts/web.sh [--build] [--tests] [--port N]
#   --build   only build (no server)
#   --tests   also build the unit tests and the node build that runs the scenarios
#   --port N  serve on port N (default 8000)
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
tests=OFF
port=8000
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build_only=1 ;;
    --tests) tests=ON ;;
    --port)
      [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -ge 1 ] && [ "$2" -le 65535 ] ||
        { echo "web.sh: --port takes a port number (1-65535)" >&2; exit 2; }
      port=$2; shift ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done

scripts/setup.sh emscripten binaryen libvorbis-dev python3-fonttools dpkg-dev xz-utils ca-certificates
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
VELMORA_JOBS=$jobs scripts/web_libs.sh

out=build-web
emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=$tests \
  -DVELMORA_WEB_PREFIX="${VELMORA_WEB_DEPS:-$PWD/$out/deps}/prefix" >/dev/null
cmake --build "$out" -j"$jobs" $([ "$tests" = ON ] || echo --target velmora_site)

site=$out/site
total=0
while read -r f; do total=$((total + $(gzip -9c "$site/$f" | wc -c))); done < <(cd "$site" && find . -type f | sed 's|^\./||')
printf 'web: the site is in %s: %d files, %d bytes, %d gzipped (bench/web.sh tells them file by file)\n' \
  "$site" "$(find "$site" -type f | wc -l)" "$(du -cb $(find "$site" -type f) | tail -1 | cut -f1)" "$total"
[ "$build_only" = 1 ] && exit 0

echo "web: serving on http://127.0.0.1:$port/ (Ctrl-C stops)"
py=/usr/bin/python3; [ -x "$py" ] || py=python3
exec "$py" scripts/web_serve.py "$site" --port "$port"
