#!/usr/bin/env python3
"""Checks scripts/with-xvfb as the test runner uses it: many at once, each returning soon after
its command ends with the command's own status and leaving no display behind.

    with-xvfb-test.py WITH_XVFB CASE

CASE is one of:
  many-at-once   real Xvfb displays, started side by side, around commands that end at once,
                 half of them after an X client has come and gone;
  missed-stop    a display server that takes its first SIGTERM without ending, as Xvfb does
                 when the signal comes between its look at its flag to end and its wait for
                 the next event (it then sleeps until the screen saver's timer, ten minutes on);
                 a second SIGTERM ends it."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

C_WRAPPERS_AT_ONCE = 24
C_PROMPT_SECONDS = 8.0      # from the command's end to the wrapper's; the fallback kill is at 10 s
C_RUN_LIMIT_SECONDS = 120.0

# A display server that behaves as Xvfb towards the wrapper: on display :N it takes
# /tmp/.X<N>-lock (exclusive; a lock naming a process that is gone is taken over) with its pid as
# Xvfb writes it, then makes /tmp/.X11-unix/X<N>. The first SIGTERM is taken and not acted on;
# the second removes both and ends, and says so in $FAKE_XVFB_NOTES.
FAKE_XVFB = r'''#!/usr/bin/env python3
import os, signal, socket, sys, time
number = sys.argv[1].lstrip(":")
lock = "/tmp/.X%s-lock" % number
path = "/tmp/.X11-unix/X%s" % number
notes = os.environ["FAKE_XVFB_NOTES"]
def note(text):
    with open(os.path.join(notes, "%d" % os.getpid()), "a") as f:
        f.write(text + "\n")
for attempt in range(2):
    try:
        fd = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
        break
    except FileExistsError:
        try:
            holder = int(open(lock).read().strip() or "0")
        except (OSError, ValueError):
            holder = 0
        if holder > 0 and os.path.exists("/proc/%d" % holder):
            sys.exit(1)          # held: the wrapper tries the next number
        os.unlink(lock)
else:
    sys.exit(1)
os.write(fd, b"%10d\n" % os.getpid())
os.close(fd)
stops = []
signal.signal(signal.SIGTERM, lambda *_: stops.append(time.monotonic()))
os.makedirs("/tmp/.X11-unix", exist_ok=True)
try:
    os.unlink(path)
except FileNotFoundError:
    pass
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
server.listen(4)
note("display :%s" % number)
deadline = time.monotonic() + 600
while len(stops) < 2 and time.monotonic() < deadline:
    if len(stops) == 1 and stops[0] > 0:
        note("first SIGTERM taken, not acted on")
        stops[0] = -stops[0]
    time.sleep(0.01)
server.close()
os.unlink(path)
os.unlink(lock)
note("ended on the second SIGTERM" if len(stops) >= 2 else "ended after 600 s")
'''


def failure(text):
    sys.stderr.write("FAILED: " + text + "\n")
    return 1


def is_running(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(") ", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


def start_wrapper(wrapper, folder, index, status, with_client, env):
    """The wrapper around a command that notes its display, the display server's pid and the
    moment it ends, then ends with the status."""
    end_file = os.path.join(folder, "end-%d" % index)
    client = "xdpyinfo >/dev/null || exit 90; " if with_client else ""
    command = ('[ -n "$DISPLAY" ] || exit 91; %s'
               'tr -dc 0-9 < "/tmp/.X${DISPLAY#:}-lock" > "%s.server"; '
               'python3 -c "import time; print(repr(time.monotonic()))" > "%s"; exit %d'
               % (client, end_file, end_file, status))
    process = subprocess.Popen([wrapper, "sh", "-c", command], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    return process, end_file


def check_wrapper(process, end_file, status, limit_end):
    """None when the wrapper returned the status within C_PROMPT_SECONDS of its command's end
    and its display server is gone, else what went wrong."""
    while process.poll() is None and time.monotonic() < limit_end:
        time.sleep(0.01)
    returned = time.monotonic()
    if process.poll() is None:
        process.kill()
        process.wait()
        return "still running %.0f s after the start (command ended: %s)" % (
            C_RUN_LIMIT_SECONDS, os.path.exists(end_file))
    errors = process.stderr.read()
    if process.returncode != status:
        return "returned %d, its command %d: %s" % (process.returncode, status, errors)
    try:
        ended = float(open(end_file).read())
        server = int(open(end_file + ".server").read())
    except (OSError, ValueError):
        return "its command did not note its end"
    if returned - ended > C_PROMPT_SECONDS:
        return "returned %.1f s after its command ended" % (returned - ended)
    if is_running(server):
        return "its display server %d still runs" % server
    if "did not end" in errors:
        return "its display server had to be killed: " + errors
    return None


def many_at_once(wrapper):
    env = dict(os.environ)
    env.pop("PALVET_XVFB_SCREENSHOT", None)
    with tempfile.TemporaryDirectory(prefix="with-xvfb-test-") as folder:
        runs = []
        for index in range(C_WRAPPERS_AT_ONCE):
            status = index % 5
            runs.append((start_wrapper(wrapper, folder, index, status, index % 2 == 0, env), status))
        limit_end = time.monotonic() + C_RUN_LIMIT_SECONDS
        faults = []
        for index, ((process, end_file), status) in enumerate(runs):
            fault = check_wrapper(process, end_file, status, limit_end)
            if fault is not None:
                faults.append("wrapper %d: %s" % (index, fault))
        if faults:
            return failure("\n".join(faults))
    print("%d wrappers at once each returned its command's status promptly" % C_WRAPPERS_AT_ONCE)
    return 0


def missed_stop(wrapper):
    with tempfile.TemporaryDirectory(prefix="with-xvfb-test-") as folder:
        bin_folder = os.path.join(folder, "bin")
        notes = os.path.join(folder, "notes")
        os.makedirs(bin_folder)
        os.makedirs(notes)
        fake = os.path.join(bin_folder, "Xvfb")
        with open(fake, "w") as f:
            f.write(FAKE_XVFB)
        os.chmod(fake, 0o755)
        env = dict(os.environ, PATH=bin_folder + os.pathsep + os.environ["PATH"], FAKE_XVFB_NOTES=notes)
        env.pop("PALVET_XVFB_SCREENSHOT", None)
        env["PALVET_XVFB_FIRST_DISPLAY"] = "600"
        process, end_file = start_wrapper(wrapper, folder, 0, 7, False, env)
        fault = check_wrapper(process, end_file, 7, time.monotonic() + C_RUN_LIMIT_SECONDS)
        said = "".join(open(os.path.join(notes, name)).read() for name in sorted(os.listdir(notes)))
        if fault is not None:
            return failure(fault + "\nthe display server noted:\n" + said)
        if "first SIGTERM taken" not in said or "ended on the second SIGTERM" not in said:
            return failure("the display server noted:\n" + said)
    print("a display server that slept on its first SIGTERM was ended by the next one")
    return 0


def main(argv):
    if len(argv) != 2 or argv[1] not in ("many-at-once", "missed-stop"):
        sys.stderr.write(__doc__)
        return 2
    for tool in ("Xvfb", "xdpyinfo"):
        if shutil.which(tool) is None:
            return failure(tool + " is not installed (scripts/install-deps installs it)")
    wrapper = os.path.abspath(argv[0])
    return many_at_once(wrapper) if argv[1] == "many-at-once" else missed_stop(wrapper)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
