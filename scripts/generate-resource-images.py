#!/usr/bin/env python3
"""Draws the embedded PNG images into JuceLibraryCode/Resources (standard library only).

Run by hand after changing a drawing in scripts/resourcegen/icons.py; the PNG files are committed.
With names as arguments only those images are drawn again."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from resourcegen.icons import ALL_IMAGES, DRAWINGS, file_name, render  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "JuceLibraryCode", "Resources")


def main(names):
    missing = [name for name in ALL_IMAGES if name not in DRAWINGS]
    if missing or len(ALL_IMAGES) != 173 or len(set(ALL_IMAGES)) != 173:
        sys.stderr.write("generate-resource-images: the image list is wrong: missing %s\n" % missing)
        return 1
    os.makedirs(OUT, exist_ok=True)
    for name in names or ALL_IMAGES:
        with open(os.path.join(OUT, file_name(name)), "wb") as out:
            out.write(render(name))
    print("drew %d images into %s" % (len(names or ALL_IMAGES), os.path.normpath(OUT)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
