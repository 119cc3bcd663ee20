#!/usr/bin/env python3
"""Plays the game in a loop (menu, stage, game over, back to the menu, again) and reports its resident
memory over time, to show that a long session neither grows nor starts out too large.

Python 3 standard library only; /usr/bin/time (package "time") gives the peak figures.

  tools/memory_loop.py script MINUTES > loop.json
      only write the input script of MINUTES of looping play

  tools/memory_loop.py headless BINARY MINUTES [--renderer KIND] [--checkpoint M ...] [-- GAME ARGS]
      runs BINARY headless at a fixed 1/60 s frame time once per checkpoint (default 5 and MINUTES),
      each time from a fresh data folder with the same seed and script, so that every run repeats the
      one before it up to its own length: the peak of a shorter run is the peak up to that minute of
      play. Prints the peak resident memory and the wall and CPU time of each run.

  tools/memory_loop.py window BINARY MINUTES [--renderer KIND] [--every SECONDS] [-- GAME ARGS]
      runs BINARY in a window (a display is needed; Xvfb serves) for MINUTES of real time and prints
      the resident memory every SECONDS (default 30), then the peak and the CPU time used.

Arguments after "--" go to the game as they are (--assets DIR, for instance).

The character is never steered, so each run ends within the time the script leaves it before it
presses "Menu" on the restart display; the log is checked for presses that could not be made.
"""

import json
import os
import subprocess
import sys
import tempfile
import time

MENU_WAIT = 2.0    # seconds in the menu before "Play" is pressed
STAGE_WAIT = 50.0  # seconds from "Play" to the press on the restart display's "Menu"
FADE = 1.0         # the fade out and the new scene's first frames
WARNING_WAIT = 0.5  # from "Play" to the press on the sign-in warning's "Play without"


def loop_script(minutes):
    events = []
    t = MENU_WAIT
    end = minutes * 60.0
    while t < end:
        events.append({"time": round(t, 3), "press": "#Canvas/Game/Play"})
        if not events[:-1]:
            # Signed out, the menu's first "Play" asks whether to play without the cloud.
            events.append({"time": round(t + WARNING_WAIT, 3), "press": "#Canvas/Warning/Box/PlayWithout"})
        events.append({"time": round(t + STAGE_WAIT, 3), "press": "#Canvas/RestartDisplay/Menu"})
        t += STAGE_WAIT + FADE + MENU_WAIT
    return {"events": events}


def write_script(folder, minutes):
    path = os.path.join(folder, "loop.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(loop_script(minutes), f)
    return path


def option(args, name, default):
    if name in args:
        i = args.index(name)
        value = args[i + 1]
        del args[i:i + 2]
        return value
    return default


def options_list(args, name):
    found = []
    while name in args:
        i = args.index(name)
        found.append(float(args[i + 1]))
        del args[i:i + 2]
    return found


def check_log(log):
    with open(log, encoding="utf-8", errors="replace") as f:
        bad = [line.strip() for line in f if "cannot press" in line]
    if bad:
        print("  the loop broke: " + bad[0])


def timed_run(command, folder):
    """Runs command under /usr/bin/time -v; returns (exit status, peak KB, wall s, user+sys s)."""
    report = os.path.join(folder, "time.txt")
    status = subprocess.call(["/usr/bin/time", "-v", "-o", report] + command,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    fields = {}
    with open(report, encoding="utf-8") as f:
        for line in f:
            key, _, value = line.strip().rpartition(": ")
            fields[key] = value
    wall = fields.get("Elapsed (wall clock) time (h:mm:ss or m:ss)", "0:0")
    seconds = 0.0
    for part in wall.split(":"):
        seconds = seconds * 60 + float(part)
    cpu = float(fields.get("User time (seconds)", 0)) + float(fields.get("System time (seconds)", 0))
    return status, int(fields.get("Maximum resident set size (kbytes)", 0)), seconds, cpu


def headless(binary, minutes, args, extra):
    renderer = option(args, "--renderer", None)
    checkpoints = options_list(args, "--checkpoint") or [5.0, minutes]
    with tempfile.TemporaryDirectory(prefix="swerve_loop_") as folder:
        script = write_script(folder, minutes)
        for m in checkpoints:
            data = os.path.join(folder, "data_%g" % m)
            log = os.path.join(folder, "log_%g.txt" % m)
            command = [binary, "--headless", "--seed", "1", "--dt", str(1.0 / 60.0), "--frames",
                       str(int(round(m * 3600))), "--data-dir", data, "--script", script, "--log", log]
            if renderer:
                command += ["--renderer", renderer]
            command += extra
            status, peak, wall, cpu = timed_run(command, folder)
            print("%5.1f min of play: exit %d, peak %.1f MB, wall %.1f s, CPU %.1f s"
                  % (m, status, peak / 1024.0, wall, cpu))
            check_log(log)


def resident_kb(pid):
    with open("/proc/%d/status" % pid, encoding="utf-8") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def window(binary, minutes, args, extra):
    renderer = option(args, "--renderer", None)
    every = float(option(args, "--every", "30"))
    with tempfile.TemporaryDirectory(prefix="swerve_loop_") as folder:
        script = write_script(folder, minutes)
        log = os.path.join(folder, "log.txt")
        command = [binary, "--seed", "1", "--data-dir", os.path.join(folder, "data"), "--script", script,
                   "--log", log]
        if renderer:
            command += ["--renderer", renderer]
        command += extra
        report = os.path.join(folder, "time.txt")
        process = subprocess.Popen(["/usr/bin/time", "-v", "-o", report] + command,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        children = subprocess.run(["pgrep", "-P", str(process.pid)], capture_output=True, text=True).stdout.split()
        game = int(children[0]) if children else process.pid
        start = time.monotonic()
        next_sample = 0.0
        while time.monotonic() - start < minutes * 60.0 and process.poll() is None:
            now = time.monotonic() - start
            if now >= next_sample:
                print("%7.1f s  %.1f MB" % (now, resident_kb(game) / 1024.0), flush=True)
                next_sample += every
            time.sleep(0.5)
        if process.poll() is None:
            subprocess.call(["kill", "-TERM", str(game)])
        process.wait()
        with open(report, encoding="utf-8") as f:
            for line in f:
                if "Maximum resident" in line or "User time" in line or "System time" in line \
                        or "Elapsed" in line:
                    print("  " + line.strip())
        check_log(log)


def main():
    args = sys.argv[1:]
    extra = []
    if "--" in args:
        extra = args[args.index("--") + 1:]
        args = args[:args.index("--")]
    if len(args) >= 2 and args[0] == "script":
        json.dump(loop_script(float(args[1])), sys.stdout)
        print()
    elif len(args) >= 3 and args[0] in ("headless", "window"):
        mode, binary, minutes = args[0], args[1], float(args[2])
        (headless if mode == "headless" else window)(binary, minutes, args[3:], extra)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
