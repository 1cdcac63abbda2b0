#!/usr/bin/env python3
"""Measures the real program on a large synthetic herb database under Xvfb and jwm: its
start-up until the window answers, beside mdb-export of drug_zb of the same file, and its
peak memory (VmHWM) through start-up and after a search of all twelve fields.

    bench/startup_measure.py [--build build] [--medicines 50000] [--runs 5]

A program folder is made in a temporary folder: the built program, its settings file and
flag.edb, and a drug.dat of --medicines medicines written by quorvel-synthdb (seed 1, the
settings file's password), the file the benchmarks use.

The window answers when the program has handled input typed after its window appeared:
the script waits for the window to be mapped, types a marker into the focused name box,
selects it and copies it (Ctrl+A, Ctrl+C), and asks for the clipboard until the program
hands the marker back. The program reads that input only from its event loop, after the
created handler has filled the category tree, so the time runs from the program's launch
to the moment it serves the marker: everything a user waits for before the window
responds. Start-up and mdb-export run in turn, A B A B, after one warm-up of each, and
their ratio is taken pair by pair.

The search of all twelve fields is driven as a user does it: a click on 高级查询, each
field's text pasted into it (typed CJK text is not reliable under Xvfb) and Enter, which
moves the focus on and, from the last field, onto the search button, whose getting the
focus starts the search; then a click into the result pane and Ctrl+A, Ctrl+C until the
clipboard holds the first hit's record, whose name must be the one mdb-sql finds first
for the same condition. VmHWM is read from /proc/PID/status after the start-up and after
the search.

Needs Xvfb, jwm, xdotool, xclip, xprop and mdbtools (scripts/setup.sh installs them). Exit
status 0 when every run was measured, whatever the figures; 1 when a run failed.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# The advanced fields in their tab order (编辑框3, 7, 11, 4, 8, 12, 5, 9, 13, 6, 10, 14)
# with the texts of the benchmarks' twelve-field search (bench/advanced_search_fields.cpp).
TWELVE_FIELDS_IN_TAB_ORDER = [
    ("功能主治", "。"), ("药物名称", "草"), ("别名", "草"),
    ("性味", "。"), ("生长地", "。"), ("化学成分", "。"),
    ("采制", "。"), ("来源", "本品为"), ("植物形态1", "。"),
    ("类别", "药"), ("英文名称", "Herb"), ("附注", "。"),
]
# The same fields in the condition's order (the fields' tags 3 to 14).
CONDITION_ORDER = ["功能主治", "性味", "采制", "类别", "药物名称", "生长地",
                   "来源", "英文名称", "别名", "化学成分", "植物形态1", "附注"]

# Client coordinates from the main window's form: 高级查询 (按钮2) and, in advanced mode, a
# point inside the result pane 编辑框2.
ADVANCED_MODE_BUTTON = (109, 12)
RESULT_PANE_POINT = (300, 250)
FIRST_HEADING = "【药物名称】："

STEP_TIMEOUT = 10
START_UP_TIMEOUT = 300
POLL_SECONDS = 0.01


class MeasureError(Exception):
    pass


def run(args, timeout=STEP_TIMEOUT, **kwargs):
    return subprocess.run(args, timeout=timeout, check=False, **kwargs)


def wait_for(what, probe, timeout, process=None):
    """Polls until the probe gives a true value; gives up when the process has ended."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        if process is not None and process.poll() is not None:
            raise MeasureError("the program ended (exit status %d) while waiting for %s" % (process.returncode, what))
        time.sleep(POLL_SECONDS)
    raise MeasureError("timed out waiting for " + what)


