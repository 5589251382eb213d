"""tools/judge: judges a folder of tests with any build, in its judge's
convention, or audits the answers of a problem in a judge's layout."""

import os
import signal
import sys

from .. import audit, builds, facts, judges, runner, safe
from ..errors import LayoutError, ToolError, UsageError
from ..problem import Test
from . import Parser, wants_help, wrapped

SYNOPSIS = ("usage: tools/judge FOLDER SCORE [--judge NAME] [CHECKER]\n"
            "       tools/judge --answers FOLDER --judge NAME [--yes TOKEN]\n"
            "                   [--write-answers TOKEN] [CHECKER]\n"
            "       tools/judge --answers PROBLEM --layout LAYOUT [--judge NAME]\n"
            "                   [--yes TOKEN] [--write-answers TOKEN] [CHECKER]\n")


def help_text():
    return (
        SYNOPSIS +
        "\n"
        "Runs CHECKER, the build NAME (classic by default; the builds are those of\n"
        "frame/builds.txt), or the build that the judge NAME takes, on each\n"
        "subfolder TEST of FOLDER in sorted order. A test holds input and answer,\n"
        "and may hold output; without output, the answer itself is judged as the\n"
        "output. Each build is called as its\n"
        "judge calls it (the first call of its line in frame/builds.txt), in a\n"
        "fresh temporary folder that is its working folder and holds its\n"
        "feedback and report files. CHECKER defaults to build/checker or\n"
        "build/checker-NAME of this repository.\n"
        "\n"
        "Prints one tab-separated line per test: name, score line, message line\n"
        "and ok, DIFFERS (with the reason), \"no expected\" or \"not a test\" (with\n"
        "the reason). An acceptance reads as SCORE and Accepted, a rejection as 0\n"
        "and the message, its letter as the raw byte, a judge error as\n"
        "\"judge error\" and its reason. A result is ok when its exit status,\n"
        "standard output, standard error and files are exactly what the build\n"
        "must give for TEST/expected (the classic build's output with SCORE 100)\n"
        "or, outside the classic build, for the judge error in TEST/judge-error.\n"
        "The classic build trusts the setter's files: on a test with a judge-error\n"
        "file it is judged by expected, and its line says that the other builds\n"
        "give a judge error there. A build whose judge keeps no answer expects\n"
        "such a judge error only when it blames the input, and otherwise has no\n"
        "expected result. A test without output and without either file must be\n"
        "accepted. Control bytes, backslash and bytes above 0x7e are shown\n"
        "escaped (\\0, \\n, \\t, \\\\, \\xNN) in this listing, but for the\n"
        "backslashes of a judge error's reason, which the build has escaped\n"
        "itself; the checker's own output is unchanged.\n"
        "\n"
        "--answers judges every test's answer as its output, whatever the test\n"
        "holds besides, with SCORE 100 and a build NAME that checks the setter's\n"
        "files (any but the classic one): the setter's check before a contest.\n"
        "Each answer that is not accepted is listed as BROKEN, with the judge\n"
        "error or the message that the build gives for it, and so is a test\n"
        "without its input or answer file; expected and judge-error are not\n"
        "read. Then the answers' positive verdict tokens, each with its number\n"
        "of tests: more than one is BROKEN, naming the tests of each, and with\n"
        "--yes TOKEN every token but TOKEN is. --write-answers TOKEN first\n"
        "writes each missing answer from the words: No, or TOKEN and the\n"
        "alphabet that orders them, lowest letter first; it is then judged like\n"
        "any other.\n"
        "\n"
        "--layout LAYOUT reads the tests of PROBLEM, a problem folder in a judge's\n"
        "own layout, where that judge finds them (tools/setter/judges/; the layout is\n"
        "named, never guessed), and NAME is then that judge's build unless given.\n"
        "The tests are named by their inputs' paths; what the judge would skip or\n"
        "refuse is said on stderr, and what it refuses fails the run. LAYOUT:\n"
        "%s.\n"
        "\n"
        "Ends with \"N passed, M failed\". Exit status: 0 when every test passed;\n"
        "1 when one failed, when one got a judge error that no judge-error file\n"
        "expects, or when no test was judged; 2 on a usage error.\n"
        "\n"
        "The judges NAME may name, for their builds:\n"
        "%s.\n"
        % (wrapped(judges.names(), 76), wrapped(judges.every_name(), 76)))


def split_verdict(stdout):
    """The score line and the message line; the message line runs to the last
    byte, since its letter may itself be a newline."""
    first = stdout.find(b"\n")
    if first < 0:
        return stdout, b"", False
    rest = stdout[first + 1:]
    well_formed = rest.endswith(b"\n")
    return stdout[:first], rest[:-1] if well_formed else rest, well_formed


