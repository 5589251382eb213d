"""QDUOJ: 1.in to n.in, up to the first number missing, and no answer for
a special judge; so its checker is made with the task's verdict token."""

import re

from ..problem import Found, Judge, Plan, files_in

BUILD = "qduoj"


def read(problem):
    found = Found(problem)
    names = files_in(problem)
    n = 1
    while "%d.in" % n in names:
        found.add("%d.in" % n, None)
        n += 1
    for name in names:
        if name.endswith(".in") and not (re.fullmatch(r"[1-9][0-9]*\.in", name)
                                         and int(name[:-3]) < n):
            found.notes.append("%s: QDUOJ keeps 1.in to %d.in, up to the first number "
                               "missing, and drops it" % (name, n - 1))
    return found


def plan(found, o):
    p = Plan()
    p.source("spj.cpp", BUILD, [("yes", o.yes)])
    p.steps.append("paste spj.cpp into the problem's form as a C++ special judge and press "
                   "compile")
    p.steps.append("zip 1.in to %d.in at the zip's top level and upload it with Special Judge "
                   "set" % len(found.tests))
    return p


JUDGE = Judge("qduoj", "QDUOJ (keeps no answer file: made with its verdict token, `--yes Yes`)",
              BUILD, "docs/judges/qduoj.md", read=read, plan=plan,
              needs_yes="QDUOJ keeps no answer, and its checker is made with the task's verdict "
                        "token")
