#!/usr/bin/env bash
# A fight played by hand, measured as a player meets it: `gorvane` with the
# GPU plug-in in a 1280 x 720 window on a private X server (Xvfb, Mesa's
# llvmpipe), the sound on SDL's disk driver into a file thrown away, no pad
# script and no test clock; xdotool presses the window's keys through the
# first start's boxes and the menus to a ladder bout, then punches, guards
# and moves for the measured span. Prints, from the paint lines
# (ZORN_TEST_PAINT_TIMES) and /proc:
#   game_frames_per_s       the game's own pace
#   paints_per_frame        the game frames painted, each once, over the game frames
#   paints_per_s            the window's paints of new frames a second
#   paint_interval_p50/p99  between the ends of those paints (ms)
#   input_lag_p50/p99       from each key event to the end of the paint that
#                           showed the frame that read it (ms), as the program measures it
#   main_thread_cores       the main (painting) thread's CPU share
#   process_cores           the whole process's
# and the machine's load before and after. (`top -H` of procps 4.0.2 shows the
# main thread's row with the whole process's time: read the threads here.)
#
#   tools/play-by-hand.sh [options]
#     --build DIR      the release tree (default build/release)
#     --seconds N      the measured span of the fight (default 10)
#     --stress N       stress-ng with N CPU workers beside it, bounded in time,
#                      in a session of their own as another program's load is
#     --overlay        the F3 overlay open through the span
#     --perf FILE      perf record -g of the process over the span into FILE
#     --keep DIR       keep the run's folder (logs, paint lines) in DIR
# The screens are followed by the frame-hash lines (ZORN_TEST_FRAME_HASH),
# which only write; every press waits for the screen it is meant for.
set -euo pipefail

build=build/release
seconds=10
stress=0
overlay=0
perf_out=
keep=
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --stress) stress=$2; shift 2 ;;
    --overlay) overlay=1; shift ;;
    --perf) perf_out=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    *) echo "play-by-hand: unknown option $1" >&2; exit 2 ;;
  esac
done