def how_it_ended(status):
    if status < 0:
        try:
            name = signal.Signals(-status).name
        except ValueError:
            name = "?"
        return "killed by signal %d (%s)" % (-status, name)
    return "exit status %d" % status


def printable(data):
    return all(0x20 <= b <= 0x7E for b in data.rstrip(b"\n"))


def difference(build, got, want):
    """Why a result is not the one wanted, in a few words; None when it is."""
    if got[0] != want[0]:
        return "%s, expected %d" % (how_it_ended(got[0]), want[0])
    where = [("stdout", got[1], want[1]), ("stderr", got[2], want[2])]
    for name in sorted(set(got[3]) | set(want[3])):
        if name not in want[3]:
            return "unexpected file %s" % name
        if got[3].get(name) is None:
            return "no %s" % name if name not in got[3] else "%s is not a file" % name
        where.append((name, got[3][name], want[3][name]))
    for label, g, w in where:
        if g == w:
            continue
        if not w:
            return "something on %s" % label
        if build.name != "classic" and printable(w) and not printable(g):
            return "unescaped byte in %s" % label
        if build.name == "classic" and label == "stdout" and not split_verdict(g)[2]:
            return "stdout is not two lines"
        return "%s differs" % label
    return None


def input_fault(input_path, build_dir):
    """Whether the input itself is at fault: it cannot be read, or its words
    are broken themselves (a word missing, or bytes that are not both
    letters in the wrong order), which no answer could mend."""
    try:
        return facts.facts(input_path, build_dir).kind in ("missing", "bytes")
    except facts.Unreadable:
        return True


def expectation(build, test, build_dir):
    """The outcome that the test's files say, or a reason they say none (None
    for none at all)."""
    paths = {f: os.path.join(test, f) for f in (b"expected", b"judge-error")}
    if build.name != "classic" and os.path.isfile(paths[b"judge-error"]):
        with open(paths[b"judge-error"], "rb") as f:
            reason = f.read()
        if not reason.endswith(b"\n") or b"\n" in reason[:-1]:
            return None, "judge-error is not one line"
        # A broken answer says nothing of a build that reads none.
        if not build.names("ANSWER") and not input_fault(os.path.join(test, b"input"),
                                                         build_dir):
            return None, None
        return ("judge error", reason[:-1]), None
    if not os.path.isfile(paths[b"expected"]):
        # An answer judged as its own output must pass.
        if not os.path.isfile(os.path.join(test, b"output")):
            return ("accepted", b""), None
        return None, None
    with open(paths[b"expected"], "rb") as f:
        expected = f.read()
    score_line, message, well_formed = split_verdict(expected)
    if well_formed and expected == b"100\nAccepted\n":
        return ("accepted", b""), None
    if well_formed and score_line == b"0" and message != b"Accepted":
        return ("rejected", message), None
    return None, "expected is not a verdict for SCORE 100"


def not_a_test(test):
    """Why a folder is not a test, or None."""
    if not os.path.isdir(test):
        return "not a folder"
    faults = {f: audit.not_a_file(f, os.path.join(test, f.encode()))
              for f in ("input", "answer")}
    missing = [f for f, why in faults.items() if why]
    if missing and all(faults[f] == "no %s file" % f for f in missing):
        return "no %s file" % " and no ".join(missing)
    output = os.path.join(test, b"output")
    if os.path.lexists(output) and not missing:
        return audit.not_a_file("output", output)
    return " and ".join(faults[f] for f in missing) or None


def parse(argv):
    """The options; the words FOLDER, SCORE and CHECKER come in any order
    with the flags."""
    p = Parser("tools/judge")
    p.add_argument("--judge")
    p.add_argument("--answers", action="store_true")
    p.add_argument("--yes")
    p.add_argument("--write-answers", dest="write")
    p.add_argument("--layout")
    p.add_argument("words", nargs="*")
    o = p.parse_intermixed_args(argv)
    words = list(o.words)
    if o.answers:
        words.insert(1, "100")
    if len(words) not in (2, 3):
        raise UsageError("FOLDER SCORE [CHECKER], or --answers FOLDER [CHECKER]")
    if not o.answers and (o.yes or o.write or o.layout):
        raise UsageError("--yes, --write-answers and --layout go with --answers")
    o.folder, o.score = words[0], words[1]
    o.checker = words[2] if len(words) == 3 else None
    return o


def build_of(name):
    """The checker build a --judge NAME means: a build's name, or a judge's."""
    build = builds.find(name)
    judge = judges.find(name)
    if not build and judge:
        build = builds.find(judge.checker_build())
    if not build:
        raise UsageError("no build called %s; the builds: %s"
                         % (name, ", ".join(builds.names())))
    if build.role != "checker":
        raise UsageError("%s is a validator, which judges inputs, not outputs" % name)
    return build


