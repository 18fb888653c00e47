#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs each for SECONDS seconds
# (default 20), starting from the seed corpus in tests/fuzz/corpus/TARGET (and the words in
# tests/fuzz/dict/TARGET.dict, where there are some). Exits non-zero
# on the first crash, leak, sanitizer report or timeout; libFuzzer then writes the input
# that did it as crash-* (or leak-*, timeout-*) in build-fuzz/, and
#   build-fuzz/tests/fuzz/TARGET build-fuzz/crash-...
# replays it. What the runs find is kept in build-fuzz/corpus/TARGET (not in the repo).
#
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   e.g. scripts/fuzz.sh 3600 fuzz_save_file
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_ini fuzz_number fuzz_save_file fuzz_script)

# clang and its fuzzer runtime, when the system has them to give.
scripts/setup.sh clang libclang-rt-14-dev || echo "fuzz: could not install clang; trying what is there"
cxx="$(command -v clang++ || command -v clang++-14 || true)"
cc="$(command -v clang || command -v clang-14 || true)"
if [ -z "$cxx" ] || [ -z "$cc" ]; then
  echo "fuzz: skipped, no clang on this machine"
  exit 0
fi

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
      -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF >/dev/null
cmake --build build-fuzz --target "${targets[@]}" -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))"

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in "${targets[@]}"; do
  seeds="tests/fuzz/corpus/${t#fuzz_}"
  work="build-fuzz/corpus/$t"
  mkdir -p "$work"
  log="build-fuzz/$t.log"
  # The words of a language, where the target has them (tests/fuzz/dict/NAME.dict).
  dict=()
  [ -f "tests/fuzz/dict/${t#fuzz_}.dict" ] && dict=(-dict="../tests/fuzz/dict/${t#fuzz_}.dict")
  echo "fuzz: $t for ${seconds}s"
  if ! (cd build-fuzz && "tests/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
          -print_final_stats=1 "${dict[@]}" "../$work" "../$seeds") >"$log" 2>&1; then
    tail -60 "$log"
    echo "fuzz: $t FAILED (log: $log)"
    exit 1
  fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
  echo "fuzz: $t ran $runs inputs in ${seconds}s, no failure"
done
