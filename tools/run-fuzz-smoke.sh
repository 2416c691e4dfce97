#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (unoptimised, line tables only: a
# smoke run needs the build more than the speed, and the build takes half the
# time it takes optimised) and runs each for a
# short time, several side by side.
set -euo pipefail
build=${1:-build/fuzz}
jobs=${2:-$(nproc)}
# Unity batches, as `make test` passes them (CMAKE_UNITY).
unity=${CMAKE_UNITY--DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16}
seconds=${FUZZ_SECONDS:-}
if ! grep -qE '^\s*gorvane_add_fuzzers?\(' fuzz/CMakeLists.txt 2>/dev/null; then
  echo "fuzz: no targets yet"
  exit 0
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja $unity -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -gline-tables-only -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O0 -gline-tables-only -DNDEBUG" \
  -DGORVANE_BUILD_FUZZ=ON -DGORVANE_SHARED_LIBS=ON -DGORVANE_BUILD_TESTS=OFF -DGORVANE_BUILD_LAUNCHER=OFF -DGORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_all
shopt -s nullglob
targets=("$build"/bin/fuzz_*)
# Targets run side by side, at most half as many as there are cores (each
# is one process), and the whole smoke run stays within about a minute.
parallel=$(( jobs / 2 > 0 ? jobs / 2 : 1 ))
if [ -z "$seconds" ]; then
  seconds=$(( ${#targets[@]} > 0 ? 60 * parallel / ${#targets[@]} : 20 ))
  [ "$seconds" -gt 20 ] && seconds=20
  [ "$seconds" -lt 3 ] && seconds=3
fi
run_target() {
  local f=$1 name corpus seeds=()
  name=$(basename "$f")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  if "$f" -max_total_time="$seconds" -rss_limit_mb=2048 -artifact_prefix="$build/$name-" "$corpus" "${seeds[@]}" \
      2>"$build/$name.log"; then
    echo "fuzz: $name ran ${seconds}s"
  else
    echo "fuzz: $name FAILED"
    tail -40 "$build/$name.log"
    return 1
  fi
}
export -f run_target
export build seconds
echo "fuzz: ${#targets[@]} targets, ${seconds}s each, ${parallel} at a time"
printf '%s\0' "${targets[@]}" | xargs -0 -n 1 -P "$parallel" bash -c 'run_target "$0"'
