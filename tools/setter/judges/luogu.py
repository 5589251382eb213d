"""Luogu: one input and one output a test, the help pages say; their names
are taken to pair as NAME.in and NAME.out. The checker compiles as C++14."""

from ..problem import Found, Judge, Plan, by_stems, natural

BUILD = "testlib"


def read(problem):
    found = Found(problem)
    by_stems(found, [".out"], order=lambda names: sorted(names, key=natural))
    return found


def plan(found, o):
    p = Plan()
    p.source("checker.cpp", BUILD)
    p.steps.append("zip the tests with checker.cpp at the zip's top level, upload it as the "
                   "problem's test data, and tag the problem Special Judge")
    return p


JUDGE = Judge("luogu", "Luogu (C++14)", BUILD, "docs/judges/luogu.md", read=read, plan=plan)
