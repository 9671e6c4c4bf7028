#!/usr/bin/env python3
"""Checks the layering of the source tree from its #include lines.

Each folder below src/ is a layer (src/caos, src/caos/ui, ...). A folder that
is not a ui/ folder (nor a program: app, cli, testgame) is GUI-free: it may
include neither Qt Widgets nor anything under a ui/ folder. And no folder may
include, directly or through others, a folder that includes it back.

usage: tools/check-layers.py [SRC] [--graph]
Exit status 0 when the rules hold, 1 with a line for each breach.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.M)
PROGRAMS = {"app", "cli", "testgame"}
# Headers of Qt Widgets that a GUI-free file might reach through Qt Gui's
# include root; the folder prefix form is caught on its own.
WIDGET_CLASS = re.compile(r"^Q(Widget|MainWindow|Dialog|MessageBox|Application|MdiArea|MdiSubWindow|"
                          r"Menu|MenuBar|Action|ToolBar|StatusBar|DockWidget|Label|PushButton|"
                          r"LineEdit|PlainTextEdit|TextEdit|ListWidget|TreeWidget|TableWidget|"
                          r"ComboBox|CheckBox|RadioButton|SpinBox|GroupBox|TabWidget|Layout|"
                          r"BoxLayout|GridLayout|FormLayout|ScrollArea|Splitter|FileDialog|"
                          r"ProgressDialog|AbstractScrollArea|Frame|StackedWidget|Splash)")


def layer_of(path, src):
    folder = os.path.dirname(os.path.relpath(path, src))
    return folder.replace(os.sep, "/")


def is_gui_free(layer):
    parts = layer.split("/")
    return "ui" not in parts and parts[0] not in PROGRAMS


def scan(src):
    """layer -> {included layer: first (file, line)}, and the breaches found."""
    edges, breaches = {}, []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            layer = layer_of(path, src)
            text = open(path, encoding="utf-8", errors="replace").read()
            for match in INCLUDE.finditer(text):
                kind, target = match.groups()
                line = text.count("\n", 0, match.start()) + 1
                where = "%s:%d" % (os.path.relpath(path, src), line)
                if kind == "<":
                    header = target.split("/")[-1]
                    if is_gui_free(layer) and (target.startswith("QtWidgets")
                                               or WIDGET_CLASS.match(header)):
                        breaches.append("%s: GUI-free %s includes Qt Widgets <%s>"
                                        % (where, layer, target))
                    continue
                if "/" not in target:
                    continue
                included = target.rsplit("/", 1)[0]
                if is_gui_free(layer) and not is_gui_free(included):
                    breaches.append('%s: GUI-free %s includes window code "%s"'
                                    % (where, layer, target))
                if included != layer:
                    edges.setdefault(layer, {}).setdefault(included, where)
    return edges, breaches


def cycles(edges):
    """One breach line for each include cycle found between folders."""
    found, state, stack = [], {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(edges.get(node, {})):
            if state.get(nxt) == "open":
                loop = stack[stack.index(nxt):] + [nxt]
                steps = ", ".join("%s -> %s (%s)" % (a, b, edges[a][b])
                                  for a, b in zip(loop, loop[1:]))
                found.append("include cycle: " + steps)
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = "done"

    for node in sorted(edges):
        if node not in state:
            visit(node)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("src", nargs="?",
                        default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src"))
    parser.add_argument("--graph", action="store_true", help="print the folder include graph")
    args = parser.parse_args()
    edges, breaches = scan(args.src)
    breaches += cycles(edges)
    if args.graph:
        for layer in sorted(edges):
            print("%s -> %s" % (layer, " ".join(sorted(edges[layer]))))
    for breach in breaches:
        print(breach)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
