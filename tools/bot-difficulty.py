#!/usr/bin/env python3
# Measures the difficulty curve with the autoplay bot: for each seed, a new player's run through
# every level (levels are replayed until won, weapons claimed and equipped on the way), and each
# level on its own from a record that has won the levels before it with the starting weapons.
# Prints outcome, frames and the health left at each level's end, as the bot logs them.
#
#   tools/bot-difficulty.py build-content/corvane --seeds 1 2 3 7
import argparse
import json
import re
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor

# A run that has not ended by then is stuck (a chapter that cannot be cleared): it is cut off.
FRAME_CAP = 200000
LINE = re.compile(r"Autoplay: level (\d+) (won|lost) in (\d+) frames, (\d+)% health left")


def run(game, seed, levels=0, completed=None):
    with tempfile.TemporaryDirectory() as data:
        if completed is not None:
            record = {"CompletedLevels": completed, "SessionCount": 2, "IsTutorialComplete": True}
            with open(data + "/prefs.json", "w") as f:
                json.dump({"PlayerData": json.dumps(record)}, f)
        args = [game, "--autoplay", "--headless", "--seed", str(seed), "--data-dir", data, "--frames", str(FRAME_CAP)]
        if levels:
            args += ["--levels", str(levels)]
        proc = subprocess.run(args, capture_output=True, text=True, timeout=900)
        out = proc.stdout + proc.stderr
    return [(int(m[1]), m[2] == "won", int(m[3]), int(m[4])) for m in LINE.finditer(out)]


def show(outcome):
    level, won, frames, health = outcome
    return "L%d %s %5df %3d%%" % (level, "won " if won else "LOST", frames, health)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("--seeds", type=int, nargs="+", default=[1, 2, 3, 7])
    parser.add_argument("--levels", type=int, default=5)
    parser.add_argument("--jobs", type=int, default=6)
    args = parser.parse_args()

    jobs = [(seed, None) for seed in args.seeds] + [(seed, lv) for seed in args.seeds for lv in range(1, args.levels + 1)]
    with ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda j: run(args.game, j[0], 0 if j[1] is None else 1,
                                              None if j[1] is None else j[1] - 1), jobs))
    byJob = dict(zip(jobs, results))
    print("New player's run (replays a lost level until won):")
    for seed in args.seeds:
        print("  seed %-3d " % seed + " | ".join(show(o) for o in byJob[(seed, None)]))
    print("Each level from a fresh record with the starting weapons:")
    for seed in args.seeds:
        print("  seed %-3d " % seed + " | ".join(show(o) for lv in range(1, args.levels + 1) for o in byJob[(seed, lv)]))


if __name__ == "__main__":
    main()
