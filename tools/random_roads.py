#!/usr/bin/env python3
"""Random pad-script roads from a seed, and runs of them under `gorvane`.

A random road starts at the title, or at the end of one of the one-console
roads of tools/roads/ (its flags line and its entries, its close dropped),
and goes on with random presses of pad 0: one or two buttons at a time,
held a random number of frames, with stick turns and trigger pulls among
them, then a close. The same seed writes the same road.

  random_roads.py write SEED FILE
      the road of SEED written to FILE
  random_roads.py run --game GORVANE --sample-data WRITER --out DIR SEED...
      each seed's road run headless on the fixed clock (as the roads test
      runs them), at most --jobs at a time, each bound by a time limit; a
      run that crashes, hangs, leaves a sanitizer report or logs an error
      is kept in DIR/SEED with its road, its log and its standard error,
      and named in DIR/findings.txt

Seeds are decimal; "A-B" stands for the seeds A to B.
"""

import argparse
import concurrent.futures
import os
import random
import re
import shutil
import signal
import subprocess
import sys
from pathlib import Path

ROADS_DIR = Path(__file__).resolve().parent / "roads"

BUTTONS = ["A", "B", "X", "Y", "START", "BACK", "LB", "RB", "LS", "RS", "UP", "DOWN", "LEFT", "RIGHT"]
# A and the directions go deeper into menus than the others; B and BACK
# leave them.
WEIGHTS = [10, 3, 3, 3, 3, 2, 2, 2, 1, 1, 5, 5, 5, 5]

# Roads that are one half of a two-console run or need a display.
SKIPPED = re.compile(r"\.(host|guest)\.txt$|drawn")

# Frames of random presses after the start point, and the frames before the
# close after the last one.
RANDOM_FRAMES = (4000, 9000)
CLOSE_AFTER = 300

# Host seconds per frame the sanitizer build may take, and the bound's floor.
SECONDS_PER_FRAME = 0.02
SECONDS_FLOOR = 120

RELAUNCHES = 3

# Lines a run's standard error or log shows for a finding.
FINDING_PATTERNS = [
    ("sanitizer", re.compile(r"ERROR: (Address|Leak|Thread|Memory)Sanitizer|runtime error:")),
    ("assertion", re.compile(r"Assertion .* failed|assert(ion)? failed", re.IGNORECASE)),
    ("error-log", re.compile(r"\[error\]")),
    ("heap-free", re.compile(r"HeapFree")),
]


def start_points():
    roads = sorted(p for p in ROADS_DIR.glob("*.txt") if not SKIPPED.search(p.name))
    return [None] + roads


def base_of(road):
    """The flags line and the entries of `road` (its close dropped), and its
    last entry's frame; the title's for None."""
    if road is None:
        return "# flags: --log_level=debug", [], 0
    flags = "# flags: --log_level=debug"
    entries = []
    last = 0
    for line in road.read_text().splitlines():
        if line.startswith("# flags:"):
            flags = line
            continue
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        if len(words) >= 2 and words[1] == "close":
            continue
        entries.append(line)
        last = max(last, int(words[0]))
    return flags, entries, last


def random_state(rng):
    items = rng.choices(BUTTONS, WEIGHTS, k=rng.choice([1, 1, 1, 2]))
    items = list(dict.fromkeys(items))
    roll = rng.random()
    if roll < 0.15:
        items.append("LX=%d" % rng.choice([-32768, -24000, 24000, 32767]))
        items.append("LY=%d" % rng.choice([-32768, 0, 32767]))
    elif roll < 0.22:
        items.append("RX=%d" % rng.choice([-32768, 32767]))
        items.append("RY=%d" % rng.choice([-32768, 0, 32767]))
    elif roll < 0.27:
        items.append("%s=%d" % (rng.choice(["LT", "RT"]), rng.choice([128, 255])))
    return " ".join(items)


