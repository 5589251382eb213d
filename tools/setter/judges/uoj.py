"""UOJ: problem.conf's names; the checker chk.cpp, which the sync
compiles once use_builtin_checker is gone."""

import re

from ..errors import LayoutError
from ..problem import Found, Judge, Plan, add_validator, read_config, test_count, within

BUILD = "testlib"
VALIDATOR = "testlib"


def read(problem):
    found = Found(problem)
    conf = read_config(problem, "problem.conf", kind="conf")
    if conf is None:
        raise LayoutError("no problem.conf: not a UOJ data folder")
    found.conf = conf
    c = conf.data

    def number(key, default, least):
        v = c.get(key, default)
        if not re.fullmatch(r"[0-9]+", str(v)) or int(v) < least:
            raise LayoutError("problem.conf: %s %s is not a number from %d" % (key, v, least))
        return test_count(int(v), "problem.conf, " + key)
    n_tests, n_ex = number("n_tests", "10", 1), number("n_ex_tests", "0", 0)
    n_sample = number("n_sample_tests", str(n_tests), 0)
    if c.get("use_builtin_judger") != "on":
        found.faults.append("problem.conf: use_builtin_judger is not on, so UOJ runs the data's "
                            "own Makefile and never its chk")
    if c.get("interaction_mode") == "on":
        found.faults.append("problem.conf: interaction_mode is on, in which UOJ runs no chk")
    if n_sample > n_ex:
        found.faults.append("problem.conf: n_sample_tests is %d%s, above n_ex_tests %d, which "
                            "UOJ's sync refuses: set n_sample_tests" % (
                                n_sample, " (n_tests, as it is not set)"
                                if "n_sample_tests" not in c else "", n_ex))
    names = [c.get(k, d) for k, d in (("input_pre", "input"), ("input_suf", "txt"),
                                      ("output_pre", "output"), ("output_suf", "txt"))]
    for prefix, count in (("", n_tests), ("ex_", n_ex)):
        for i in range(1, count + 1):
            found.add(within("%s%s%d.%s" % (prefix, names[0], i, names[1]), "problem.conf"),
                      within("%s%s%d.%s" % (prefix, names[2], i, names[3]), "problem.conf"))
    return found


def plan(found, o):
    p = Plan()
    p.source("chk.cpp", BUILD)

    def edit(conf):
        if "use_builtin_checker" not in conf.data:
            return []
        was = conf.data["use_builtin_checker"]
        conf.remove("use_builtin_checker")
        return ["use_builtin_checker removed (was %s)" % was]
    p.edit("problem.conf", "conf", edit)
    if add_validator(p, "val.cpp", VALIDATOR, o, "UOJ"):
        p.notes.append("val.cpp: UOJ compiles it for a hackable problem alone, with std.cpp")
    p.steps.append("zip the folder's files at the zip's top level, upload the zip on the "
                   "problem's data page and press the button that checks the config and syncs "
                   "the data")
    return p


JUDGE = Judge("uoj", "UOJ", BUILD, "docs/judges/uoj.md", read=read, plan=plan,
              validator=VALIDATOR)