class VirtualDisplay:
    """Xvfb on a free display number, with jwm as its window manager."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number:
            raise MeasureError("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + number, QT_QPA_PLATFORM="xcb")
        self.runtime_dir = tempfile.mkdtemp(prefix="quorvel-xdg-")
        self.env["XDG_RUNTIME_DIR"] = self.runtime_dir
        self.wm = subprocess.Popen(["jwm"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("jwm", lambda: b"window id" in run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout, 30)

    def close(self):
        for process in (self.wm, self.xvfb):
            process.terminate()
            try:
                process.wait(timeout=STEP_TIMEOUT)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(self.runtime_dir, ignore_errors=True)

    def xdotool(self, *args):
        done = run(["xdotool", *args], env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        return done.stdout.decode().strip() if done.returncode == 0 else ""

    def clipboard(self):
        try:
            done = run(["xclip", "-o", "-selection", "clipboard"], timeout=2, env=self.env,
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            return ""
        return done.stdout.decode(errors="replace") if done.returncode == 0 else ""

    def paste(self, text):
        """Pastes the text into the focused control: xclip serves it once and ends."""
        owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-i", "-loops", "1"], env=self.env,
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        owner.stdin.write(text.encode())
        owner.stdin.close()
        self.xdotool("key", "ctrl+v")
        try:
            owner.wait(timeout=STEP_TIMEOUT)
        except subprocess.TimeoutExpired:
            owner.kill()
            owner.wait()
            raise MeasureError("the program did not take the pasted text " + text)


def peak_memory_kb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise MeasureError("no VmHWM for process %d" % pid)


class ProgramRun:
    """One start of the program, measured until its window answers."""

    def __init__(self, display, folder, marker):
        self.display = display
        started = time.monotonic()
        self.process = subprocess.Popen([os.path.join(folder, "quorvel")], cwd=folder, env=display.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self.window = wait_for("the main window", lambda: display.xdotool(
                "search", "--onlyvisible", "--pid", str(self.process.pid), "--name", "^Quorvel$"), START_UP_TIMEOUT,
                self.process)
            self.window = self.window.split()[0]
            self.mapped = time.monotonic() - started
            if display.xdotool("getwindowfocus") != self.window:
                display.xdotool("windowfocus", self.window)
            display.xdotool("type", "--delay", "0", marker)
            display.xdotool("key", "ctrl+a", "ctrl+c")
            wait_for("the program to copy the marker", lambda: display.clipboard() == marker, START_UP_TIMEOUT,
                     self.process)
            self.answered = time.monotonic() - started
            self.start_up_peak_kb = peak_memory_kb(self.process.pid)
        except BaseException:
            self.close()
            raise

    def search_twelve_fields(self, expected_first_hit):
        """The twelve-field search; returns the seconds from the last Enter to the answer."""
        display = self.display
        display.xdotool("mousemove", "--window", self.window, *map(str, ADVANCED_MODE_BUTTON), "click", "1")
        for position, (_, text) in enumerate(TWELVE_FIELDS_IN_TAB_ORDER):
            display.paste(text)
            if position < len(TWELVE_FIELDS_IN_TAB_ORDER) - 1:
                display.xdotool("key", "Return")
        # The last field's Enter moves the focus onto the search button: the search starts.
        started = time.monotonic()
        display.xdotool("key", "Return")
        display.xdotool("mousemove", "--window", self.window, *map(str, RESULT_PANE_POINT), "click", "1")
        display.xdotool("key", "ctrl+a", "ctrl+c")
        record = FIRST_HEADING + expected_first_hit + "\n"
        wait_for("the first hit in the result pane", lambda: display.clipboard().startswith(record), START_UP_TIMEOUT,
                 self.process)
        answered = time.monotonic() - started
        self.search_peak_kb = peak_memory_kb(self.process.pid)
        return answered

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=STEP_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def make_program_folder(build, medicines, work):
    program_dir = os.path.join(build, "quorvel")
    folder = os.path.join(work, "quorvel")
    os.makedirs(folder)
    for name in ("quorvel", "quorvel.ini", "flag.edb"):
        shutil.copy2(os.path.join(program_dir, name), folder)
    done = run([os.path.join(build, "tools", "synthetic", "quorvel-synthdb"), "--medicines", str(medicines),
                "--seed", "1", "--settings", os.path.join(folder, "quorvel.ini"),
                "--out", os.path.join(folder, "drug.dat")], timeout=600)
    if done.returncode != 0:
        raise MeasureError("quorvel-synthdb failed")
    return folder


def first_hit_by_mdbsql(herb_file):
    condition = " and ".join("[%s] like '%%%s%%'" % (column, dict(TWELVE_FIELDS_IN_TAB_ORDER)[column])
                             for column in CONDITION_ORDER)
    query = "select [药物名称] from drug_zb where %s\ngo\n" % condition
    done = run(["mdb-sql", "-H", "-F", "-P", herb_file], timeout=600, input=query.encode(), stdout=subprocess.PIPE)
    names = [line.strip() for line in done.stdout.decode().splitlines() if line.strip()]
    if not names:
        raise MeasureError("mdb-sql finds no hit for the twelve-field search")
    return names[0]


def export_seconds(herb_file):
    started = time.monotonic()
    done = run(["mdb-export", herb_file, "drug_zb"], timeout=600, stdout=subprocess.DEVNULL)
    if done.returncode != 0:
        raise MeasureError("mdb-export failed")
    return time.monotonic() - started


def spread(values, unit=""):
    return "%.3g%s (%.3g-%.3g)" % (statistics.median(values), unit, min(values), max(values))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(root, "build"))
    parser.add_argument("--medicines", type=int, default=50000)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="quorvel-startup-")
    display = None
    try:
        folder = make_program_folder(os.path.abspath(args.build), args.medicines, work)
        herb_file = os.path.join(folder, "drug.dat")
        file_mb = os.path.getsize(herb_file) / 1e6
        first_hit = first_hit_by_mdbsql(herb_file)
        display = VirtualDisplay()

        rows = []
        for index in range(args.runs + 1):
            program = ProgramRun(display, folder, "qv%d" % index)
            try:
                search_seconds = program.search_twelve_fields(first_hit)
            finally:
                program.close()
            export = export_seconds(herb_file)
            if index > 0:  # the first pair warms the caches up
                rows.append((program.mapped, program.answered, export, program.start_up_peak_kb / 1e3,
                             program.search_peak_kb / 1e3, search_seconds))
            print("run %d%s: mapped %.2f s, answered %.2f s, mdb-export %.2f s, VmHWM %.0f / %.0f MB" % (
                index, " (warm-up)" if index == 0 else "", program.mapped, program.answered, export,
                program.start_up_peak_kb / 1e3, program.search_peak_kb / 1e3), file=sys.stderr)
    except (MeasureError, subprocess.TimeoutExpired, OSError) as error:
        print("startup_measure: %s" % error, file=sys.stderr)
        return 1
    finally:
        if display is not None:
            display.close()
        shutil.rmtree(work, ignore_errors=True)

    mapped, answered, export, start_peak, search_peak, search = (list(column) for column in zip(*rows))
    print("%d medicines, drug.dat %.1f MB, %d runs (median, min-max)" % (args.medicines, file_mb, len(rows)))
    print()
    print("| figure | value | goal |")
    print("|---|---|---|")
    print("| window mapped | %s | |" % spread(mapped, " s"))
    print("| start-up until the window answers | %s | |" % spread(answered, " s"))
    print("| mdb-export drug_zb | %s | |" % spread(export, " s"))
    print("| start-up / mdb-export, pair by pair | %s | <= 0.2 |" % spread([a / e for a, e in zip(answered, export)]))
    print("| VmHWM through start-up | %s | |" % spread(start_peak, " MB"))
    print("| VmHWM through start-up / file size | %s | <= 1.3 |" % spread([p / file_mb for p in start_peak]))
    print("| VmHWM after the twelve-field search | %s | |" % spread(search_peak, " MB"))
    print("| VmHWM after the search / file size | %s | <= 1.6 |" % spread([p / file_mb for p in search_peak]))
    print("| twelve-field search, last Enter to answer | %s | |" % spread(search, " s"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
