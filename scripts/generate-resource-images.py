#!/usr/bin/env python3
"""Draws the embedded PNG images into JuceLibraryCode/Resources (standard library only).

Run by hand after changing a drawing in scripts/resourcegen/icons.py; the PNG files are committed.
With names as arguments only those images are drawn again; "--out FOLDER" draws into that folder."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from resourcegen.icons import ALL_IMAGES, DRAWINGS, file_name, render  # noqa: E402
from resourcegen.output import output_folder  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "JuceLibraryCode", "Resources")


def main(argv):
    out, names = output_folder(argv, OUT)
    missing = [name for name in ALL_IMAGES if name not in DRAWINGS]
    if missing or len(ALL_IMAGES) != 173 or len(set(ALL_IMAGES)) != 173:
        sys.stderr.write("generate-resource-images: the image list is wrong: missing %s\n" % missing)
        return 1
    os.makedirs(out, exist_ok=True)
    for name in names or ALL_IMAGES:
        with open(os.path.join(out, file_name(name)), "wb") as stream:
            stream.write(render(name))
    print("drew %d images into %s" % (len(names or ALL_IMAGES), out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
