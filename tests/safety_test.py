#!/usr/bin/env python3
"""tools/package on hostile problem folders: links to outside, a full disk,
a kill at each write, files in the way, the setter's own checker. After
each, no byte outside the problem has changed, and every file in it holds
its old bytes, its new ones, or is a named .orig copy of the old.

usage: tests/safety_test.py CHECKER_DIR [unittest arguments]"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import package_test as P  # noqa: E402
from package_test import GOOD, put, read  # noqa: E402

TEMP = re.compile(r"(^|/)\..+\.package-tmp-[A-Za-z0-9_]+$")

# Runs tools/package, SIGKILLed at the Nth fsync or rename (before and
# after each rename), to see what a kill at each write leaves.
KILLER = r"""
import os, signal, sys
sys.path.insert(0, sys.argv[1])
n, count = int(sys.argv[2]), [0]
def hit():
    count[0] += 1
    if count[0] == n:
        os.kill(os.getpid(), signal.SIGKILL)
real_replace, real_fsync = os.replace, os.fsync
def replace(a, b):
    hit()
    real_replace(a, b)
    hit()
def fsync(fd):
    hit()
    real_fsync(fd)
os.replace, os.fsync = replace, fsync
from setter.commands import package
sys.exit(package.main(sys.argv[3:]))
"""


def package(*args):
    return P.package(*args)


def snapshot(root):
    """Every file, folder and link under root: a file's bytes and mode, a
    link's target."""
    out = {}
    for folder, dirs, files in os.walk(root):
        for n in dirs + files:
            path = os.path.join(folder, n)
            rel = os.path.relpath(path, root)
            if os.path.islink(path):
                out[rel] = ("link", os.readlink(path))
            elif os.path.isdir(path):
                out[rel] = None
            else:
                with open(path, "rb") as h:
                    out[rel] = (h.read(), os.stat(path).st_mode)
    return out


