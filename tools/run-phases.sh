#!/usr/bin/env bash
# Runs the given make targets in order, stops at the first that fails, and
# prints each phase's wall-clock time at the end (also after a failure).
set -uo pipefail
make_cmd=${MAKE:-make}
names=()
times=()
status=0
report() {
  echo "== make test phases"
  local total=0
  for i in "${!names[@]}"; do
    printf '   %-15s %5ds\n' "${names[$i]}" "${times[$i]}"
    total=$((total + times[$i]))
  done
  printf '   %-15s %5ds\n' total "$total"
}
for phase in "$@"; do
  start=$(date +%s)
  $make_cmd --no-print-directory "$phase"
  status=$?
  names+=("$phase")
  times+=($(( $(date +%s) - start )))
  if [ $status -ne 0 ]; then
    report
    echo "== phase $phase failed"
    # The live play that test-asan started in the background ends with it.
    bash "$(dirname "$0")/live-play.sh" stop "${BUILD_TEST:-build/test}" 2>/dev/null
    exit $status
  fi
done
report