for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "play-by-hand: $tool is not installed" >&2; exit 2; }
done
program=$(readlink -f "$build/bin/gorvane")
[ -x "$program" ] || { echo "play-by-hand: no $build/bin/gorvane" >&2; exit 2; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/play-by-hand.XXXXXX")
xvfb_pid=
game_pid=
stress_pid=
perf_pid=
cleanup() {
  for pid in $perf_pid $stress_pid $game_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  for pid in $perf_pid $stress_pid $game_pid $xvfb_pid; do wait "$pid" 2>/dev/null || true; done
  if [ -n "$keep" ]; then
    mkdir -p "$keep" && cp -r "$dir"/. "$keep"/
  fi
  rm -rf "$dir"
}
trap cleanup EXIT

# The sample data, written once per build tree.
sample="$build/sample-data"
if [ ! -f "$sample/default.xex" ]; then
  "$build/bin/gorvane-sample-data" "$sample" >/dev/null
fi
sample=$(readlink -f "$sample")

# A display of our own: Xvfb picks a free number and writes it (two runs
# side by side never share one).
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
[ -s "$dir/display" ] || { echo "play-by-hand: Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(head -n 1 "$dir/display")"

hashes="$dir/hashes.txt"
paints="$dir/paints.txt"
mkdir -p "$dir/user"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
  ZORN_TEST_PAINT_TIMES="$paints" ZORN_TEST_FRAME_HASH="$hashes" \
  "$program" --game_data_root="$sample" --gpu_plugin=xenos --user_data_root="$dir/user" \
  --log_file="$dir/game.log" >"$dir/out.txt" 2>&1 &
game_pid=$!

sequence() { tail -n 1 "$hashes" 2>/dev/null | awk '{print $2}'; }
frame() { tail -n 1 "$hashes" 2>/dev/null | awk '{print $1 + 0}'; }
alive() { kill -0 "$game_pid" 2>/dev/null; }
# Waits until the current sequence is $1 (at most $2 seconds).
wait_sequence() {
  local until=$((SECONDS + $2))
  while [ "$(sequence)" != "$1" ]; do
    alive || { echo "play-by-hand: the game ended (see $dir/game.log)" >&2; exit 1; }
    [ $SECONDS -lt $until ] || { echo "play-by-hand: no '$1' screen (at '$(sequence)')" >&2; exit 1; }
    sleep 0.1
  done
}
# Waits $1 game frames.
wait_frames() {
  local to=$(($(frame) + $1))
  while [ "$(frame)" -lt "$to" ]; do alive || exit 1; sleep 0.05; done
}
window=
press() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
}
cores() {  # utime + stime of a /proc stat file, in clock ticks
  awk '{print $14 + $15}' "$1"
}

wait_sequence ScreenTable 120
for _ in $(seq 100); do
  window=$(xdotool search --name gorvane 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "play-by-hand: no window" >&2; exit 1; }
# The title takes START once its notice has gone (the boot's frames run
# unpaced at first, so the frames tell little), then asks whether to create
# a saved game and tells it was created (A, A): pressed again until the new
# player's screens come.
until_seconds=$((SECONDS + 180))
while [ "$(sequence)" != ScreenSetB ]; do
  [ "$(sequence)" = ScreenTable ] || { echo "play-by-hand: the title went to '$(sequence)'" >&2; exit 1; }
  [ $SECONDS -lt $until_seconds ] || { echo "play-by-hand: the title took no START" >&2; exit 1; }
  press Return
  wait_frames 30
  [ "$(sequence)" = ScreenSetB ] && break
  press k
  wait_frames 30
done
# The new player's screens take B some frames after they came, three
# times, to the profile's screens; there the profile's row (up from the
# first) opened and backed out of twice saves and leads to the mode menu.
for wait in 193 100 100; do
  wait_frames "$wait"
  press l
done
wait_sequence ScreenSetA 60
wait_frames 200
press Up
for key in k l l; do
  wait_frames 100
  press "$key"
done
# Then the save and its notices; the mode menu: fight, the heavyweight
# ladder, its first opponent, the bout's notice, the fighters. Each A is
# one step on, however long a screen took to come; one pressed while the
# screen before was still going is pressed again.
until_seconds=$((SECONDS + 240))
while [ "$(sequence)" != FightScene ]; do
  [ $SECONDS -lt $until_seconds ] || { echo "play-by-hand: no fight (at '$(sequence)')" >&2; exit 1; }
  wait_frames 200
  [ "$(sequence)" = FightScene ] || press k
done
# The introduction runs some 260 frames before the fight takes presses.
wait_frames 420
[ "$overlay" = 1 ] && press F3

# The span: presses as a player's (jab, cross, hook, guard, a step), each held
# a few frames, with pauses that fall at every point of a frame.
keys=(j k i q a d)
(
  i=0
  while :; do
    key=${keys[$((i % ${#keys[@]}))]}
    i=$((i + 1))
    xdotool keydown "$key"; sleep 0.05; xdotool keyup "$key"
    sleep "0.$((11 + RANDOM % 19))"
  done
) &
presser=$!
if [ "$stress" -gt 0 ]; then
  command -v stress-ng >/dev/null || { echo "play-by-hand: stress-ng is not installed" >&2; exit 2; }
  # In a session of its own, as another program's load would be: the
  # scheduler shares the processors between sessions first (autogroups), so
  # workers started in the game's own session would take the game's share.
  setsid stress-ng --cpu "$stress" --timeout "$((seconds + 10))s" >/dev/null 2>&1 &
  stress_pid=$!
  sleep 2
fi
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
if [ -n "$perf_out" ]; then
  perf record -g -p "$game_pid" -o "$perf_out" >/dev/null 2>&1 &
  perf_pid=$!
fi
frame_start=$(frame)
main_start=$(cores "/proc/$game_pid/task/$game_pid/stat")
proc_start=$(cores "/proc/$game_pid/stat")
t_start=$(date +%s.%N)
sleep "$seconds"
frame_end=$(frame)
main_end=$(cores "/proc/$game_pid/task/$game_pid/stat")
proc_end=$(cores "/proc/$game_pid/stat")
t_end=$(date +%s.%N)
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
if [ -n "$perf_pid" ]; then kill -INT "$perf_pid"; wait "$perf_pid" 2>/dev/null || true; perf_pid=; fi
kill "$presser" 2>/dev/null; wait "$presser" 2>/dev/null || true
[ "$(sequence)" = FightScene ] || echo "play-by-hand: the fight ended within the span" >&2

python3 - "$paints" "$frame_start" "$frame_end" "$main_start" "$main_end" "$proc_start" "$proc_end" \
  "$t_start" "$t_end" "$(getconf CLK_TCK)" "$load_before" "$load_after" <<'EOF'
import sys
paints, f0, f1, m0, m1, p0, p1, t0, t1, tck, load0, load1 = sys.argv[1:]
f0, f1 = int(f0), int(f1)
seconds = float(t1) - float(t0)
ends, shown, lags = [], set(), []
for line in open(paints):
    fields = line.split()
    if len(fields) < 2 or fields[0] == "-" or not f0 <= int(fields[0]) < f1:
        continue
    named = dict(f.split("=", 1) for f in fields[2:] if "=" in f)
    lags += [float(v) / 1e3 for v in named.get("lag_us", "").split(",") if v]
    if named.get("new") == "1":
        shown.add(named["shown"])
        ends.append(int(named["end"]) / 1e6)
gaps = [b - a for a, b in zip(ends, ends[1:])]

def pct(values, p):
    if not values:
        return float("nan")
    values = sorted(values)
    return values[min(len(values), max(1, int(p * len(values) + 0.999999))) - 1]

print(f"load                  {load0} -> {load1}")
print(f"span                  {seconds:.1f} s, {f1 - f0} game frames, {len(lags)} key events")
print(f"game_frames_per_s     {(f1 - f0) / seconds:.1f}")
print(f"paints_per_frame      {len(shown) / max(1, f1 - f0):.2f}")
print(f"paints_per_s          {len(ends) / seconds:.1f}")
print(f"paint_interval_p50_ms {pct(gaps, .5):.1f}")
print(f"paint_interval_p99_ms {pct(gaps, .99):.1f}")
print(f"input_lag_p50_ms      {pct(lags, .5):.1f}")
print(f"input_lag_p99_ms      {pct(lags, .99):.1f}")
print(f"main_thread_cores     {(int(m1) - int(m0)) / int(tck) / seconds:.2f}")
print(f"process_cores         {(int(p1) - int(p0)) / int(tck) / seconds:.2f}")
EOF
