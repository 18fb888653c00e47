#!/usr/bin/env bash
# Sets everything up, builds the game and starts it in its window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target velmora
exec build/velmora "$@"