class Safety(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="safety-test-")
        self.addCleanup(shutil.rmtree, self.dir)
        self.outside = os.path.join(self.dir, "outside")
        os.makedirs(self.outside)
        put(self.outside, "mine.txt", "the setter's master copy\n")

    def lay(self, layout, name="p", tests=GOOD, root=None):
        d = os.path.join(root or self.dir, name)
        os.makedirs(d)
        P.LAY[layout](d, tests)
        return d

    def assertWhole(self, before, after, new=None, temps=False):
        """Every file of after is its old bytes, its new ones (new), a .orig
        copy of an old one, or (temps) a temporary file; every old file is
        still there, or kept."""
        new = new or {}
        for rel, got in after.items():
            if got is None or rel in before and before[rel] == got or new.get(rel) == got:
                continue
            m = re.match(r"(.*)\.orig(\.\d+)?$", rel)
            if m and before.get(m.group(1)) is not None and \
                    before[m.group(1)][0] == got[0]:
                continue
            if temps and TEMP.search(rel):
                continue
            self.fail("%s: neither its old bytes, nor its new, nor a copy" % rel)
        for rel, old in before.items():
            if old is None or rel in after:
                continue
            self.fail("%s: gone" % rel)

    def assertSafe(self, d, before, outside, r, lines=None, status=1):
        self.assertEqual(snapshot(self.outside), outside, "a byte outside changed")
        if lines is not None:
            self.assertEqual((r.returncode, r.stdout.splitlines()[-len(lines):]),
                             (status, lines), r.stdout + r.stderr)
        if status:
            self.assertEqual(snapshot(d), before, "a refused install wrote")

    def test_links(self):
        out = self.outside
        cases = [
            # (layout, flags, make(d), the refusal)
            ("kattis", [], lambda d: (shutil.move(os.path.join(d, "problem.yaml"),
                                                  os.path.join(out, "problem.yaml")),
                                      os.symlink(os.path.join(out, "problem.yaml"),
                                                 os.path.join(d, "problem.yaml"))),
             "problem.yaml: a symbolic link to outside the problem folder, kept"),
            ("hydro", [], lambda d: (os.remove(os.path.join(d, "config.yaml")),
                                     os.symlink(os.path.join(out, "none.yaml"),
                                                os.path.join(d, "config.yaml"))),
             "config.yaml: a symbolic link to outside the problem folder, kept"),
            ("hydro", [], lambda d: (os.remove(os.path.join(d, "config.yaml")),
                                     os.symlink("none.yaml", os.path.join(d, "config.yaml"))),
             "config.yaml: a symbolic link to nothing, kept"),
            ("dmoj", ["--write-answers", "Yes"],
             lambda d: (os.remove(os.path.join(d, "1.out")),
                        os.symlink(os.path.join(out, "1.out"), os.path.join(d, "1.out"))),
             "1.out: a symbolic link to outside the problem folder, kept"),
            ("hydro", ["--write-answers", "Yes"],
             lambda d: (put(d, "config.yaml", "cases:\n- {input: 1.in, output: out/1.out}\n"
                            "- {input: 2.in, output: out/2.out}\n"),
                        os.symlink(out, os.path.join(d, "out"))),
             "out: a symbolic link to outside the problem folder, kept"),
            ("polygon", [], lambda d: os.symlink(out, os.path.join(d, "files")),
             "files: a symbolic link to outside the problem folder, kept"),
        ]
        for n, (layout, flags, make, why) in enumerate(cases):
            with self.subTest(layout=layout, why=why):
                self.needs(layout)
                d = self.lay(layout, "links%d" % n)
                make(d)
                before, outside = snapshot(d), snapshot(self.outside)
                for check in ([], ["--check"]) if "--write-answers" not in flags else ([],):
                    r = package("--judge", layout, *check, *flags, d)
                    # A missing answer not written fails the audit too.
                    self.assertEqual([line for line in r.stdout.splitlines()
                                      if line.startswith("refused: ")], ["refused: " + why])
                    self.assertEqual((r.returncode, r.stdout.splitlines()[-1]), (1, (
                        "nothing written: the audit failed" if flags else
                        "nothing written: 1 refused")), r.stdout + r.stderr)
                    self.assertSafe(d, before, outside, r)
                self.assertFalse(os.path.lexists(os.path.join(out, "none.yaml")))

    def test_a_link_inside_the_problem_is_written_at_its_target(self):
        d = self.lay("kattis")
        os.rename(os.path.join(d, "problem.yaml"), os.path.join(d, "real.yaml"))
        os.symlink("real.yaml", os.path.join(d, "problem.yaml"))
        r = package("--judge", "kattis", d)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertEqual(os.readlink(os.path.join(d, "problem.yaml")), "real.yaml")
        self.assertEqual(read(d, "real.yaml"), "name: Alphabet\nvalidation: custom\n")

    def test_a_hard_linked_checker_forced(self):
        d = self.lay("kattis")
        place = "output_validators/alphabet/validate.cpp"
        os.makedirs(os.path.dirname(os.path.join(d, place)))
        os.link(os.path.join(self.outside, "mine.txt"), os.path.join(d, place))
        before, outside = snapshot(d), snapshot(self.outside)
        r = package("--judge", "kattis", "--force", d)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertIn("kept %s as %s.orig" % (place, place), r.stdout.splitlines())
        self.assertSafe(d, before, outside, r, status=0)
        self.assertEqual(read(d, place + ".orig"), "the setter's master copy\n")
        self.assertEqual(read(d, place, "rb"), P.source_of("icpc"))
        self.assertWhole(before, snapshot(d), {place: (P.source_of("icpc"), 0o100644),
                                               "problem.yaml": snapshot(d)["problem.yaml"],
                                               "input_validators/alphabet/validate.cpp":
                                               snapshot(d)["input_validators/alphabet/"
                                                           "validate.cpp"]})

    def needs(self, layout):
        if P.TAKES[layout][1] == "binary" and not P.STATIC:
            self.skipTest("the checkers are not static")

    def reference(self, layout, flags, make=None):
        """The problem after one whole run, for the new bytes."""
        d = self.lay(layout, "reference-%s" % layout)
        if make:
            make(d)
        r = package("--judge", layout, *flags, d)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        return snapshot(d)

    def test_a_full_disk(self):
        mount = os.path.join(self.dir, "disk")
        os.makedirs(mount)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=2m", "tmpfs", mount],
                          capture_output=True).returncode:
            self.skipTest("mount -t tmpfs is not permitted here")
        self.addCleanup(subprocess.run, ["umount", mount])
        for layout in ("kattis", "hydro", "uoj"):
            new = self.reference(layout, [])
            for free in (0, 4096, 40000, 60000, 100000, 140000):
                with self.subTest(layout=layout, free=free):
                    d = self.lay(layout, "%s%d" % (layout, free), root=mount)
                    before, outside = snapshot(d), snapshot(self.outside)
                    fill = os.path.join(mount, "fill")
                    self.addCleanup(lambda: os.path.exists(fill) and os.remove(fill))
                    with open(fill, "wb") as f:
                        try:
                            while os.statvfs(mount).f_bavail * 4096 > free:
                                f.write(b"\0" * 4096)
                                f.flush()
                        except OSError:
                            pass
                    try:
                        r = package("--judge", layout, d)
                        if r.returncode:
                            self.assertRegex(r.stderr, r"^package: cannot write [^ :]+: No "
                                             r"space left on device\n$")
                        self.assertEqual(snapshot(self.outside), outside)
                        self.assertWhole(before, snapshot(d), new)
                        self.assertEqual([rel for rel in snapshot(d) if TEMP.search(rel)], [])
                    finally:
                        os.remove(fill)
                        self.addCleanup(shutil.rmtree, d, True)
                    r = package("--judge", layout, d)
                    self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
                    self.assertEqual(snapshot(d), new)

    def test_a_kill_at_each_write(self):
        tools = os.path.join(P.ROOT, "tools")
        setter = lambda d: (put(d, "chk.cpp", "// the setter's chk\n"),  # noqa: E731
                            put(d, "val.cpp", "// the setter's val\n"))
        for layout, flags, make in (("kattis", [], None), ("hydro", [], None),
                                    ("uoj", ["--replace-checker"], setter),
                                    ("dmoj", ["--write-answers", "Yes"],
                                     lambda d: os.remove(os.path.join(d, "1.out")))):
            with self.subTest(layout=layout):
                new = self.reference(layout, flags, make)
                for n in range(1, 40):
                    d = self.lay(layout, "%s-kill%d" % (layout, n))
                    if make:
                        make(d)
                    before = snapshot(d)
                    r = subprocess.run([sys.executable, "-c", KILLER, tools, str(n),
                                        "--build-dir", P.CHECKERS, "--judge", layout, *flags,
                                        d], capture_output=True, text=True)
                    if r.returncode == 0:
                        break
                    self.assertEqual(r.returncode, -9, r.stdout + r.stderr)
                    self.assertWhole(before, snapshot(d), new, temps=True)
                    r = package("--judge", layout, *flags, d)
                    self.assertEqual(r.returncode, 0, "kill %d: %s" % (n, r.stdout + r.stderr))
                    self.assertEqual(snapshot(d), new, "kill %d" % n)
                    shutil.rmtree(d)
                else:
                    self.fail("still killed after 40 writes")
                self.assertGreater(n, 3)

    def test_files_in_the_way(self):
        cases = [
            ("polygon", lambda d: put(d, "files", "a file\n"), "files: not a folder, kept"),
            ("kattis", lambda d: put(d, "input_validators", "a file\n"),
             "input_validators: not a folder, kept"),
        ]
        immutable = shutil.which("chattr") and os.geteuid() == 0
        lock = (lambda p: subprocess.run(["chattr", "+i", p], capture_output=True).returncode
                == 0) if immutable else (lambda p: os.chmod(p, 0o555) or True)
        unlock = (lambda p: subprocess.run(["chattr", "-i", p])) if immutable else \
            (lambda p: os.chmod(p, 0o755))
        locked = []

        def locked_folder(d):
            os.makedirs(os.path.join(d, "input_validators", "alphabet"))
            p = os.path.join(d, "input_validators", "alphabet")
            if not lock(p):
                locked.append(None)
            self.addCleanup(unlock, p)

        def locked_config(d):
            p = os.path.join(d, "problem.yaml")
            if not lock(p) if immutable else True:
                locked.append(None)
            self.addCleanup(unlock, p)
        if os.geteuid() != 0 or immutable:
            cases.append(("kattis", locked_folder, "input_validators/alphabet/validate.cpp: "
                          "cannot be written: the folder input_validators/alphabet/ is "
                          "read-only"))
        if immutable:
            cases.append(("kattis", locked_config,
                          "problem.yaml: cannot be replaced: it is immutable or append-only"))
        for n, (layout, make, why) in enumerate(cases):
            with self.subTest(why=why):
                d = self.lay(layout, "way%d" % n)
                make(d)
                if locked:
                    self.skipTest("chattr +i is not supported here")
                before, outside = snapshot(d), snapshot(self.outside)
                for check in (["--check"], []):
                    r = package("--judge", layout, *check, d)
                    self.assertSafe(d, before, outside, r,
                                    ["refused: " + why, "nothing written: 1 refused"])

    def test_the_setters_own_checker(self):
        checker, validator = "// the setter's checker\n#include \"testlib.h\"\n", \
            "// the setter's validator\n#include \"testlib.h\"\n"
        for layout, files, page in (
                ("polygon", {"files/check.cpp": checker, "files/val.cpp": validator},
                 "docs/judges/polygon.md"),
                ("uoj", {"chk.cpp": checker, "val.cpp": validator}, "docs/judges/uoj.md")):
            with self.subTest(layout):
                d = self.lay(layout, "own " + layout)
                if layout == "polygon":
                    # problem.xml as Polygon exports it.
                    put(d, "problem.xml", '<?xml version="1.0" encoding="utf-8" standalone="no"'
                        '?>\n<problem revision="3" short-name="alphabet" url="https://polygon.'
                        'codeforces.com/p/x/alphabet">\n  <names><name language="english" '
                        'value="Alphabet"/></names>\n  <judging cpu-name="Intel" cpu-speed="360'
                        '0" input-file="" output-file="">\n    <testset name="tests">\n      '
                        '<time-limit>1000</time-limit>\n      <memory-limit>268435456</memory-li'
                        'mit>\n      <test-count>2</test-count>\n      <input-path-pattern>tests'
                        '/%02d</input-path-pattern>\n      <answer-path-pattern>tests/%02d.a</an'
                        'swer-path-pattern>\n      <tests><test method="manual"/><test method='
                        '"manual"/></tests>\n    </testset>\n  </judging>\n  <files><resources>'
                        '<file path="files/testlib.h" type="h.g++"/></resources></files>\n  <ass'
                        'ets>\n    <checker name="check.cpp" type="testlib">\n      <source path'
                        '="files/check.cpp" type="cpp.g++17"/>\n    </checker>\n    <validators>'
                        '\n      <validator><source path="files/val.cpp" type="cpp.g++17"/></val'
                        'idator>\n    </validators>\n  </assets>\n</problem>\n')
                for rel, text in files.items():
                    put(d, rel, text)
                before = snapshot(d)
                r = package("--judge", layout, d)
                self.assertEqual(r.stdout.splitlines()[-3:], [
                    "refused: %s: a file that tools/package did not write, kept "
                    "(--replace-checker replaces it, keeping a copy)" % rel for rel in files]
                    + ["nothing written: 2 refused"])
                self.assertEqual(snapshot(d), before)
                with open(os.path.join(P.ROOT, page)) as f:
                    step = re.search(r"```sh\n(tools/package [^\n]*)\n", f.read()).group(1)
                words = step.split()[1:]
                self.assertIn("--replace-checker", words)
                words[words.index("PROBLEM")] = d
                r = package(*words)
                self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
                lines = r.stdout.splitlines()
                for rel, text in files.items():
                    self.assertEqual(lines[lines.index("replace " + rel) - 1],
                                     "kept %s as %s.orig" % (rel, rel))
                    self.assertEqual(read(d, rel + ".orig"), text)
                    self.assertTrue(read(d, rel, "rb").startswith(b"// Generated by tools/"))
                after = snapshot(d)
                self.assertWhole(before, after, after)
                r = package(*words)
                self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
                self.assertEqual(snapshot(d), after, "the second run changed the problem")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    P.CHECKERS = os.path.abspath(sys.argv.pop(1))
    P.STATIC = subprocess.run(["ldd", os.path.join(P.CHECKERS, "checker-cms")],
                              capture_output=True).returncode != 0
    unittest.main()
