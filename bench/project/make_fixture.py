#!/usr/bin/env python3
"""make_fixture.py FOLDER: writes a project folder the size of the real one
(681 files, 157 folders, 3,642,092 bytes), the same every time."""

import os
import random
import sys

FILES = 680  # and VERSION
FOLDERS = 157
TOTAL_BYTES = 3_642_092 - 7  # VERSION makes up the rest
WORDS = ("class define include require param string boolean ensure file "
         "service package notify exec unless onlyif content source").split()


def folder_tree(rng):
    folders = [""]
    while len(folders) < FOLDERS + 1:
        parent = rng.choice(folders)
        if parent.count("/") >= 6:
            continue
        name = f"{parent}d{len(folders):03d}/"
        folders.append(name)
    return folders


def file_sizes(rng):
    # Mostly small source files, a few large ones, as in a module tree.
    sizes = [int(rng.lognormvariate(7.6, 1.2)) + 1 for _ in range(FILES)]
    scale = TOTAL_BYTES / sum(sizes)
    sizes = [max(1, int(s * scale)) for s in sizes]
    sizes[-1] += TOTAL_BYTES - sum(sizes)
    return sizes


def content(rng, size, index):
    if index % 5 == 0:  # packed objects: already compressed
        return rng.randbytes(size)
    words = []
    length = 0
    while length < size:
        word = rng.choice(WORDS)
        words.append(word)
        length += len(word) + 1
    return (" ".join(words) + "\n").encode()[:size]


def main():
    root = sys.argv[1]
    rng = random.Random(1114)
    folders = folder_tree(rng)
    for folder in folders[1:]:
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    for index, size in enumerate(file_sizes(rng)):
        folder = rng.choice(folders)
        path = os.path.join(root, folder, f"f{index:03d}.txt")
        with open(path, "wb") as out:
            out.write(content(rng, size, index))
    with open(os.path.join(root, "VERSION"), "wb") as out:
        out.write(b"1.1.14\n")


main()
