#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short time.
set -euo pipefail
build=${1:-build/fuzz}
jobs=${2:-$(nproc)}
# Unity batches, as `make test` passes them (CMAKE_UNITY).
unity=${CMAKE_UNITY--DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16}
seconds=${FUZZ_SECONDS:-}
if ! grep -qE '^\s*gorvane_add_fuzzer\(' fuzz/CMakeLists.txt 2>/dev/null; then
  echo "fuzz: no targets yet"
  exit 0
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja $unity -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGORVANE_BUILD_FUZZ=ON -DGORVANE_BUILD_TESTS=OFF -DGORVANE_BUILD_LAUNCHER=OFF -DGORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_all
shopt -s nullglob
targets=("$build"/bin/fuzz_*)
# The whole smoke run stays within about two and a half minutes.
if [ -z "$seconds" ]; then
  seconds=$(( ${#targets[@]} > 0 ? 150 / ${#targets[@]} : 20 ))
  [ "$seconds" -gt 20 ] && seconds=20
  [ "$seconds" -lt 3 ] && seconds=3
fi
for f in "${targets[@]}"; do
  name=$(basename "$f")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  echo "fuzz: $name for ${seconds}s"
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  "$f" -max_total_time="$seconds" -rss_limit_mb=2048 -artifact_prefix="$build/$name-" "$corpus" "${seeds[@]}" 2>"$build/$name.log" \
    || { tail -40 "$build/$name.log"; exit 1; }
done
