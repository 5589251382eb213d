#!/usr/bin/env python3
"""The setter's tools: tools/judge as the gate before a contest, and
tools/single-source, which must never harm the checkout or the machine.

usage: tests/tools_test.py CHECKER_DIR [unittest arguments]"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from setter import builds, judges  # noqa: E402

CHECKERS = None  # the folder of the built checkers, from the command line
BUILDS = builds.read()

GOOD = ("4\nzebra\nzoo\napple\nape\n", "Yes\nzpeoabcdfghijklmnqrstuvwxy\n")
WRONG_NO = ("4\nzebra\nzoo\napple\nape\n", "No\n")
ALPHABET = "bcdfghijklmnpeoqrstuvwxyza"  # the first that orders GOOD's words
PREFIX = "2\nab\na\n"  # words that no alphabet orders


def tool(name, *args, cwd=ROOT):
    return subprocess.run([os.path.join(ROOT, "tools", name), *args], cwd=cwd,
                          capture_output=True, text=True)


def judge(*args):
    return tool("judge", *args)


def checker(binary):
    return os.path.join(CHECKERS, binary)


class Folder(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tools-test-")
        self.addCleanup(shutil.rmtree, self.dir)

    def add_test(self, name, **files):
        os.makedirs(os.path.join(self.dir, name))
        for f, text in files.items():
            with open(os.path.join(self.dir, name, f.replace("_", "-")), "w") as out:
                out.write(text)


class Judge(Folder):
    def test_answers_lists_each_broken_answer_with_its_reason(self):
        self.add_test("1-good", input=GOOD[0], answer=GOOD[1])
        self.add_test("2-wrong-no", input=WRONG_NO[0], answer=WRONG_NO[1], output=GOOD[1],
                         expected="0\nWrong answer\n")
        self.add_test("3-empty", input=GOOD[0], answer="")
        r = judge("--answers", self.dir, "--judge", "cms", checker("checker-cms"))
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertEqual(r.stdout.splitlines(), [
            "1-good\t100\tAccepted\tok",
            "2-wrong-no\tjudge error\tthe answer says No, but the alphabet %s orders the words"
            "\tBROKEN" % ALPHABET,
            "3-empty\tjudge error\tthe answer file holds no token\tBROKEN",
            "positive token Yes: 1 test",
            "1 passed, 2 failed",
        ])

    def test_answers_listing_at_its_escapes_edges(self):
        # A reason's backslash is the build's own, and '~' is printable.
        self.add_test("1-back", input=GOOD[0], answer=GOOD[1][:-2] + "\\\n")
        self.add_test("2-tilde", input=GOOD[0], answer=GOOD[1][:-2] + "~\n")
        self.add_test("3~", input=GOOD[0], answer=GOOD[1])
        r = judge("--answers", self.dir, "--judge", "cms", checker("checker-cms"))
        self.assertEqual((r.returncode, r.stdout.splitlines()), (1, [
            "1-back\tjudge error\tthe answer's alphabet: Wrong dictionary - unrecognized letter"
            " \\\tBROKEN",
            "2-tilde\tjudge error\tthe answer's alphabet: Wrong dictionary - unrecognized letter"
            " ~\tBROKEN",
            "3~\t100\tAccepted\tok",
            "positive token Yes: 3 tests",
            "1 passed, 2 failed"]))

    def test_answers_of_many_tests_keep_their_order(self):
        # Enough tests that workers judge them side by side.
        kinds = [("good", {"input": GOOD[0], "answer": GOOD[1]}, "100\tAccepted\tok"),
                 ("wrong-no", {"input": WRONG_NO[0], "answer": WRONG_NO[1]},
                  "judge error\tthe answer says No, but the alphabet %s orders the words\tBROKEN"
                  % ALPHABET),
                 ("written", {"input": PREFIX}, "100\tAccepted\tok, written"),
                 ("yes", {"input": GOOD[0], "answer": "YES" + GOOD[1][3:]},
                  "100\tAccepted\tBROKEN, positive token YES"),
                 ("no-input", {"answer": GOOD[1]}, "\t\tBROKEN, no input file")]
        lines = []
        for i in range(40):
            kind, files, line = kinds[i % len(kinds)]
            self.add_test("%02d-%s" % (i, kind), **files)
            lines.append("%02d-%s\t%s" % (i, kind, line))
        r = judge("--answers", self.dir, "--judge", "cms", "--yes", "Yes", "--write-answers",
                  "Yes", checker("checker-cms"))
        self.assertEqual((r.returncode, r.stdout.splitlines()), (1, lines + [
            "positive token YES: 8 tests, BROKEN: 03-yes 08-yes 13-yes 18-yes 23-yes 28-yes "
            "33-yes 38-yes",
            "positive token Yes: 8 tests",
            "16 passed, 24 failed"]))

    def test_answers_all_good(self):
        self.add_test("good", input=GOOD[0], answer=GOOD[1])
        r = judge("--answers", self.dir, "--judge", "testlib", checker("checker-testlib"))
        self.assertEqual((r.returncode, r.stdout), (0, "good\t100\tAccepted\tok\n"
                                                    "positive token Yes: 1 test\n"
                                                    "1 passed, 0 failed\n"))

    def test_answers_missing_files_are_broken(self):
        self.add_test("1-good", input=GOOD[0], answer=GOOD[1])
        self.add_test("2-no-answer", input=GOOD[0])
        self.add_test("3-no-input", answer=GOOD[1])
        self.add_test("4-nothing")
        r = judge("--answers", self.dir, "--judge", "icpc", checker("checker-icpc"))
        self.assertEqual((r.returncode, r.stdout.splitlines()), (1, [
            "1-good\t100\tAccepted\tok",
            "2-no-answer\t\t\tBROKEN, no answer file",
            "3-no-input\t\t\tBROKEN, no input file",
            "4-nothing\t\t\tBROKEN, no input and no answer file",
            "positive token Yes: 1 test",
            "1 passed, 3 failed"]))

    def test_answers_hold_one_positive_token(self):
        # A misspelt token fails every contestant who prints the task's.
        for name, token in (("1", "Yes"), ("2", "Yes"), ("3", "YES"), ("4", "Yse")):
            self.add_test(name, input=GOOD[0], answer=token + GOOD[1][3:])
        self.add_test("5", input=PREFIX, answer="No\n")
        r = judge("--answers", self.dir, "--judge", "testlib", checker("checker-testlib"))
        self.assertEqual((r.returncode, r.stdout.splitlines()), (1, [
            "1\t100\tAccepted\tBROKEN, positive token Yes",
            "2\t100\tAccepted\tBROKEN, positive token Yes",
            "3\t100\tAccepted\tBROKEN, positive token YES",
            "4\t100\tAccepted\tBROKEN, positive token Yse",
            "5\t100\tAccepted\tok",
            "positive token Yes: 2 tests, BROKEN: 1 2",
            "positive token YES: 1 test, BROKEN: 3",
            "positive token Yse: 1 test, BROKEN: 4",
            "more than one positive token: give the task's with --yes TOKEN",
            "1 passed, 4 failed"]))
        r = judge("--answers", self.dir, "--judge", "testlib", "--yes", "Yes",
                  checker("checker-testlib"))
        self.assertEqual((r.returncode, r.stdout.splitlines()[2:]), (1, [
            "3\t100\tAccepted\tBROKEN, positive token YES",
            "4\t100\tAccepted\tBROKEN, positive token Yse",
            "5\t100\tAccepted\tok",
            "positive token Yes: 2 tests",
            "positive token YES: 1 test, BROKEN: 3",
            "positive token Yse: 1 test, BROKEN: 4",
            "3 passed, 2 failed"]))

    def test_write_answers_from_the_words(self):
        self.add_test("1-yes", input=GOOD[0])
        self.add_test("2-no", input=PREFIX)
        self.add_test("3-kept", input=GOOD[0], answer="Possible\n" + ALPHABET + "\n")
        self.add_test("4-broken")
        r = judge("--answers", self.dir, "--judge", "oioioi", "--write-answers", "Possible",
                  checker("checker-oioioi"))
        self.assertEqual((r.returncode, r.stdout.splitlines()), (1, [
            "1-yes\t100\tAccepted\tok, written",
            "2-no\t100\tAccepted\tok, written",
            "3-kept\t100\tAccepted\tok",
            "4-broken\t\t\tBROKEN, no input and no answer file",
            "positive token Possible: 2 tests",
            "3 passed, 1 failed"]))
        for name, text in (("1-yes", "Possible\n" + ALPHABET + "\n"), ("2-no", "No\n")):
            with open(os.path.join(self.dir, name, "answer")) as f:
                self.assertEqual(f.read(), text)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "4-broken", "answer")))

    def test_without_output_the_answer_is_judged(self):
        self.add_test("good", input=GOOD[0], answer=GOOD[1])
        self.add_test("expected-error", input=WRONG_NO[0], answer=WRONG_NO[1],
                         judge_error="the answer says No, but the alphabet %s orders the words\n"
                         % ALPHABET)
        r = judge(self.dir, "100", "--judge", "icpc", checker("checker-icpc"))
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertTrue(r.stdout.endswith("\n2 passed, 0 failed\n"), r.stdout)

    def test_the_classic_build_on_a_broken_answer_says_why_it_passes(self):
        self.add_test("wrong-no", input=WRONG_NO[0], answer=WRONG_NO[1], output=GOOD[1],
                      expected="0\nWrong answer\n",
                      judge_error="the answer says No, but the alphabet %s orders the words\n"
                      % ALPHABET)
        r = judge(self.dir, "100", checker("checker"))
        self.assertEqual((r.returncode, r.stdout), (0, "wrong-no\t0\tWrong answer\tok, a judge "
                                                    "error in the other builds\n"
                                                    "1 passed, 0 failed\n"))

    def test_an_unexpected_judge_error_fails(self):
        # Output given, no expected file: only a judge error fails.
        self.add_test("wrong-no", input=WRONG_NO[0], answer=WRONG_NO[1], output="No\n")
        r = judge(self.dir, "100", "--judge", "hustoj", checker("checker-hustoj"))
        self.assertEqual(r.returncode, 1)
        self.assertIn("\tjudge error, and no judge-error file expects it\n", r.stdout)
        self.assertTrue(r.stdout.endswith("\n0 passed, 1 failed\n"), r.stdout)

    def test_a_broken_answer_without_output_fails(self):
        self.add_test("wrong-no", input=WRONG_NO[0], answer=WRONG_NO[1])
        r = judge(self.dir, "100", "--judge", "oioioi", checker("checker-oioioi"))
        self.assertEqual(r.returncode, 1)
        self.assertTrue(r.stdout.endswith("\n0 passed, 1 failed\n"), r.stdout)

    def test_what_is_not_a_test_is_named(self):
        self.add_test("good", input=GOOD[0], answer=GOOD[1])
        self.add_test("no-answer", input=GOOD[0], output=GOOD[1])
        self.add_test("nothing")
        with open(os.path.join(self.dir, "notes.txt"), "w") as f:
            f.write("hello\n")
        r = judge(self.dir, "100", checker("checker"))
        self.assertEqual(r.returncode, 0, r.stdout)
        self.assertEqual(r.stdout.splitlines(), [
            "good\t100\tAccepted\tok",
            "no-answer\t\t\tnot a test: no answer file",
            "notes.txt\t\t\tnot a test: not a folder",
            "nothing\t\t\tnot a test: no input and no answer file",
            "1 passed, 0 failed",
        ])

    def test_a_rejection_through_each_judge_build(self):
        # The letter's escaping at its edges: '!' and '~' as themselves,
        # the byte 0 and 0x7f escaped, each as its judge build writes it.
        abc = "abcdefghijklmnopqrstuvwxyz"
        for name, letter in (("bang", "!"), ("tilde", "~"), ("nul", "\0"), ("del", "\x7f")):
            self.add_test(name, input="1\na\n", answer="Yes\n%s\n" % abc,
                          output="Yes\nab%s%s\n" % (letter, abc[2:]),
                          expected="0\nWrong dictionary - unrecognized letter %s\n" % letter)
        for b in BUILDS:
            if b.role != "checker":
                continue
            r = judge(self.dir, "100", "--judge", b.name, checker(b.binary))
            self.assertEqual(r.returncode, 0, b.name + "\n" + r.stdout + r.stderr)
            # A build whose judge reads no message writes none.
            shows = any(re.search(rb"\{(raw|message)", text)
                        for _, text in b.calls[0].outcomes["rejected"][1])
            self.assertIn("nul\t0\t%s\tok\n" % ("Wrong dictionary - unrecognized letter \\0"
                                               if shows else ""), r.stdout)

    def test_no_test_at_all_fails(self):
        self.add_test("nothing")
        r = judge(self.dir, "100", checker("checker"))
        self.assertEqual(r.returncode, 1)
        self.assertIn("no test judged", r.stderr)
        os.rmdir(os.path.join(self.dir, "nothing"))
        r = judge("--answers", self.dir, "--judge", "icpc", checker("checker-icpc"))
        self.assertEqual(r.returncode, 1)
        self.assertIn("no test judged", r.stderr)

    def test_a_wrong_name_lists_the_builds(self):
        for name in ("pc2", "foo"):
            r = judge(self.dir, "100", "--judge", name)
            self.assertEqual(r.returncode, 2)
            self.assertEqual(r.stderr, "judge: no build called %s; the builds: %s\n"
                             % (name, ", ".join(b.name for b in BUILDS)))

    def test_a_judges_name_means_its_build(self):
        # Each way of giving the flag, and the words in any order with it.
        self.add_test("good", input=GOOD[0], answer=GOOD[1])
        self.add_test("wrong-no", input=WRONG_NO[0], answer=WRONG_NO[1], output=GOOD[1],
                      judge_error="the answer says No, but the alphabet %s orders the words\n"
                      % ALPHABET)
        want = judge(self.dir, "100", "--judge", "icpc", checker("checker-icpc"))
        self.assertEqual(want.returncode, 0, want.stdout + want.stderr)
        for args in (["--judge", "kattis", self.dir, "100"], [self.dir, "--judge=kattis", "100"],
                     [self.dir, "100", "--judge", "problemtools"], ["--judge=domjudge", self.dir,
                                                                    "100"]):
            with self.subTest(args):
                r = judge(*args, checker("checker-icpc"))
                self.assertEqual((r.returncode, r.stdout, r.stderr),
                                 (want.returncode, want.stdout, want.stderr))
        for args in (["--answers", self.dir, "--judge", "kattis"],
                     ["--judge=kattis", "--answers", self.dir]):
            with self.subTest(args):
                r = judge(*args, checker("checker-icpc"))
                self.assertEqual(r.stdout.splitlines()[:2], [
                    "good\t100\tAccepted\tok",
                    "wrong-no\tjudge error\tthe answer says No, but the alphabet %s orders the "
                    "words\tBROKEN" % ALPHABET])

    def test_help_and_usage_errors(self):
        r = judge("--help")
        self.assertEqual(r.returncode, 0)
        self.assertTrue(r.stdout.startswith("usage: tools/judge FOLDER SCORE"), r.stdout)
        # The judges' names come from the registry.
        self.assertIn(", ".join(judges.every_name()) + ".", r.stdout.replace("\n", " "))
        for args in ([], [self.dir], [self.dir, "100", "c", "d"], [self.dir, "100", "--bogus"],
                     [self.dir, "100", "--yes", "Yes"], [self.dir, "100", "--judge"]):
            with self.subTest(args):
                r = judge(*args)
                self.assertEqual((r.returncode, r.stdout), (2, ""))
                self.assertTrue(r.stderr.startswith("usage: tools/judge FOLDER SCORE"), r.stderr)
                self.assertTrue(r.stderr.endswith("(tools/judge --help tells more)\n"), r.stderr)


    def test_a_build_without_an_answer_expects_what_blames_the_input(self):
        # The input broken itself is its judge error; a broken answer, none.
        self.add_test("1-good", input=GOOD[0], answer=GOOD[1])
        self.add_test("2-missing-word", input="3\nab\nac\n", answer="Yes\n",
                      judge_error="the answer says Yes, but no alphabet orders the words: word 3 "
                      "is missing, so empty, a proper prefix of word 2\n")
        self.add_test("3-wrong-no", input=WRONG_NO[0], answer=WRONG_NO[1], output=GOOD[1],
                      judge_error="the answer says No, but the alphabet %s orders the words\n"
                      % ALPHABET)
        for b in BUILDS:
            if b.role != "checker" or b.names("ANSWER"):
                continue
            r = judge(self.dir, "100", "--judge", b.name, checker(b.binary))
            self.assertEqual((r.returncode, r.stdout.splitlines()), (0, [
                "1-good\t100\tAccepted\tok",
                "2-missing-word\tjudge error\t\tok",
                "3-wrong-no\t100\tAccepted\tno expected",
                "2 passed, 0 failed",
            ]), b.name + "\n" + r.stderr)


class Facts(Folder):
    """tools/setter/facts.py on the build folder's facts program: each of its forms
    as a value, and an input it cannot read as the builds' reason."""

    def test_each_form(self):
        from setter import facts
        cases = [(GOOD[0], facts.Facts(alphabet=ALPHABET.encode())),
                 (PREFIX, facts.Facts(kind="prefix", i=1, j=2)),
                 ("3\nb\na\nb\n", facts.Facts(kind="cycle", i=2, j=3)),
                 ("2\na\n", facts.Facts(kind="missing", i=1, j=2)),
                 ("2\na\nA\n", facts.Facts(kind="bytes", i=1, j=2))]
        for i, (words, want) in enumerate(cases):
            path = os.path.join(self.dir, "input%d" % i)
            with open(path, "w") as f:
                f.write(words)
            self.assertEqual(facts.facts(path, CHECKERS), want, words)
        with self.assertRaises(facts.Unreadable) as caught:
            facts.facts(self.dir, CHECKERS)
        self.assertEqual(caught.exception.reason, b"the input file is a directory")


