#!/usr/bin/env python3
"""Runs one of the generators of committed data into a temporary folder and compares every file
it writes with the committed file of the same name, byte for byte.

    regenerate-and-compare.py SOURCE_ROOT GENERATOR COMMITTED_FOLDER

GENERATOR is a script under SOURCE_ROOT/scripts, COMMITTED_FOLDER the folder (relative to
SOURCE_ROOT) that holds what it writes. Nothing is written into the source tree: the generator
writes into the temporary folder, runs there, and Python writes no byte-code."""

import difflib
import os
import subprocess
import sys
import tempfile


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    root, generator, committed = argv
    script = os.path.join(root, "scripts", generator)
    committed_folder = os.path.join(root, committed)
    env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")

    with tempfile.TemporaryDirectory(prefix="regenerated-") as folder:
        run = subprocess.run([sys.executable, "-B", script, "--out", folder], cwd=folder, env=env,
                             capture_output=True, text=True, timeout=600)
        if run.returncode != 0:
            sys.stderr.write("%s failed (%d):\n%s%s" % (generator, run.returncode, run.stdout, run.stderr))
            return 1

        written = sorted(os.listdir(folder))
        if not written:
            sys.stderr.write("%s wrote nothing\n" % generator)
            return 1

        faults = []
        for name in written:
            with open(os.path.join(folder, name), "rb") as stream:
                made = stream.read()
            path = os.path.join(committed_folder, name)
            if not os.path.isfile(path):
                faults.append("%s: not committed in %s" % (name, committed))
                continue
            with open(path, "rb") as stream:
                kept = stream.read()
            if made == kept:
                continue
            fault = "%s: the generator gives %d bytes, %d are committed" % (name, len(made), len(kept))
            if not name.endswith(".png"):
                diff = difflib.unified_diff(kept.decode("utf-8", "replace").splitlines(),
                                            made.decode("utf-8", "replace").splitlines(),
                                            "committed/" + name, "generated/" + name, lineterm="", n=0)
                fault += "\n" + "\n".join(line[:300] for line in list(diff)[:20])
            faults.append(fault)

    if faults:
        sys.stderr.write("%s does not give the committed files:\n%s\n" % (generator, "\n".join(faults)))
        return 1
    print("%s gives the %d committed files of %s" % (generator, len(written), committed))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