def road_of(seed):
    rng = random.Random(seed)
    points = start_points()
    start = points[rng.randrange(len(points))]
    flags, entries, last = base_of(start)
    lines = [flags, "# random road %d from %s" % (seed, start.name if start else "the title")]
    lines += entries
    frame = last + 30
    end = frame + rng.randint(*RANDOM_FRAMES)
    while frame < end:
        hold = rng.choice([1, 2, 4, 4, 4, 8, 15, 30, 60, 120])
        lines.append("%d 0 %s" % (frame, random_state(rng)))
        lines.append("%d 0" % (frame + hold))
        frame += hold + rng.choice([2, 6, 10, 20, 20, 30, 45, 60, 90])
    lines.append("%d close" % (frame + CLOSE_AFTER))
    return "\n".join(lines) + "\n", frame + CLOSE_AFTER


def seeds_of(words):
    out = []
    for w in words:
        if "-" in w:
            a, b = w.split("-")
            out += range(int(a), int(b) + 1)
        else:
            out.append(int(w))
    return out


def run_one(seed, args, sample):
    text, frames = road_of(seed)
    work = Path(args.out) / str(seed)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    # A run may change its game data (a download's arrival): each its own.
    shutil.copytree(sample, work / "sample")
    sample = work / "sample"
    road = work / "road.txt"
    road.write_text(text)
    flags = text.splitlines()[0][len("# flags:"):].split()
    env = dict(os.environ)
    env.update({
        "SDL_AUDIODRIVER": "dummy",
        "SDL_VIDEODRIVER": "offscreen",
        "ZORN_TEST_PAD_SCRIPT": str(road),
        "ZORN_TEST_CLOCK": "fixed",
        "ASAN_OPTIONS": "detect_leaks=1",
    })
    limit = max(SECONDS_FLOOR, int(frames * SECONDS_PER_FRAME))
    command = ["timeout", str(limit), args.game, "--gpu_plugin=", "--game_data_root=" + str(sample),
               "--user_data_root=" + str(work / "users"), "--log_file=" + str(work / "game.log")] + flags
    # A relaunch starts the script again from its first frame, so a road
    # that relaunches the game from its own replay would run to its bound:
    # it is ended at its third relaunch.
    relaunched = False
    with open(work / "stderr.txt", "w") as err:
        game = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=err, stderr=err,
                                start_new_session=True)
        while True:
            try:
                rc = game.wait(timeout=5)
                break
            except subprocess.TimeoutExpired:
                pass
            if (work / "stderr.txt").read_text(errors="replace").count("Relaunching with") >= RELAUNCHES:
                relaunched = True
                os.killpg(game.pid, signal.SIGKILL)
                rc = game.wait()
                break
    found = []
    text = (work / "stderr.txt").read_text(errors="replace")
    log = (work / "game.log").read_text(errors="replace") if (work / "game.log").exists() else ""
    if relaunched:
        found.append("relaunched")
    elif rc == 124:
        found.append("hang")
    elif rc != 0:
        found.append("exit %d" % rc)
    for name, pattern in FINDING_PATTERNS:
        m = pattern.search(text) or pattern.search(log)
        if m:
            found.append(name)
    if not found or found == ["relaunched"]:
        shutil.rmtree(work, ignore_errors=True)
    return seed, found


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="command", required=True)
    w = sub.add_parser("write")
    w.add_argument("seed", type=int)
    w.add_argument("file")
    r = sub.add_parser("run")
    r.add_argument("--game", required=True)
    r.add_argument("--sample-data", required=True)
    r.add_argument("--out", required=True)
    r.add_argument("--jobs", type=int, default=4)
    r.add_argument("seeds", nargs="+")
    args = parser.parse_args()
    if args.command == "write":
        Path(args.file).write_text(road_of(args.seed)[0])
        return 0
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    sample = out / "sample"
    if not sample.exists():
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        subprocess.run([args.sample_data, str(sample)], env=env, check=True, stdout=subprocess.DEVNULL)
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(args.jobs, 4)) as pool, \
            open(out / "findings.txt", "a") as findings:
        for seed, found in pool.map(lambda s: run_one(s, args, sample), seeds_of(args.seeds)):
            line = "%d %s" % (seed, " ".join(found) if found else "ok")
            print(line, flush=True)
            if found:
                findings.write(line + "\n")
                findings.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())
