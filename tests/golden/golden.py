#!/usr/bin/env python3
"""Compares what orvo-cli prints for the shared sample files with the
reference outputs in this folder, or writes them anew (--update) after an
intended change, so the difference is reviewed in the commit.

usage: tests/golden/golden.py --cli PATH --samples DIR [--update]
Exit status: 0 same, 1 different, 2 usage, 77 when the samples are absent.
"""
import argparse
import difflib
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# Reference file -> (sample folder, extensions, orvo-cli arguments before the file).
SUITES = {
    "check.txt": ("caos-samples", (".cos",), ["check"]),
    "pray-show.txt": ("samples/agent", (".agent", ".agents", ".family", ".creature", ".blueprint"),
                      ["pray", "show"]),
    "cob-show.txt": ("samples/cob", (".cob",), ["cob", "show"]),
}


def run_suite(cli, samples, folder, extensions, arguments):
    """Every file's output after a line '== NAME', with its exit status."""
    folder = os.path.join(samples, folder)
    names = sorted(n for n in os.listdir(folder) if n.lower().endswith(extensions))
    parts = []
    for name in names:
        result = subprocess.run([cli] + arguments + [name], cwd=folder, capture_output=True,
                                timeout=60)
        parts.append(b"== %s (exit %d)\n" % (name.encode(), result.returncode))
        parts.append(result.stdout)
        if result.stderr:
            parts.append(b"-- stderr\n" + result.stderr)
    return b"".join(parts)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--cli", required=True, help="the orvo-cli to run")
    parser.add_argument("--samples", required=True, help="the shared sample folder")
    parser.add_argument("--update", action="store_true", help="write the reference outputs")
    args = parser.parse_args()
    args.cli = os.path.abspath(args.cli)
    if not os.path.isdir(os.path.join(args.samples, "caos-samples")):
        print("golden: no samples at %s; skipped" % args.samples)
        return 77
    failed = False
    for reference, (folder, extensions, arguments) in SUITES.items():
        made = run_suite(args.cli, args.samples, folder, extensions, arguments)
        path = os.path.join(HERE, reference)
        if args.update:
            with open(path, "wb") as f:
                f.write(made)
            print("golden: wrote %s" % path)
            continue
        expected = open(path, "rb").read() if os.path.exists(path) else b""
        if made != expected:
            failed = True
            diff = difflib.unified_diff(
                expected.decode("latin-1").splitlines(), made.decode("latin-1").splitlines(),
                reference, "orvo-cli now", lineterm="", n=1)
            print("\n".join(list(diff)[:80]))
    if failed:
        print("golden: outputs differ; after an intended change run "
              "tests/golden/golden.py --update --cli build/bin/orvo-cli --samples ../shared")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
