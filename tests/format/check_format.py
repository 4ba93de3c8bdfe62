#!/usr/bin/env python3
"""Checks that the project's own C and C++ sources keep the repository's .clang-format.

Usage: check_format.py <source root>

Runs `clang-format --dry-run -Werror` over every .h, .hpp, .c and .cpp file under the
source root, except hidden folders and build trees (a folder holding CMakeCache.txt), and
prints what clang-format would change. Exits with 1 when a file is not formatted, and with
77 (skipped) when clang-format is not installed.
"""

import os
import shutil
import subprocess
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cpp")
SKIPPED = 77
# Files per clang-format call, well under any command-line limit.
BATCH = 100


def source_files(root):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(
            name for name in subfolders
            if not name.startswith(".")
            and not os.path.isfile(os.path.join(folder, name, "CMakeCache.txt")))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), root)


def check(root, clang_format):
    """clang-format's complaints about the sources under root; empty when all are formatted."""
    files = list(source_files(root))
    report = []
    for start in range(0, len(files), BATCH):
        done = subprocess.run(
            [clang_format, "--dry-run", "-Werror", "--style=file"] + files[start:start + BATCH],
            cwd=root, capture_output=True, text=True)
        if done.returncode != 0:
            report.append(done.stderr or done.stdout or f"clang-format exited {done.returncode}")
    return report


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    clang_format = shutil.which("clang-format")
    if clang_format is None:
        print("clang-format is not installed: the formatting is not checked "
              "(bash scripts/setup.sh installs it)")
        return SKIPPED
    report = check(argv[1], clang_format)
    if report:
        print("".join(report), end="")
        print("Sources not formatted: run clang-format -i on the files above", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
