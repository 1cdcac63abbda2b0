#!/usr/bin/env python3
"""Runs the benchmarks on large herb databases in one quorvel-bench process and prints
their medians and the ratios of each pair, with the goal of each ratio.

    bench/large_db_figures.py [--bench build/bench/quorvel-bench] [--repetitions 5]
                              [--json raw.json]

The repetitions are interleaved at random, so each round runs every benchmark once and a
pair's ratio is taken round by round (the median of those ratios is the one to quote), which
holds when a shared machine's speed drifts during the run. Exit status 0 when every
benchmark ran, whatever the ratios; 1 when one failed or reported an error.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

# (numerator, denominator, goal or None, what the ratio says)
PAIRS = [
    ("BM_CategoryTreeFill/50000", "BM_CategoryTreeFill/10000", 6.0, "tree fill, 5 x the medicines (linear: <= 6)"),
    ("BM_StartUpFill/10000", "BM_MdbReadTable/10000", None, "first fill vs libmdb reading drug_zb"),
    ("BM_StartUpFill/50000", "BM_MdbReadTable/50000", 0.2, "first fill vs libmdb reading drug_zb"),
    ("BM_PatternSearch/50000", "BM_MdbSqlPatternSearch/50000", 0.03, "清热 in 功能主治, file cached / open"),
    ("BM_VisibleLookup/10000", "BM_MdbSqlKeystrokeLookup", 0.2, "SearchByName with the pane drawn"),
    ("BM_KeystrokeLookup", "BM_MdbSqlKeystrokeLookup", None, "the exact-name statement alone"),
    ("BM_TwelveFieldSearch/10000", "BM_MdbSqlTwelveFieldSearch/10000", None, "twelve fields, file cached / open"),
    ("BM_TwelveFieldSearch/50000", "BM_MdbSqlTwelveFieldSearch/50000", None, "twelve fields, file cached / open"),
    ("BM_EmptySearchFirstRead/10000", "BM_MdbSqlEmptySearch/10000", None, "every medicine, file read anew"),
    ("BM_EmptySearchFirstRead/50000", "BM_MdbSqlEmptySearch/50000", None, "every medicine, file read anew"),
]


def benchmark_names():
    names = []
    for numerator, denominator, _, _ in PAIRS:
        for name in (numerator, denominator):
            if name not in names:
                names.append(name)
    return names


def run_benchmarks(bench, repetitions, runtime_dir):
    # Each name exactly: its base name and, when it has one, its argument.
    filter_ = "^(" + "|".join(name + "$" for name in benchmark_names()) + ")"
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    env.setdefault("XDG_RUNTIME_DIR", runtime_dir)
    command = [
        bench,
        "--benchmark_filter=" + filter_,
        "--benchmark_repetitions=%d" % repetitions,
        "--benchmark_enable_random_interleaving=true",
        "--benchmark_format=json",
    ]
    done = subprocess.run(command, env=env, stdout=subprocess.PIPE, check=False)
    if done.returncode != 0:
        sys.exit("quorvel-bench failed with exit status %d" % done.returncode)
    return json.loads(done.stdout)


def rounds_by_name(report):
    """Each benchmark's real times in milliseconds by repetition, and its errors."""
    times, errors = {}, {}
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    for run in report["benchmarks"]:
        if run.get("run_type") != "iteration":
            continue
        name = run["run_name"]
        if run.get("error_occurred"):
            errors[name] = run.get("error_message", "error")
            continue
        times.setdefault(name, {})[run.get("repetition_index", 0)] = run["real_time"] * scale[run["time_unit"]]
    return times, errors


def figure(ms):
    return "%.3g ms" % ms if ms < 1000 else "%.2f s" % (ms / 1000)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bench", default=os.path.join(root, "build", "bench", "quorvel-bench"))
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--json", help="also write quorvel-bench's own report here")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="quorvel-xdg-") as runtime_dir:
        report = run_benchmarks(args.bench, args.repetitions, runtime_dir)
    if args.json:
        with open(args.json, "w", encoding="utf-8") as out:
            json.dump(report, out, indent=1, ensure_ascii=False)
    times, errors = rounds_by_name(report)

    print("| benchmark | median | min | max | rounds |")
    print("|---|---|---|---|---|")
    for name in benchmark_names():
        if name in errors:
            print("| %s | error: %s | | | |" % (name, errors[name]))
        elif name in times:
            values = list(times[name].values())
            print("| %s | %s | %s | %s | %d |" % (name, figure(statistics.median(values)), figure(min(values)),
                                                  figure(max(values)), len(values)))
        else:
            print("| %s | not run | | | |" % name)

    print()
    print("| ratio | median (min-max), round by round | goal | holds | what |")
    print("|---|---|---|---|---|")
    for numerator, denominator, goal, what in PAIRS:
        a, b = times.get(numerator, {}), times.get(denominator, {})
        rounds = sorted(set(a) & set(b))
        if not rounds:
            print("| %s / %s | no figures | | | %s |" % (numerator, denominator, what))
            continue
        ratios = [a[r] / b[r] for r in rounds]
        median = statistics.median(ratios)
        holds = "" if goal is None else ("yes" if median <= goal else "no")
        goal_text = "" if goal is None else "<= %g" % goal
        print("| %s / %s | %.3f (%.3f-%.3f) | %s | %s | %s |" % (numerator, denominator, median, min(ratios),
                                                                max(ratios), goal_text, holds, what))
    return 1 if errors or any(name not in times for name in benchmark_names()) else 0


if __name__ == "__main__":
    sys.exit(main())