class Settings(Folder):
    """A build that needs a setting is never made without it."""

    NEEDY = [b for b in BUILDS if any(needed for _, needed in b.settings)]
    CXX = os.environ.get("CXX", "c++")

    def compile(self, build, *flags):
        return subprocess.run([self.CXX, "-std=c++17", "-fsyntax-only", *flags,
                               os.path.join(ROOT, build.front)], capture_output=True, text=True)

    def test_some_build_needs_one(self):
        self.assertTrue(self.NEEDY)

    def test_single_source_refuses_without_it(self):
        for b in self.NEEDY:
            dest = os.path.join(self.dir, "x.cpp")
            r = tool("single-source", "--judge", b.name, dest)
            self.assertEqual(r.returncode, 2, b.name)
            needed = [n for n, req in b.settings if req]
            self.assertIn("the build %s needs --%s VALUE" % (b.name, needed[0]), r.stderr)
            self.assertFalse(os.path.exists(dest))

    def test_single_source_writes_each_near_the_top(self):
        for b in self.NEEDY:
            words = []
            for name, _ in b.settings:
                words += ["--" + name, "A\"b\\"]
            r = tool("single-source", "--judge", b.name, *words, "-")
            self.assertEqual(r.returncode, 0, r.stderr)
            top = r.stdout.split("#include")[0]
            for name, _ in b.settings:
                self.assertIn('#define %s "A\\"b\\\\"\n' % builds.macro(name), top)

    def test_the_front_does_not_compile_without_it(self):
        values = builds.test_settings()
        for b in self.NEEDY:
            r = self.compile(b)
            self.assertNotEqual(r.returncode, 0, b.name)
            self.assertIn("#error", r.stderr)
            given = ['-D%s="%s"' % (builds.macro(n), values[n]) for n, _ in b.settings]
            r = self.compile(b, *given)
            self.assertEqual(r.returncode, 0, r.stderr)

    def test_a_verdict_token_is_one_token_and_not_no(self):
        for b in self.NEEDY:
            if "yes" not in [n for n, _ in b.settings]:
                continue
            for token in ("No", "Y s", "Y\\n", "Y\\r", "Y\\t", ""):
                r = self.compile(b, '-DCHECKER_YES="%s"' % token)
                self.assertNotEqual(r.returncode, 0, token)
                self.assertIn("must be one token", r.stderr)


