#!/usr/bin/env python3
"""The repository's own tools: the layer check and the keyword-file maker."""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LAYERS = os.path.join(REPO, "tools", "check-layers.py")
MAKER = os.path.join(REPO, "tools", "make-syntaxdata.py")
KEYWORDS = os.environ.get("ORVO_KEYWORDS_TSV", "")


def scratch():
    folder = tempfile.mkdtemp()
    atexit.register(shutil.rmtree, folder, True)
    return folder


def run(*args):
    return subprocess.run([sys.executable] + list(args), capture_output=True, text=True)


def tree(files):
    root = scratch()
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    return root


class LayerCheck(unittest.TestCase):
    def test_each_breach_is_found(self):
        cases = {
            "widgets in a library": ({"caos/A.cpp": "#include <QWidget>\n"}, "Qt Widgets"),
            "widgets by folder": ({"graphics/A.cpp": "#include <QtWidgets/QLabel>\n"},
                                  "Qt Widgets"),
            "window code in a library": ({"packages/A.cpp": '#include "shell/ui/Unit1.h"\n'},
                                         "window code"),
            "cycle": ({"caos/A.h": '#include "link/B.h"\n', "link/B.h": '#include "caos/A.h"\n'},
                      "include cycle: caos -> link"),
        }
        for name, (files, expected) in cases.items():
            with self.subTest(name):
                result = run(LAYERS, tree(files))
                self.assertEqual(result.returncode, 1)
                self.assertIn(expected, result.stdout)

    def test_windows_may_use_widgets_and_libraries(self):
        files = {"caos/ui/R.cpp": '#include <QWidget>\n#include "caos/T.h"\n#include "shell/ui/U.h"\n',
                 "caos/T.h": '#include "base/M.h"\n#include <QImage>\n',
                 "shell/ui/U.h": '#include "shell/S.h"\n', "app/main.cpp": "#include <QApplication>\n"}
        result = run(LAYERS, tree(files))
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_the_source_tree_keeps_its_layers(self):
        result = run(LAYERS, os.path.join(REPO, "src"))
        self.assertEqual(result.returncode, 0, result.stdout)


class KeywordFileMaker(unittest.TestCase):
    def test_refusals_write_nothing(self):
        empty = os.path.join(scratch(), "empty.tsv")
        open(empty, "w").close()
        for name, args in {"missing input": ["/no/such/keywords.tsv"],
                           "empty input": [empty]}.items():
            with self.subTest(name):
                out = scratch()
                result = run(MAKER, *args, "--out", out)
                self.assertEqual(result.returncode, 2)
                self.assertIn("make-syntaxdata:", result.stderr)
                self.assertEqual(os.listdir(out), [])

    def test_help_is_help(self):
        out = scratch()
        result = run(MAKER, "--help", "--out", out)
        self.assertEqual(result.returncode, 0)
        self.assertIn("usage:", result.stdout)
        self.assertEqual(os.listdir(out), [])

    @unittest.skipUnless(os.path.isfile(KEYWORDS), "the shared keyword table is not here")
    def test_shipped_files_are_what_the_tool_makes(self):
        result = run(MAKER, KEYWORDS, "--check")
        self.assertEqual(result.returncode, 0, result.stderr)

    @unittest.skipUnless(os.path.isfile(KEYWORDS), "the shared keyword table is not here")
    def test_a_stale_file_is_reported(self):
        out = scratch()
        self.assertEqual(run(MAKER, KEYWORDS, "--out", out).returncode, 0)
        with open(os.path.join(out, "Creatures 2", "syntaxdata.txt"), "ab") as f:
            f.write(b"x")
        result = run(MAKER, KEYWORDS, "--out", out, "--check")
        self.assertEqual(result.returncode, 1)
        self.assertIn("Creatures 2", result.stderr)


if __name__ == "__main__":
    unittest.main()
