"""Installs the build into a scratch root as a package would (DESTDIR, prefix /usr), checks the files a
player's system needs are there, and plays the installed game headless for a few frames: it must read
the installed assets, not the source tree's. Usage: installed_game.py CMAKE BUILD_DIR SCRATCH_DIR"""
import os
import shutil
import subprocess
import sys

cmake, build, scratch = sys.argv[1:4]
root = os.path.join(scratch, "root")
shutil.rmtree(scratch, ignore_errors=True)
os.makedirs(scratch)
env = dict(os.environ, DESTDIR=root, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null", LANG="en_US.UTF-8")
subprocess.run([cmake, "--install", build, "--prefix", "/usr"], check=True, env=env, stdout=subprocess.DEVNULL)

failures = []
usr = os.path.join(root, "usr")
for path in ["bin/swerve", "share/swerve/config.json", "share/swerve/scenes/menu.json",
             "share/swerve/scenes/stage.json", "share/applications/swerve.desktop",
             "share/icons/hicolor/scalable/apps/swerve.svg", "share/icons/hicolor/256x256/apps/swerve.png"]:
    if not os.path.isfile(os.path.join(usr, path)):
        failures.append("not installed: /usr/" + path)
with open(os.path.join(usr, "share/applications/swerve.desktop")) as f:
    entry = f.read().splitlines()
for line in ["[Desktop Entry]", "Type=Application", "Exec=swerve", "Icon=swerve"]:
    if line not in entry:
        failures.append("the desktop entry lacks " + line)


def play(name):
    data = os.path.join(scratch, name)
    return subprocess.run([os.path.join(usr, "bin/swerve"), "--headless", "--data-dir", data, "--seed", "1",
                           "--dt", "0.016666668", "--frames", "30", "--lang", "en-US"],
                          env=env, capture_output=True, text=True, timeout=120)


first = play("data")
if first.returncode != 0:
    failures.append("the installed game exited with %d: %s" % (first.returncode, first.stderr))
elif not os.listdir(os.path.join(scratch, "data")):
    failures.append("the installed game left nothing in its data folder")

# Without its installed menu scene the installed game must stop, naming the installed file: proof that
# it read the installed copy and not the source tree's, which is still whole.
os.remove(os.path.join(usr, "share/swerve/scenes/menu.json"))
broken = play("data-broken")
if broken.returncode != 1 or os.path.join(usr, "share/swerve") not in broken.stderr:
    failures.append("with its installed menu scene gone the game should stop naming it; status %d, stderr: %s"
                    % (broken.returncode, broken.stderr))

shutil.rmtree(scratch, ignore_errors=True)
for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