class SingleSource(Folder):
    def generate(self, dest, *more):
        return tool("single-source", "--judge", "icpc", *more, dest, cwd=self.dir)

    def expected_text(self):
        r = tool("single-source", "--judge", "icpc", "-")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("int main(int argc, char **argv)", r.stdout)
        return r.stdout

    def test_dash_is_standard_output(self):
        text = self.expected_text()
        self.assertEqual(os.listdir(self.dir), [])
        r = self.generate("out.cpp")
        self.assertEqual((r.returncode, r.stdout, r.stderr), (0, "", ""))
        with open(os.path.join(self.dir, "out.cpp")) as f:
            self.assertEqual(f.read(), text)

    def test_a_symlink_keeps_its_target(self):
        target = os.path.join(self.dir, "target.cpp")
        with open(target, "w") as f:
            f.write("old\n")
        os.symlink("target.cpp", os.path.join(self.dir, "link.cpp"))
        self.assertEqual(self.generate("link.cpp").returncode, 0)
        self.assertTrue(os.path.islink(os.path.join(self.dir, "link.cpp")))
        with open(target) as f:
            self.assertEqual(f.read(), self.expected_text())

    def test_missing_folders_are_made(self):
        r = self.generate("a/b/validate.cpp")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue(os.path.isfile(os.path.join(self.dir, "a/b/validate.cpp")))

    def test_tracked_files_and_folders_are_refused(self):
        source = os.path.join(ROOT, "frame", "checker.cpp")
        with open(source) as f:
            before = f.read()
        os.symlink(source, os.path.join(self.dir, "innocent.cpp"))
        for dest, why in ((source, "frame/checker.cpp, a file of this repository"),
                          ("innocent.cpp", "frame/checker.cpp, a file of this repository"),
                          (os.path.join(ROOT, "README.md"), "README.md, a file of this repository"),
                          (ROOT, "is a folder")):
            r = self.generate(dest)
            self.assertEqual(r.returncode, 1, dest)
            self.assertIn(why, r.stderr)
        with open(source) as f:
            self.assertEqual(f.read(), before)

    def test_an_untracked_file_of_the_checkout_is_written(self):
        # Hydro's language is in the file name, as checker.cc.cc17o2.
        dest = os.path.join(ROOT, "checker.cc.cc17o2")
        self.addCleanup(lambda: os.path.exists(dest) and os.remove(dest))
        r = self.generate(dest)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(dest) as f:
            self.assertEqual(f.read(), self.expected_text())

    def test_settings_are_constants_near_the_top(self):
        r = tool("single-source", "--judge", "validator-testlib", "--max-words", "50",
                 "--min-words", "2", "-")
        self.assertEqual(r.returncode, 0, r.stderr)
        head = r.stdout.split("#include", 1)[0]
        self.assertTrue(head.endswith('\n#define CHECKER_MIN_WORDS "2"\n'
                                      '#define CHECKER_MAX_WORDS "50"\n\n'), head)

    def test_help_prints_the_whole_usage(self):
        r = tool("single-source", "--help")
        self.assertEqual(r.returncode, 0)
        self.assertTrue(r.stdout.startswith("usage: tools/single-source [--judge NAME]"), r.stdout)
        self.assertIn("\nThe file is the build's units concatenated", r.stdout)

    def test_a_judges_name_means_its_build(self):
        for judge_name, build in (("luogu", "testlib"), ("kattis", "icpc"), ("pcms2", "testlib"),
                                  ("lemonlime", "lemon")):
            with self.subTest(judge_name):
                want = tool("single-source", "--judge", build, "-")
                for flags in (["--judge", judge_name], ["--judge=" + judge_name]):
                    r = tool("single-source", *flags, "-")
                    self.assertEqual((r.returncode, r.stdout, r.stderr),
                                     (0, want.stdout, ""))

    def test_settings_as_flags_either_way(self):
        want = tool("single-source", "--judge", "qduoj", "--yes", "Oui", "-")
        self.assertEqual(want.returncode, 0, want.stderr)
        self.assertIn('#define CHECKER_YES "Oui"\n', want.stdout)
        r = tool("single-source", "--judge=qduoj", "--yes=Oui", "-")
        self.assertEqual((r.returncode, r.stdout), (0, want.stdout))

    def test_usage_errors(self):
        usage = "usage: tools/single-source [--judge NAME] [--SETTING VALUE]... FILE\n"
        for args in ([], ["--judge", "icpc"], ["--judge", "icpc", "--bogus", "1", "-"],
                     ["a", "b"]):
            with self.subTest(args):
                r = tool("single-source", *args)
                self.assertEqual((r.returncode, r.stdout, r.stderr), (2, "", usage))
        r = tool("single-source", "--judge", "icpc", "--yes", "Yes", "-")
        self.assertEqual((r.returncode, r.stderr), (2, "single-source: the build icpc takes no "
                                                    "--yes\n"))

    def test_a_wrong_name_lists_the_builds(self):
        r = tool("single-source", "--judge", "foo", os.path.join(self.dir, "x.cpp"))
        self.assertEqual(r.returncode, 2)
        self.assertIn("no build called foo; the builds: %s\n"
                      % ", ".join(b.name for b in BUILDS), r.stderr)
        self.assertEqual(os.listdir(self.dir), [])


