#!/usr/bin/env bash
# Sets everything up, builds the game and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test (unit tests and scripted-play scenarios).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON >/dev/null
cmake --build build-test -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
