"""Checks swerve-record against the separate implementation in tools/record_format.py: for many pairs of
values, the 32-bit extremes among them, both write the same bytes (zero fill included), and each reads
what the other wrote. Usage: record_interop.py SWERVE_RECORD TOOLS_DIR SCRATCH_DIR"""
import os
import random
import subprocess
import sys

sys.path.insert(0, sys.argv[2])
import record_format  # noqa: E402

tool, scratch = sys.argv[1], sys.argv[3]
os.makedirs(scratch, exist_ok=True)
LO, HI = -2**31, 2**31 - 1
edges = [LO, LO + 1, -129, -128, -1, 0, 1, 127, 128, 255, 256, 65535, 65536, HI - 1, HI]
rng = random.Random(20261230)
pairs = [(a, b) for a in edges for b in (LO, -1, 0, 1, HI)]
pairs += [(rng.randint(LO, HI), rng.randint(LO, HI)) for _ in range(60)]

failures = []
for index, (highscore, extra_life) in enumerate(pairs):
    ours = os.path.join(scratch, "ours-%d.bin" % index)
    theirs = os.path.join(scratch, "theirs-%d.bin" % index)
    subprocess.run([tool, "encode", str(highscore), str(extra_life), ours], check=True)
    with open(ours, "rb") as f:
        written = f.read()
    expected = record_format.encode(highscore, extra_life)
    if written != expected:
        failures.append("%d %d: the bytes differ" % (highscore, extra_life))
        continue
    h, e, end = record_format.decode(written)
    if (h, e) != (highscore, extra_life) or any(written[end:]) or len(written) != 256:
        failures.append("%d %d: read back as %d %d" % (highscore, extra_life, h, e))
    with open(theirs, "wb") as f:
        f.write(expected)
    out = subprocess.run([tool, "decode", theirs], capture_output=True, text=True)
    if out.returncode != 0 or out.stdout.strip() != "Highscore=%d extraLife=%d" % (highscore, extra_life):
        failures.append("%d %d: swerve-record read %r" % (highscore, extra_life, out.stdout))

# Bytes that are no record: one line and status 1.
bad = os.path.join(scratch, "bad.bin")
with open(bad, "wb") as f:
    f.write(record_format.encode(5, 1)[:100])
out = subprocess.run([tool, "decode", bad], capture_output=True, text=True)
if out.returncode != 1 or len(out.stdout.splitlines()) != 1 or not out.stdout.startswith("not a record: "):
    failures.append("a cut record: status %d, output %r" % (out.returncode, out.stdout))

for line in failures:
    print(line)
print("%d pairs checked, %d failures" % (len(pairs), len(failures)))
sys.exit(1 if failures else 0)