class Calls(unittest.TestCase):
    """The list's call words as tools/judge and the tests start a build."""

    def call(self, words):
        build = builds.Build("x", "checker-x", "fronts/x.cpp", [])
        build.calls.append(builds.Call(build, words.split(), {}))
        return build, build.calls[0]

    def test_a_variable_names_a_tests_file_by_its_path(self):
        # Pisek names the input and the answer in TEST_INPUT and TEST_OUTPUT;
        # a file the test lacks is an empty path, as an argument's is, and
        # any other value is itself.
        build, call = self.call("1 - <OUTPUT ENV:TEST_INPUT=INPUT ENV:TEST_OUTPUT=ANSWER "
                                "ENV:EJUDGE=1")
        v = builds.invocation(call, {"input": b"/t/in", "output": b"/t/out"}, "100", "/w")
        self.assertEqual(v.env, {"TEST_INPUT": b"/t/in", "TEST_OUTPUT": b"", "EJUDGE": "1"})
        self.assertEqual(v.args, [b"1", b"-"])
        self.assertEqual(v.fds, {0: (b"/t/out", "r")})
        self.assertEqual(v.links, {})
        # So the build keeps an answer, and judges an output: a checker.
        self.assertTrue(build.names("ANSWER"))
        self.assertEqual(build.role, "checker")

    def test_without_a_file_variable_no_answer_is_kept(self):
        build, _ = self.call("INPUT OUTPUT ENV:EJUDGE=ANSWERS")
        self.assertFalse(build.names("ANSWER"))


