"""tools/package: installs the checker into a setter's problem folder in a
judge's own layout, once every test's answer passes the audit."""

import argparse
import os
import sys

from .. import audit, builds, install, judges
from ..errors import LayoutError, ToolError, UsageError
from ..problem import Options
from . import Parser, setting_names, wants_help, wrapped

SETTINGS = setting_names("validator")


def synopsis():
    words = ["--judge NAME", "[--check]", "[--force]", "[--yes TOKEN]", "[--write-answers TOKEN]"]
    words += ["[--%s N]" % s for s in SETTINGS]
    words += ["[--checker-type TYPE]", "[--build-dir DIR]", "PROBLEM"]
    lines = ["usage: tools/package"]
    for w in words:
        if len(lines[-1]) + 1 + len(w) > 77:
            lines.append(" " * 20)
        lines[-1] += " " + w
    return "\n".join(lines) + "\n"


def help_text():
    extra = "".join(j.help + " " for j in judges.layouts() if j.help)
    return (
        synopsis() +
        "\n"
        "Reads the tests of PROBLEM, a problem folder in the layout of the judge\n"
        "NAME, where that judge finds them, and audits every answer with the\n"
        "judge's checker build from DIR (build/ of this repository by default), as\n"
        "tools/judge --answers does: a test without its input or answer, an answer\n"
        "that is not accepted, or more than one positive verdict token (every\n"
        "token but TOKEN, with --yes) is BROKEN. --write-answers TOKEN first writes\n"
        "each missing answer from the words, where the layout keeps it.\n"
        "\n"
        "Only when the audit passes, it installs into PROBLEM the checker (a one-file\n"
        "source from tools/single-source, or a static binary from DIR), the config\n"
        "keys that name it, and the input validator where the judge runs one, with\n"
        "%s written into it; then it prints\n"
        "the steps left by hand, one line each, the last naming the judge's page.\n"
        "It writes a file only where none is,\n"
        "or where its own is: a source that begins with the single-source line, a\n"
        "binary with the same bytes as a build of DIR. Any other file in the way is\n"
        "named and kept, unless --force. A config keeps its other keys, comments and\n"
        "order byte for byte; one it cannot edit safely is refused. Nothing is\n"
        "written when anything is refused, and a second run changes nothing.\n"
        "--check audits and shows what would be written, writing nothing.\n"
        "\n"
        "NAME: %s.\n"
        "%sdocs/package.md tells each layout.\n"
        "\n"
        "Exit status: 0 installed (or --check passed); 1 the audit failed or\n"
        "something was refused; 2 a usage error.\n"
        % (", ".join("--" + s for s in SETTINGS[:-1]) + " and --" + SETTINGS[-1],
           wrapped(judges.names(), 72), extra))


class Setting(argparse.Action):
    """--SETTING N into [(setting, N)], in the order given."""

    def __call__(self, parser, namespace, value, option):
        if not value.isdigit():
            raise UsageError("%s takes a number" % option)
        namespace.settings.append((option[2:], value))


def parse(argv):
    p = Parser("tools/package")
    p.add_argument("--judge", required=True)
    p.add_argument("--check", action="store_true")
    p.add_argument("--force", action="store_true")
    p.add_argument("--yes")
    p.add_argument("--write-answers", dest="write")
    types = sorted({t for j in judges.REGISTRY for t in j.checker_types})
    p.add_argument("--checker-type", choices=types)
    p.add_argument("--build-dir")
    for s in SETTINGS:
        p.add_argument("--" + s, action=Setting, dest="settings", default=[])
    p.add_argument("problem")
    o = p.parse_args(argv)
    if o.check and o.write:
        raise UsageError("--check writes nothing, --write-answers writes")
    return o


def main(argv):
    if wants_help(argv):
        sys.stdout.write(help_text())
        return 0
    try:
        return run(argv)
    except UsageError:
        sys.stderr.write(synopsis() + "(tools/package --help tells more)\n")
        return 2
    except ToolError as e:
        sys.stderr.write("package: %s\n" % e)
        return e.status


def fail(message, status):
    sys.stderr.write("package: %s\n" % message)
    return status


def run(argv):
    o = parse(argv)
    judge = judges.layout(o.judge)
    if not judge:
        return fail(judges.unsupported(o.judge), 2)
    if o.checker_type and not judge.checker_types:
        takers = [j.title for j in judges.REGISTRY if j.checker_types]
        return fail("--checker-type is %s's" % " and ".join(takers), 2)
    if judge.needs_yes and not o.yes:
        return fail("--judge %s needs --yes TOKEN: %s" % (judge.name, judge.needs_yes), 2)
    options = Options(o.settings, o.checker_type, o.yes)
    build = builds.find(judge.checker_build(options))
    build_dir = os.path.abspath(o.build_dir or os.path.join(builds.ROOT, "build"))
    checker = os.path.join(build_dir, build.binary)
    if not (os.path.isfile(checker) and os.access(checker, os.X_OK)):
        needs = "".join(" -D%s=VALUE" % builds.macro(n) for n, r in build.settings if r)
        return fail("no executable checker at %s (cmake --preset release%s && cmake --build "
                    "--preset release makes it)" % (checker, needs), 2)
    try:
        found = judges.read(judge, o.problem)
    except LayoutError as e:
        return fail(str(e), 1)
    try:
        plan = judge.plan(found, options)
        refused = list(found.faults) + list(plan.refused)
        files = install.prepare_files(plan, found, o.force, build_dir, refused)
        edits = install.prepare_edits(plan, found, refused, o.force)
        if not found.tests:
            return fail("no test in %s as %s keeps them" % (o.problem, judge.name), 1)
        # Answers are written only into a problem that takes the install.
        passed = audit.audit(found.tests, build, checker, o.yes, None if refused else o.write)
    finally:
        found.close()
    for note in found.notes + plan.notes:
        print("note: " + note)
    for why in refused:
        print("refused: " + why)
    if not passed or refused:
        print("nothing written: %s" % ("the audit failed" if not passed else
                                       "%d refused" % len(refused)))
        return 1
    try:
        install.install(found, files, edits, o.check)
    except OSError as e:
        return fail("cannot write %s: %s" % (os.fsdecode(e.filename or ""), e.strerror), 1)
    for step in plan.steps + ["the steps in full, and what the judge shows: " + judge.page]:
        print("by hand: " + step)
    return 0
