#!/usr/bin/env python3
"""Writes data/<game>/syntaxdata.txt for every game from the keyword facts
table, our additions to it, and our descriptions.

KEYWORDS.tsv defaults to ../shared/caos-keywords/keywords.tsv beside the
repository. Additions: tools/keyword-extras.tsv (same columns). Our
descriptions: tools/keyword-descriptions.tsv. Every file is made before any is
written, and a missing or empty facts table writes nothing (exit status 2).
"""
import argparse
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)

GAMES = {
    "Creatures 1": "c1",
    "Creatures 2": "c2",
    "Creatures 3": "c3",
    "Docking Station": "c3",  # the same language as Creatures 3
    "Creatures Village": "cv",
}

# Types of the facts table in the words the keyword files use.
PARAMETER_TYPES = {
    "integer": "integer", "float": "float", "decimal": "float", "string": "string",
    "agent": "agent", "variable": "variable", "anything": "anything",
    "condition": "condition", "bytestring": "byte-string", "label": "label",
    "bareword": "label", "vector": "anything",
}
RESULT_TYPES = {
    "command": "command", "integer": "integer", "float": "float", "string": "string",
    "agent": "agent", "variable": "variable", "vector": "anything",
}

# Variable families: each member is a keyword of its own.
FAMILIES = {
    "vaxx": ["va%02d" % i for i in range(100)],
    "ovxx": ["ov%02d" % i for i in range(100)],
    "mvxx": ["mv%02d" % i for i in range(100)],
    "varx": ["var%d" % i for i in range(10)],
    "obvx": ["obv%d" % i for i in range(10)],
}


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            cols = line.split("\t")
            cols += [""] * (5 - len(cols))
            name, result, games, category, params = cols[:5]
            parameters = []
            for p in filter(None, (s.strip() for s in params.split(";"))):
                ptype, _, pname = p.partition(" ")
                parameters.append((PARAMETER_TYPES[ptype], pname))
            rows.append({
                "name": name, "result": result, "games": set(games.split(",")),
                "category": category, "params": parameters,
            })
    return rows


def read_descriptions(path):
    """(name, kind) -> (short, long); kind is command, value or *."""
    found = {}
    if not os.path.exists(path):
        return found
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            cols = line.split("\t")
            if len(cols) != 4 or any("," in c for c in cols):
                sys.exit("%s:%d: want 4 tab-separated fields without commas" % (path, number))
            found[(cols[0], cols[1])] = (cols[2], cols[3])
    return found


def describe(descriptions, family, result):
    kind = "command" if result == "command" else "value"
    return descriptions.get((family, kind)) or descriptions.get((family, "*")) or ("", "")


def records_for(rows, code, descriptions):
    """The game's records as lines, in the order the lookups rely on."""
    by_name = {}
    for row in rows:
        if code not in row["games"]:
            continue
        # facevalue: an integer where an integer is wanted, a string elsewhere
        results = ["integer", "string"] if row["result"] == "facevalue" else [row["result"]]
        for result in results:
            for name in FAMILIES.get(row["name"], [row["name"]]):
                by_name.setdefault(name, []).append((row, result))
    lines = []
    for name in sorted(by_name):
        # A name's command record goes last: the command context finds
        # command and variable records, and the last match wins.
        entries = sorted(by_name[name], key=lambda e: e[1] == "command")
        for row, result in entries:
            short, long = describe(descriptions, row["name"], result)
            fields = [name, short, RESULT_TYPES[result], str(len(row["params"]))]
            for ptype, pname in row["params"]:
                fields += [ptype, pname]
            fields += ["0", row["category"], long]
            lines.append(",".join(fields))
    return by_name, lines


def prefix_words(by_name):
    firsts = sorted({n.split(" ")[0] for n in by_name if " " in n})
    return [w for w in firsts if w not in by_name]


def game_file(rows, code, descriptions, game):
    by_name, lines = records_for(rows, code, descriptions)
    out = ["/ Keywords of %s for Orvo." % game,
           "/ Made by tools/make-syntaxdata.py; edit its sources, not this file.",
           "/ name,short description,result,parameter count,(type,name)...,flags,"
           "category,long description"]
    out += ["#" + w for w in prefix_words(by_name)]
    out += lines
    text = ("\r\n".join(out) + "\r\n").encode("cp1252")
    return text, "%s: %d records, %d prefix words" % (game, len(lines), len(prefix_words(by_name)))


def write_atomically(path, data):
    folder = os.path.dirname(path)
    os.makedirs(folder, exist_ok=True)
    fd, temp = tempfile.mkstemp(dir=folder, prefix=".syntaxdata-")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        os.replace(temp, path)
    except BaseException:
        os.unlink(temp)
        raise


def parse_arguments():
    parser = argparse.ArgumentParser(
        prog="tools/make-syntaxdata.py", description=__doc__.split("\n\n")[0],
        epilog=__doc__.split("\n\n", 1)[1], formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("table", nargs="?", metavar="KEYWORDS.tsv",
                        default=os.path.join(REPO, "..", "shared", "caos-keywords", "keywords.tsv"),
                        help="the keyword facts table")
    parser.add_argument("--out", metavar="DIR", default=os.path.join(REPO, "data"),
                        help="folder that gets one <game>/syntaxdata.txt per game (default: data/)")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 when a file differs from what would be made")
    return parser.parse_args()


def main():
    args = parse_arguments()
    if not os.path.isfile(args.table):
        print("make-syntaxdata: no keyword table at %s" % args.table, file=sys.stderr)
        return 2
    rows = read_table(args.table)
    if not rows:
        print("make-syntaxdata: %s holds no keywords; nothing written" % args.table,
              file=sys.stderr)
        return 2
    extras = os.path.join(HERE, "keyword-extras.tsv")
    if os.path.exists(extras):
        rows += read_table(extras)
    descriptions = read_descriptions(os.path.join(HERE, "keyword-descriptions.tsv"))
    made = {}
    for game, code in GAMES.items():
        made[os.path.join(args.out, game, "syntaxdata.txt")] = game_file(rows, code, descriptions, game)
    if args.check:
        stale = [path for path, (data, _) in made.items()
                 if not os.path.isfile(path) or open(path, "rb").read() != data]
        for path in stale:
            print("make-syntaxdata: %s is not what the tool makes" % path, file=sys.stderr)
        return 1 if stale else 0
    for path, (data, summary) in made.items():
        write_atomically(path, data)
        print(summary)
    return 0


if __name__ == "__main__":
    sys.exit(main())
