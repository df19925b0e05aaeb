#!/usr/bin/env python3
"""Draws the pictures of the site master's web control pages into JuceLibraryCode/Resources
(standard library only). Run by hand after changing a drawing in scripts/resourcegen/web.py; the
PNG files are committed. "--out FOLDER" draws into that folder."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from resourcegen.output import output_folder  # noqa: E402
from resourcegen.web import WEB_IMAGES, render_web_image  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "JuceLibraryCode", "Resources")


def main(argv):
    out, _ = output_folder(argv, OUT)
    os.makedirs(out, exist_ok=True)
    for name in sorted(WEB_IMAGES):
        with open(os.path.join(out, name), "wb") as stream:
            stream.write(render_web_image(name))
    print("drew %d images into %s" % (len(WEB_IMAGES), out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
