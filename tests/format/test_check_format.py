#!/usr/bin/env python3
"""The formatting check on small source trees carrying the repository's .clang-format."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import check_format

HERE = os.path.dirname(os.path.abspath(__file__))
STYLE = os.path.join(HERE, "..", "..", ".clang-format")
CLANG_FORMAT = shutil.which("clang-format")

FORMATTED = """#include "platform/db/Query.h"

int twice(int value)
{
    return value * 2;
}
"""
# Indented by two, the brace after the function on its line: not Qt Creator's style.
BADLY_FORMATTED = """int twice(int value) {
  return value*2;
}
"""


@unittest.skipIf(CLANG_FORMAT is None, "clang-format is not installed")
class CheckFormatTest(unittest.TestCase):
    def report(self, files):
        with tempfile.TemporaryDirectory() as root:
            shutil.copy(STYLE, os.path.join(root, ".clang-format"))
            for name, text in files.items():
                full = os.path.join(root, name)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w", encoding="utf-8") as source:
                    source.write(text)
            return "".join(check_format.check(root, CLANG_FORMAT))

    def test_formatted_sources_pass(self):
        self.assertEqual(self.report({"platform/db/Query.cpp": FORMATTED,
                                      "module/core/Twice.h": FORMATTED}), "")

    def test_each_badly_formatted_kind_of_source_fails(self):
        for name in ["company/Twice.cpp", "module/core/Twice.h", "tests/tst_exports_c.c"]:
            with self.subTest(name=name):
                report = self.report({"platform/db/Query.cpp": FORMATTED, name: BADLY_FORMATTED})
                self.assertIn(name, report)
                self.assertNotIn("Query.cpp", report)

    def test_build_trees_and_hidden_folders_are_not_checked(self):
        report = self.report({"build/CMakeCache.txt": "",
                              "build/moc_Twice.cpp": BADLY_FORMATTED,
                              ".git/Twice.cpp": BADLY_FORMATTED,
                              "README.txt": BADLY_FORMATTED})
        self.assertEqual(report, "")


class MissingClangFormatTest(unittest.TestCase):
    def test_skips_with_a_message(self):
        with tempfile.TemporaryDirectory() as root:
            done = subprocess.run(
                [sys.executable, "-B", os.path.join(HERE, "check_format.py"), root],
                env={"PATH": root}, capture_output=True, text=True)
        self.assertEqual(done.returncode, check_format.SKIPPED, done.stderr)
        self.assertIn("clang-format is not installed", done.stdout)


if __name__ == "__main__":
    unittest.main()
