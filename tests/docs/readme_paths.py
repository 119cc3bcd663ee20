"""Every folder or file of the repository that README.md names in backticks exists. Names of what a
build, an installation or a run makes (build/..., share/..., bin/..., the data folder) are left out, as
are object paths of scenes (#Canvas/...). Usage: readme_paths.py REPOSITORY_ROOT"""
import os
import re
import sys

root = sys.argv[1]
with open(os.path.join(root, "README.md"), encoding="utf-8") as f:
    text = f.read()

# Made by a build, an installation or the game itself, not kept in the repository.
MADE = ("build/", "build-", "share/", "bin/", "~", "$", "/", "#", "..")
missing = []
for name in re.findall(r"`([^`\s]+)`", text):
    if "/" not in name or name.startswith(MADE) or re.search(r"[<>*]|^https?:", name):
        continue
    # "src/flow/" and "tools/README.md" alike; a trailing flag or argument is not part of the name.
    path = name.split(" ")[0]
    if not os.path.exists(os.path.join(root, path)):
        missing.append(path)

for path in missing:
    print("README.md names %s, which is not in the repository" % path)
sys.exit(1 if missing else 0)
