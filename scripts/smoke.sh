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
rm -rf "$out" && mkdir -p "$out/window-save" "$out/headless-save"
script=tests/smoke/title.script
export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 800x1400x24" \
  "$velmora" --script "$script" --save-dir "$out/window-save" --display 720x1280 --device desktop
mv title.png "$out/window.png"
"$velmora" --headless --script "$script" --save-dir "$out/headless-save" --display 720x1280 --device desktop
mv title.png "$out/headless.png"
colours=$(convert "$out/window.png" -format %k info:)
echo "window screenshot: $(identify -format '%wx%h' "$out/window.png"), $colours colours"
if [ "$colours" -lt 3 ]; then echo "the window's screenshot is blank"; exit 1; fi
# Text edges are antialiased a little differently by the window's renderer and the software
# renderer; a different picture differs in far more than 1 % of its pixels.
diff_px=$(compare -metric AE -fuzz 10% "$out/window.png" "$out/headless.png" null: 2>&1 || true)
echo "pixels that differ between window and headless: $diff_px"
if [ "${diff_px%%.*}" -gt 9216 ]; then echo "the window and the headless build show different pictures"; exit 1; fi
echo "smoke: 1 passed, 0 failed"
