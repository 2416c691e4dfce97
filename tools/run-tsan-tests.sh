#!/usr/bin/env bash
# Builds the test suites with ThreadSanitizer and runs those labelled "threads".
set -euo pipefail
build=${1:-build/tsan}
jobs=${2:-$(nproc)}
# Unity batches, as `make test` passes them (CMAKE_UNITY).
unity=${CMAKE_UNITY--DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16}
cmake -S . -B "$build" -G Ninja $unity -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DCMAKE_C_FLAGS_DEBUG="-g1 -O1" \
  -DGORVANE_TSAN=ON -DGORVANE_BUILD_LAUNCHER=OFF -DGORVANE_BUILD_BENCH=OFF >/dev/null
targets=$(cmake --build "$build" --target help | sed -n 's/^\([a-z_]*_threads_test\):.*/\1/p' | sort -u)
if [ -z "$targets" ]; then
  echo "tsan: no threading suites yet"
  exit 0
fi
cmake --build "$build" -j "$jobs" --target $targets
cd "$build" && ctest --output-on-failure -j "$jobs" -L threads --timeout 600
