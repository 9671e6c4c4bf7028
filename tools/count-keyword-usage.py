#!/usr/bin/env python3
"""Count how often each CAOS keyword is used in a folder of scripts.

Prints a ranking (rank, count, share of all keyword occurrences, name),
most used first, so we know which keywords most need a description.

Usage: count-keyword-usage.py [--keywords FILE] [--corpus DIR]
                              [--descriptions FILE] [--all]

With --descriptions, also prints which share of all keyword occurrences
falls on names that file describes, and the most used names it misses.
"""

import argparse
import os
import re
import sys
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_KEYWORDS = os.path.join(HERE, "..", "..", "shared", "caos-keywords", "keywords.tsv")
DEFAULT_CORPUS = os.path.join(HERE, "..", "..", "shared", "caos-samples")

# Names in the keyword table that stand for a whole family of variables.
FAMILIES = [
    (re.compile(r"^va\d\d$"), "vaxx"),
    (re.compile(r"^ov\d\d$"), "ovxx"),
    (re.compile(r"^mv\d\d$"), "mvxx"),
    (re.compile(r"^var\d$"), "varx"),
    (re.compile(r"^obv\d$"), "obvx"),
]


def load_names(path):
    singles, pairs = set(), set()
    with open(path, encoding="latin-1") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            name = line.split("\t", 1)[0].strip().lower()
            if " " in name:
                pairs.add(name)
            else:
                singles.add(name)
    return singles, pairs


def words_of_line(line):
    """The blank-separated words of one script line outside string literals.

    Double-quoted strings are dropped (a backslash escapes the next
    character inside them).  Square brackets are dropped as well: in the
    later games they hold byte strings of numbers, in the earlier ones they
    are the string literals, and neither holds keywords.
    """
    out = []
    cur = []
    i, n = 0, len(line)

    def flush():
        if cur:
            out.append("".join(cur))
            cur.clear()

    while i < n:
        c = line[i]
        if c == '"':
            flush()
            i += 1
            while i < n and line[i] != '"':
                i += 2 if line[i] == "\\" else 1
            i += 1
        elif c == "[":
            flush()
            j = line.find("]", i + 1)
            i = n if j < 0 else j + 1
        elif c.isspace():
            flush()
            i += 1
        else:
            cur.append(c)
            i += 1
    flush()
    return out


def count(corpus, singles, pairs):
    counts = Counter()
    files = lines = 0
    for root, _dirs, names in os.walk(corpus):
        for fname in sorted(names):
            if not fname.lower().endswith(".cos"):
                continue
            files += 1
            with open(os.path.join(root, fname), encoding="latin-1") as f:
                text = f.read()
            for raw in text.splitlines():
                stripped = raw.lstrip()
                if not stripped or stripped.startswith("*"):
                    continue
                lines += 1
                words = [w.lower() for w in words_of_line(raw)]
                i = 0
                while i < len(words):
                    w = words[i]
                    if i + 1 < len(words) and (w + " " + words[i + 1]) in pairs:
                        counts[w + " " + words[i + 1]] += 1
                        i += 2
                        continue
                    if w in singles:
                        counts[w] += 1
                    else:
                        for pattern, family in FAMILIES:
                            if pattern.match(w):
                                counts[family] += 1
                                break
                    i += 1
    return counts, files, lines


def described_names(path):
    names = set()
    with open(path, encoding="ascii") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            names.add(line.split("\t", 1)[0])
    return names


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--keywords", default=DEFAULT_KEYWORDS)
    ap.add_argument("--corpus", default=DEFAULT_CORPUS)
    ap.add_argument("--descriptions", help="keyword-descriptions.tsv to measure")
    ap.add_argument("--all", action="store_true", help="also list keywords never used")
    args = ap.parse_args()

    singles, pairs = load_names(args.keywords)
    counts, files, lines = count(args.corpus, singles, pairs)
    total = sum(counts.values())

    print(f"# {files} files, {lines} code lines, {total} keyword occurrences, "
          f"{len(counts)} distinct keywords used")
    ranking = sorted(counts.items(), key=lambda kv: (-kv[1], kv[0]))
    for rank, (name, n) in enumerate(ranking, 1):
        print(f"{rank}\t{n}\t{100.0 * n / total:.2f}%\t{name}")
    if args.all:
        unused = sorted((singles | pairs | {f for _p, f in FAMILIES}) - set(counts))
        for name in unused:
            print(f"-\t0\t0.00%\t{name}")

    if args.descriptions:
        have = described_names(args.descriptions)
        covered = sum(n for name, n in counts.items() if name in have)
        print(f"# described: {len(have)} names; they cover {covered} of {total} "
              f"occurrences ({100.0 * covered / total:.2f}%)", file=sys.stderr)
        missing = [(name, n) for name, n in ranking if name not in have]
        for name, n in missing[:30]:
            print(f"# not described: {name} ({n})", file=sys.stderr)


if __name__ == "__main__":
    main()