class Docs(unittest.TestCase):
    """The pages' tables against the list: the tables of builds in the README
    and docs/protocol.md name every build they must and no build the list
    lacks; each judge page's outcomes are its build's."""

    def named(self, page):
        """The builds that the page's tables name, by binary, in backticks."""
        with open(os.path.join(ROOT, page), encoding="utf-8") as f:
            rows = [line for line in f if line.startswith("|")]
        return {w for row in rows for w in re.findall(r"`((?:checker|validator)[a-z0-9-]*)`",
                                                        row)}

    def test_tables_name_the_builds_of_the_list(self):
        binaries = {b.binary for b in BUILDS}
        for page, which in (("README.md", [b for b in BUILDS if b.role == "checker"]),
                            ("docs/protocol.md", BUILDS)):
            named = self.named(page)
            self.assertEqual(named - binaries, set(), "%s names builds the list lacks" % page)
            self.assertEqual({b.binary for b in which} - named, set(),
                             "%s leaves builds out" % page)

    def outcome_tables(self, page):
        """Each table of a page whose header is | outcome | exit | ... |, as
        (the build it is of, [row cells]): the build named in backticks in
        the page's title, or in the header as "outcome of `BINARY`"."""
        with open(page, encoding="utf-8") as f:
            lines = f.read().splitlines()
        title = re.search(r"`([a-z0-9-]+)`", lines[0])
        self.assertTrue(title, "%s: the title names no build" % page)
        tables, rows = [], None
        for line in lines + [""]:
            if not line.startswith("|"):
                rows = None
                continue
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if rows is not None:
                if not set(line) <= set("|-: "):
                    rows.append(cells)
                continue
            m = re.fullmatch(r"outcome(?: of `([a-z0-9-]+)`)?", cells[0])
            if m and cells[1:2] == ["exit"]:
                self.assertEqual(len(cells), 4, "%s: %s: not | outcome | exit | what the build"
                                 " writes | what the judge shows |" % (page, line))
                binary = m.group(1) or title.group(1)
                build = next((b for b in BUILDS if b.binary == binary), None)
                self.assertTrue(build, "%s: no build %s in the list" % (page, binary))
                rows = []
                tables.append((build, rows))
        return tables

    @staticmethod
    def gives(call, kind, cell):
        """Whether the outcome of call writes what a cell says: each text in
        backticks a whole word or more of one of its texts (so `10` is not
        `100`), or the name of a file it writes; "nothing", nothing."""
        targets = call.outcomes[kind][1]
        if cell == "nothing":
            return not targets
        for text in re.findall(r"`([^`]+)`", cell):
            bounded = rb"(?<![\w.])" + re.escape(text.encode()) + rb"(?![\w.])"
            if text not in {builds.file_name(w) for w, _ in targets} and \
                    not any(re.search(bounded, t) for _, t in targets):
                return False
        return True

    def test_judge_pages_give_the_outcomes_of_the_list(self):
        # Each row's exit status and what it says the build writes are those
        # of one call of the build.
        pages = sorted(glob.glob(os.path.join(ROOT, "docs", "judges", "*.md")))
        self.assertTrue(pages)
        for page in pages:
            name = os.path.relpath(page, ROOT)
            with self.subTest(name):
                tables = self.outcome_tables(page)
                self.assertTrue(tables, "%s has no | outcome | exit | table" % name)
                for build, rows in tables:
                    self.assertEqual([r[0] for r in rows], list(builds.KINDS),
                                     "%s: the rows of %s's table" % (name, build.binary))
                    for row in rows:
                        where = "%s, row %s of %s" % (name, row[0], build.binary)
                        self.assertEqual(len(row), 4, where + ": not four cells")
                        kind, status, written, _ = row
                        self.assertRegex(status, r"\A[0-9]+\Z", where + ": the exit")
                        calls = [c for c in build.calls if c.outcomes[kind][0] == int(status)]
                        self.assertTrue(calls, "%s: exit %s, but the list says %s" % (
                            where, status, " or ".join(sorted({
                                str(c.outcomes[kind][0]) for c in build.calls}))))
                        self.assertTrue(
                            any(self.gives(c, kind, written) for c in calls),
                            "%s: %r, but the list's calls with exit %s write: %s"
                            % (where, written, status,
                               "; ".join(sorted({" ".join("%s=%r" % (w, t) for w, t in
                                                          c.outcomes[kind][1]) or "nothing"
                                                 for c in calls}))))


    def test_the_readmes_judges_are_the_registrys(self):
        # A row per judge in the registry's order: its title, its layout's
        # name or "by hand", its build and binaries, and its page.
        with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
            text = f.read()
        table = text[text.index("To put the task on a judge"):].split("\n\n")[2]
        rows = [[c.strip() for c in line.strip("|").split("|")]
                for line in table.splitlines()[2:]]
        self.assertEqual([r[0] for r in rows], [j.title for j in judges.REGISTRY])
        for judge, row in zip(judges.REGISTRY, rows):
            with self.subTest(judge.name):
                self.assertEqual(row[1], "`%s`" % judge.name if judge.read else "by hand")
                self.assertTrue(row[2].startswith("`%s`" % judge.build), row[2])
                self.assertEqual(re.findall(r"`((?:checker|validator)[a-z0-9-]*)`", row[2]),
                                 judge.binaries())
                page = judge.page.split("#")[0]
                self.assertEqual(row[3], "[%s](%s)" % (os.path.basename(page), judge.page))
                self.assertTrue(os.path.isfile(os.path.join(ROOT, page)), page)


class Memcheck(unittest.TestCase):
    def test_a_wrong_name_lists_the_builds(self):
        r = tool("dev/memcheck", "--judge", "kattis")
        self.assertEqual(r.returncode, 2)
        self.assertIn("no build called kattis; the builds: %s\n"
                      % " ".join(b.name for b in BUILDS if b.role == "checker"), r.stderr)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    CHECKERS = os.path.abspath(sys.argv.pop(1))
    unittest.main()
