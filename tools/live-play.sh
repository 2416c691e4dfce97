#!/usr/bin/env bash
# The live play test (shell_live_play_test) plays two matches in real time,
# some minutes on one or two cores whatever the machine: `make test` starts
# it in the background as soon as the sanitizer tree is built, and waits for
# it at the end, so the other phases run beside it.
#   live-play.sh start BUILD   start it (a failed run is run once more, as
#                              the process tests are)
#   live-play.sh wait BUILD    wait for its end (starting it first when no run
#                              is under way or done), print its result and exit
#                              with its status
#   live-play.sh stop BUILD    end a run under way (make test stopped early)
set -uo pipefail
cmd=${1:?start, wait or stop}
build=${2:?build tree}
self=$(readlink -f "$0")
cd "$build" || exit 2
program=bin/shell_live_play_test
# Bounds the wait: the run's own time-outs end it well within this.
wait_at_most=3600

run() {
  local tmp attempt status=1
  tmp="$PWD/test-tmp"
  mkdir -p "$tmp"
  for attempt in 1 2; do
    env TEST_TMPDIR="$tmp/" TMPDIR="$tmp" timeout 1500 "$program" >"live-play-$attempt.log" 2>&1
    status=$?
    [ $status -eq 0 ] && break
  done
  echo "$attempt $status" >live-play.rc.part && mv live-play.rc.part live-play.rc
}

start() {
  rm -f live-play.rc live-play-1.log live-play-2.log
  if [ ! -x "$program" ]; then
    echo "0 0" >live-play.rc
    return
  fi
  date +%s >live-play.started
  # A session of its own, so that `stop` ends the test with its game.
  setsid bash "$self" run "$PWD" >/dev/null 2>&1 </dev/null &
  echo $! >live-play.pid
}

case $cmd in
  start) start ;;
  run) run ;;
  stop)
    if [ -f live-play.pid ]; then
      # Every process of its session: the time-outs put the test and the
      # game in groups of their own.
      sid=$(ps -o sid= -p "$(cat live-play.pid)" 2>/dev/null | tr -d ' ')
      [ -n "$sid" ] && pkill -TERM -s "$sid"
      rm -f live-play.pid
    fi
    ;;
  wait)
    if [ ! -f live-play.rc ] && ! { [ -f live-play.pid ] && kill -0 "$(cat live-play.pid)" 2>/dev/null; }; then
      start
    fi
    waited=0
    while [ ! -f live-play.rc ] && [ $waited -lt $wait_at_most ]; do
      sleep 2
      waited=$((waited + 2))
    done
    if [ ! -f live-play.rc ]; then
      echo "== live play: no end after ${wait_at_most}s"
      exit 1
    fi
    read -r attempt status <live-play.rc
    rm -f live-play.pid
    if [ "$attempt" = 0 ]; then
      echo "== live play: no live play test in $build"
      exit 0
    fi
    took=$(( $(date +%s) - $(cat live-play.started 2>/dev/null || date +%s) ))
    if [ "$status" -ne 0 ]; then
      echo "== live play failed twice (status $status; logs: $build/live-play-1.log, live-play-2.log):"
      tail -60 live-play-2.log
      exit 1
    fi
    [ "$attempt" -gt 1 ] && { echo "== live play failed once, then passed; its first run:"; tail -40 live-play-1.log; }
    echo "== live play passed (${took}s since its start)"
    ;;
  *) echo "live-play.sh: start, wait or stop" >&2; exit 2 ;;
esac
