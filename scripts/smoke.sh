#!/usr/bin/env bash
# Smoke run of the real window under Xvfb, compared with a headless run of the same script.
# Usage: scripts/smoke.sh [VELMORA]   (default: build the game into build/ and run that one)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh xvfb xauth imagemagick
velmora=${1:-}
if [ -z "$velmora" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF >/dev/null
  cmake --build build -j"$(nproc)" --target velmora
  velmora=build/velmora
fi
echo "smoke run of $velmora"
out=build/smoke
rm -rf "$out" && mkdir -p "$out"
# The script writes its screenshot where the game runs: a temporary folder of each run's
# own, never the checkout. A program given by its path is run from there by its full path.
case "$velmora" in */*) velmora=$(realpath "$velmora") ;; esac
script="$PWD/tests/smoke/title.script"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/window" "$work/headless"
export SDL_AUDIODRIVER=dummy
(cd "$work/window" && xvfb-run -a -s "-screen 0 800x1400x24" \
  "$velmora" --script "$script" --save-dir "$work/window/save" --display 720x1280 --device desktop)
mv "$work/window/title.png" "$out/window.png"
(cd "$work/headless" && "$velmora" --headless --script "$script" --save-dir "$work/headless/save" --display 720x1280 --device desktop)
mv "$work/headless/title.png" "$out/headless.png"
colours=$(convert "$out/window.png" -format %k info:)
echo "window screenshot: $(identify -format '%wx%h' "$out/window.png"), $colours colours"
if [ "$colours" -lt 3 ]; then echo "the window's screenshot is blank"; exit 1; fi
# Text edges are antialiased a little differently by the window's renderer and the software
# renderer; a different picture differs in far more than 1 % of its pixels.
diff_px=$(compare -metric AE -fuzz 10% "$out/window.png" "$out/headless.png" null: 2>&1 || true)
echo "pixels that differ between window and headless: $diff_px"
if [ "${diff_px%%.*}" -gt 9216 ]; then echo "the window and the headless build show different pictures"; exit 1; fi
echo "smoke: 1 passed, 0 failed"
