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
# Phases joined by "+" (a+b) run side by side, each with its output kept
# apart and printed whole once both are done; the joined phase fails when
# either does.
run_phase() {
  local phase=$1
  if [[ $phase != *+* ]]; then
    $make_cmd --no-print-directory "$phase"
    return
  fi
  local parts pids=() logs=() rc=0 i
  IFS=+ read -ra parts <<<"$phase"
  mkdir -p build
  for i in "${!parts[@]}"; do
    logs+=("build/phase-${parts[$i]}.log")
    $make_cmd --no-print-directory "${parts[$i]}" >"${logs[$i]}" 2>&1 &
    pids+=($!)
  done
  for i in "${!parts[@]}"; do
    wait "${pids[$i]}" || { rc=1; echo "== ${parts[$i]} failed"; }
    cat "${logs[$i]}"
  done
  return $rc
}
for phase in "$@"; do
  start=$(date +%s)
  run_phase "$phase"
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
