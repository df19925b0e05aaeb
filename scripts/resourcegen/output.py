"""The folder a generator writes into: its committed place in the tree, or the folder that
"--out FOLDER" names (a check of the generator writes there and compares with the tree)."""

import os


def output_folder(argv, default):
    """The output folder and the arguments left once "--out FOLDER" is taken out."""
    rest = list(argv)
    folder = default
    if "--out" in rest:
        at = rest.index("--out")
        if at + 1 >= len(rest):
            raise SystemExit("--out needs a folder")
        folder = rest[at + 1]
        del rest[at:at + 2]
    return os.path.normpath(folder), rest
