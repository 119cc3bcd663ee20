"""The layers hold at compile time: a real source file of a library, with one include planted above its
first line, is compiled with that library's own compiler command from the build's
compile_commands.json, and must fail with the rule's message, or compile when the include is one the
library may make. Each case without a planted include compiles the file as it is, so that a failure is
the planted line's and not the command's.

Usage: planted_includes.py COMPILE_COMMANDS CASES_FILE WORK_FOLDER
CASES_FILE has one case a line: target|source|planted include|text the first error must contain,
or "compiles"."""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

commands_path, cases_path, work = sys.argv[1:4]
os.makedirs(work, exist_ok=True)

with open(commands_path) as f:
    entries = json.load(f)


def command_of(target):
    """The compiler command of one of the target's own sources (a unity batch's in a batched build):
    they all share the target's flags."""
    for entry in entries:
        if f"/{target}.dir/" in entry.get("output", entry["command"]) and "cmake_pch" not in entry["file"]:
            return entry
    return None


def compile_probe(number, target, source, planted, expected):
    entry = command_of(target)
    if entry is None:
        return f"{target}: no compiler command in {commands_path}"
    probe = os.path.join(work, f"probe_{number}.cpp")
    with open(probe, "w") as out:
        if planted:
            out.write(f"#include {planted}\n")
        out.write(f'#include "{source}"\n')
    command = entry["command"]
    # The probe instead of the target's source, no object of the build's overwritten, no dependency
    # file, and a stop at the first error: the rest of the file is not what is tested.
    command = re.sub(r" -o \S+", f" -o {shlex.quote(probe)}.o", command)
    command = re.sub(r" -MD -MT \S+ -MF \S+", " ", command)
    command = re.sub(r" -c \S+$", f" -c {shlex.quote(probe)}", command)
    command += " -Wfatal-errors"
    run = subprocess.run(command, shell=True, cwd=entry["directory"], capture_output=True, text=True)
    what = f"{target}: {source}" + (f" with #include {planted}" if planted else "")
    errors = [line for line in run.stderr.splitlines() if "error" in line]
    if expected == "compiles":
        if run.returncode != 0:
            return f"{what} should compile, but:\n{run.stderr}"
        return None
    if run.returncode == 0:
        return f"{what} compiled; it should have stopped with \"{expected}\""
    if not errors or expected not in errors[0]:
        return f"{what} failed, but not with \"{expected}\":\n{run.stderr}"
    print(f"stopped as it should: {what}\n  {errors[0].strip()}")
    return None


cases = []
with open(cases_path) as f:
    for line in f:
        if line.strip():
            cases.append(line.rstrip("\n").split("|"))
if not cases:
    sys.exit(f"no cases in {cases_path}")

with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
    outcomes = pool.map(lambda case: compile_probe(*case), [(number, *case) for number, case in enumerate(cases)])
    failures = [failure for failure in outcomes if failure]
for failure in failures:
    print("FAIL " + failure)
print(f"{len(cases) - len(failures)} of {len(cases)} cases as expected")
sys.exit(1 if failures else 0)
