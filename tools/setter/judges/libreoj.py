"""LibreOJ: the judge settings page's detection of the tests, NAME.in with
NAME.out or NAME.ans, any case, in its order of the names' numbers."""

import functools
import re

from ..problem import Found, Judge, Plan, files_in

BUILD = "testlib"


def numbers_only(a, b):
    """LibreOJ's order: by the numbers, the names as text when they are the
    same numbers, and as they came when one has fewer."""
    x, y = ([int(d) for d in re.findall(r"\d+", n)] for n in (a, b))
    for k in range(max(len(x), len(y))):
        if k >= len(x) or k >= len(y):
            return 0
        if x[k] != y[k]:
            return x[k] - y[k]
    return -1 if a < b else 1


def read(problem):
    found = Found(problem)
    names = files_in(problem)
    lower = {n.lower(): n for n in names}
    inputs = [n for n in names if n.lower().endswith(".in")]
    for n in sorted(inputs, key=functools.cmp_to_key(numbers_only)):
        stem = n[:-3].lower()
        answer = next((lower[stem + e] for e in (".out", ".ans") if stem + e in lower),
                      n[:-3] + ".out")
        found.add(n, answer)
    return found


def plan(found, o):
    p = Plan()
    p.source("checker.cpp", BUILD)
    p.steps.append("upload checker.cpp with the tests to the problem's test data")
    p.steps.append("judge settings: checker type custom, interface testlib, language C++ "
                   "(g++, C++17, O2), file checker.cpp; test cases: detect them from the files")
    return p


JUDGE = Judge("libreoj", "LibreOJ", BUILD, "docs/judges/libreoj.md", read=read, plan=plan)