def answers_in_layout(judge, folder, build, checker, o):
    found = judges.read(judge, folder)
    try:
        for line in ["note: " + n for n in found.notes] + ["refused: " + f for f in found.faults]:
            sys.stderr.write("judge: %s\n" % audit.shown(line))
        if not found.tests:
            raise ToolError("no test judged in %s" % folder)
        passed = audit.audit(found.tests, build, checker, o.yes, o.write, problem=found.problem)
        return 0 if passed and not found.faults else 1
    finally:
        found.close()


def main(argv):
    if wants_help(argv):
        sys.stdout.write(help_text())
        return 0
    try:
        o = parse(argv)
    except UsageError:
        sys.stderr.write(SYNOPSIS + "(tools/judge --help tells more)\n")
        return 2
    safe.stop_on_signals()
    try:
        return run(o)
    except ToolError as e:
        sys.stderr.write("judge: %s\n" % audit.shown(str(e)))
        return e.status


def run(o):
    judge = None
    if o.layout:
        judge = judges.layout(o.layout)
        if not judge:
            raise UsageError(judges.unsupported(o.layout))
    build = build_of(o.judge or (judge.checker_build() if judge else "classic"))
    if o.answers and build.name == "classic":
        raise UsageError("--answers needs a build that checks the setter's files: "
                         "--judge NAME, any but classic")
    checker = o.checker
    if checker:
        if os.sep not in checker:
            checker = os.path.join(os.curdir, checker)  # a path, never a PATH search
    else:
        checker = os.path.join(builds.ROOT, "build", build.binary)
    if not os.path.isdir(o.folder):
        raise UsageError("%s is not a folder" % o.folder)
    if not (os.path.isfile(checker) and os.access(checker, os.X_OK)):
        raise UsageError("no executable checker at %s (cmake --preset release && "
                         "cmake --build --preset release builds every one)" % checker)
    checker = os.path.abspath(checker)  # it runs in a temporary folder

    root = os.path.abspath(os.fsencode(o.folder))
    if judge:
        try:
            return answers_in_layout(judge, o.folder, build, checker, o)
        except LayoutError as e:
            raise ToolError(str(e))
    if o.answers:
        tests = [Test(os.fsdecode(e), os.path.join(root, e, b"input"),
                      os.path.join(root, e, b"answer"))
                 for e in sorted(os.listdir(root)) if os.path.isdir(os.path.join(root, e))]
        if not tests:
            raise ToolError("no test judged in %s" % o.folder)
        return 0 if audit.audit(tests, build, checker, o.yes, o.write, problem=root) else 1
    return judge_folder(root, o, build, checker)


def judge_folder(root, o, build, checker):
    call, score = build.calls[0], o.score
    passed = failed = judged = 0
    for entry in sorted(os.listdir(root)):
        test = os.path.join(root, entry)
        why_not = not_a_test(test)
        if why_not:
            print("\t".join([audit.listed(entry), "", "", "not a test: " + why_not]), flush=True)
            continue
        files = {f: os.path.join(test, f.encode()) for f in ("input", "answer", "output")}
        if not os.path.isfile(files["output"]):
            files["output"] = files["answer"]
        judged += 1
        result = runner.run(call, checker, files, score)
        got = builds.outcome(call, result, score)
        want, bad_files = expectation(build, test, facts.beside(checker))
        if want:
            why = difference(build, result, builds.expected(call, want[0], score, want[1]))
            note = "DIFFERS, " + why if why else "ok"
            if not why and build.name == "classic" and os.path.isfile(
                    os.path.join(test, b"judge-error")):
                # The classic build trusts the answer that the others reject.
                note = "ok, a judge error in the other builds"
        elif bad_files:
            why = note = bad_files
        elif not got:
            why = how_it_ended(result[0]) + ", none of its build's forms"
            note = "no expected, " + why
        elif got[0] == "judge error":
            why = note = "judge error, and no judge-error file expects it"
        else:
            why, note = None, "no expected"
        if why:
            failed += 1
        elif want:
            passed += 1
        columns = {None: ("", b""), "accepted": (score, b"Accepted"), "rejected": ("0", None),
                   "judge error": ("judge error", None)}[got and got[0]]
        shown = columns[1] if columns[1] is not None else got[1]
        reason = bool(got) and got[0] == "judge error"
        print("\t".join([audit.listed(entry), audit.listed(os.fsencode(columns[0])),
                         audit.listed(shown, reason), note]), flush=True)
    print("%d passed, %d failed" % (passed, failed))
    if not judged:
        raise ToolError("no test judged in %s" % o.folder)
    return 1 if failed else 0


def quiet_pipe():
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # quiet under | head, like other filters
