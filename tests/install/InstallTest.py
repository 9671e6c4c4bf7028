#!/usr/bin/env python3
"""Orvo installed into a prefix of its own and packaged for Debian: the
installed programs work away from the build and source folders, the desktop
entry and the file types are sound, and the package holds what is installed.

usage: InstallTest.py BUILD_DIR SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

BUILD, SOURCE = sys.argv[1], sys.argv[2]
DESKTOP = os.path.join(SOURCE, "data", "desktop")
EXTENSIONS = ["cos", "agent", "agents", "family", "creature", "blueprint", "cob", "blk", "s16",
              "c16", "mdf", "catalogue"]


def run(*args, **kwargs):
    return subprocess.run(list(args), capture_output=True, text=True, **kwargs)


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp()
        cls.prefix = os.path.join(cls.root, "prefix")
        result = run("cmake", "--install", BUILD, "--prefix", cls.prefix)
        assert result.returncode == 0, result.stderr
        with open(os.path.join(BUILD, "install_manifest.txt")) as f:
            cls.manifest = sorted(os.path.relpath(line.strip(), cls.prefix)
                                  for line in f if line.strip())

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def test_installed_cli_works_from_another_folder(self):
        work = os.path.join(self.root, "elsewhere")
        os.makedirs(work)
        with open(os.path.join(work, "ball.cos"), "w") as f:
            f.write("inst\r\nnew: simp 2 21 31 \"ball\" 1 0 0\r\nendm\r\n")
        with open(os.path.join(work, "ball.txt"), "w") as f:
            f.write('"en-GB"\ngroup AGNT "Ball"\n"Agent Type" 0\n"Script 1" @ "ball.cos"\n')
        cli = os.path.join(self.prefix, "bin", "orvo-cli")
        result = run(cli, "check", "ball.cos", cwd=work)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(run(cli, "pray", "build", "ball.txt", cwd=work).returncode, 0)
        listed = run(cli, "pray", "list", "ball.agents", cwd=work)
        self.assertEqual(listed.returncode, 0, listed.stderr)
        self.assertTrue(listed.stdout.startswith("1\tAGNT\tBall\t"), listed.stdout)

    def test_installed_link_starts_the_installed_wine_bridge(self):
        if "bin/orvo-winebridge.exe" not in self.manifest:
            self.skipTest("orvo-winebridge.exe was not built (no mingw-w64 compiler)")
        game = "Orvo Install Test"
        prefix = os.path.join(self.root, "wine-prefix")
        os.makedirs(prefix)
        with open(os.path.join(prefix, "system.reg"), "w") as f:
            f.write("WINE REGISTRY Version 2\n\n[Software\\\\CyberLife Technology\\\\%s] 1\n"
                    % game)
        # A stand-in for wine that notes what it was asked to run, and ends.
        tools = os.path.join(self.root, "tools")
        os.makedirs(tools)
        asked = os.path.join(self.root, "wine-arguments")
        with open(os.path.join(tools, "wine"), "w") as f:
            f.write('#!/bin/sh\nprintf "%%s\\n" "$@" > "%s"\n' % asked)
        os.chmod(os.path.join(tools, "wine"), 0o755)
        env = dict(os.environ, WINEPREFIX=prefix, HOME=self.root,
                   PATH=tools + os.pathsep + os.environ.get("PATH", ""))
        cli = os.path.join(self.prefix, "bin", "orvo-cli")
        result = run(cli, "caos", "--game", game, "outv 1", env=env)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn("the Wine bridge did not start in the Wine prefix", result.stderr)
        with open(asked) as f:
            self.assertEqual(f.read().splitlines(),
                             [os.path.join(self.prefix, "bin", "orvo-winebridge.exe")])

    def test_data_lies_below_share(self):
        for path in ["share/orvo/Creatures 3/syntaxdata.txt", "share/orvo/docs/index.html",
                     "share/applications/orvo.desktop", "share/mime/packages/orvo.xml",
                     "share/icons/hicolor/48x48/apps/orvo.png", "share/man/man1/orvo-cli.1",
                     "bin/orvo-testgame"]:
            self.assertIn(path, self.manifest)

    @unittest.skipUnless(shutil.which("desktop-file-validate"), "desktop-file-validate is missing")
    def test_desktop_entry_is_valid(self):
        result = run("desktop-file-validate", os.path.join(DESKTOP, "orvo.desktop"))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_file_types_name_every_extension_and_the_entry_opens_them(self):
        ns = "{http://www.freedesktop.org/standards/shared-mime-info}"
        types = ElementTree.parse(os.path.join(DESKTOP, "orvo-mime.xml")).getroot()
        globs = {g.get("pattern") for g in types.iter(ns + "glob")}
        for extension in EXTENSIONS:
            self.assertIn("*." + extension, globs)
        with open(os.path.join(DESKTOP, "orvo.desktop")) as f:
            entry = f.read()
        for mime in types.iter(ns + "mime-type"):
            self.assertIn(mime.get("type") + ";", entry)

    @unittest.skipUnless(shutil.which("dpkg-deb") and shutil.which("dpkg-shlibdeps"),
                         "the Debian packaging tools are missing")
    def test_debian_package_holds_what_is_installed(self):
        out = os.path.join(self.root, "package")
        result = run("cpack", "-G", "DEB", "-B", out, cwd=BUILD)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        debs = [n for n in os.listdir(out) if n.endswith(".deb")]
        self.assertEqual(len(debs), 1, os.listdir(out))
        self.assertRegex(debs[0], r"^orvo_[0-9.]+_[a-z0-9]+\.deb$")
        deb = os.path.join(out, debs[0])
        listed = run("dpkg-deb", "-c", deb).stdout.splitlines()
        files = sorted(line.split(None, 5)[5][len("./usr/"):] for line in listed
                       if not line.startswith("d"))
        self.assertEqual(files, self.manifest)
        depends = run("dpkg-deb", "-f", deb, "Depends").stdout
        self.assertIn("libqt6widgets6", depends)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
