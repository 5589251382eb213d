"""Polygon, for Codeforces: problem.xml's testsets; the checker and the
validator are compiled on Windows."""

import os
import re
import xml.etree.ElementTree as ET

from ..errors import LayoutError
from ..problem import WIDEST_NUMBER, Found, Judge, Plan, add_validator, test_count, within

BUILD = "testlib"
VALIDATOR = "testlib"


def read(problem):
    found = Found(problem)
    path = found.path("problem.xml")
    if not os.path.isfile(path):
        raise LayoutError("no problem.xml: not a Polygon package")
    try:
        root = ET.parse(path).getroot()
    except (ET.ParseError, OSError) as e:
        raise LayoutError("problem.xml: %s" % e)
    testsets = root.findall("judging/testset")
    if not testsets:
        raise LayoutError("problem.xml: no judging/testset")
    for testset in testsets:
        where = "problem.xml, testset %s" % testset.get("name", "?")
        patterns = [testset.findtext(t, "") for t in ("input-path-pattern", "answer-path-pattern")]
        count = testset.findtext("test-count", "")
        if not count.strip().isdigit():
            raise LayoutError("%s: test-count %r is not a number" % (where, count))
        for p in patterns:
            m = re.fullmatch(r"[^%]*%0?([0-9]*)d[^%]*", p)
            if not m:
                raise LayoutError("%s: the path pattern %r is not one with a single %%d"
                                  % (where, p))
            if m.group(1) and int(m.group(1)) > WIDEST_NUMBER:
                raise LayoutError("%s: the path pattern %r pads the number to %s digits, more "
                                  "than the %d a test's number can need: refused"
                                  % (where, p, m.group(1), WIDEST_NUMBER))
        for i in range(1, test_count(int(count), where + ", test-count") + 1):
            found.add(*(within(p % i, where) for p in patterns))
    return found


def plan(found, o):
    p = Plan()
    p.source("files/check.cpp", BUILD)
    compiler = "cpp.msys2-mingw64-9-g++17 (64-bit MinGW g++, C++17)"
    p.steps.append("Files: upload files/check.cpp as a source file; Checker: choose it, with "
                   "the compiler %s" % compiler)
    if add_validator(p, "files/val.cpp", VALIDATOR, o, "Polygon"):
        p.steps.append("Files: upload files/val.cpp; Validator: choose it, with the same "
                       "compiler")
    p.steps.append("commit, then build the package: Polygon runs the checker on every answer, "
                   "and a broken one fails with its reason")
    return p


JUDGE = Judge("polygon", "Polygon, Codeforces (compiled on Windows)", BUILD,
              "docs/judges/polygon.md", aliases=("codeforces",), read=read, plan=plan,
              validator=VALIDATOR)
