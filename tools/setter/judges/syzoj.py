"""SYZOJ: data.yml's subtasks, or without it NAME.in and NAME.out or
NAME.ans in its order of the names' numbers; the checker spj_cpp17.cpp."""

import functools
import re

from ..problem import Found, Judge, Plan, by_stems, exists, read_config, within, yaml_edit

BUILD = "syzoj"


def numbers_first(a, b):
    """SYZOJ's order of names: by the numbers in them as far as both have
    numbers, then as text."""
    x, y = ([int(d) for d in re.findall(r"\d+", n)] for n in (a, b))
    for i, j in zip(x, y):
        if i != j:
            return -1 if i < j else 1
    return 1 if a > b else -1


def read(problem):
    found = Found(problem)
    conf = read_config(problem, "data.yml")
    found.conf = conf
    if conf is None:
        by_stems(found, [".out", ".ans"], order=lambda names: sorted(
            names, key=functools.cmp_to_key(lambda a, b: numbers_first(a[:-3], b[:-3]))))
        return found
    data = conf.data
    for s in data.get("subtasks") or []:
        for case in (s or {}).get("cases") or []:
            found.add(*(within(data[k].replace("#", str(case), 1), "data.yml")
                        if isinstance(data.get(k), str) else None
                        for k in ("inputFile", "outputFile")))
    return found


def plan(found, o):
    p = Plan()
    p.source("spj_cpp17.cpp", BUILD)
    if found.conf is None:
        for first in ("spj_cpp.cpp", "spj_cpp11.cpp"):
            if exists(found, first):
                p.refused.append("%s: SYZOJ takes it before spj_cpp17.cpp: remove it" % first)
    else:
        block = ["specialJudge:", "  language: cpp17", "  fileName: spj_cpp17.cpp"]
        value = {"language": "cpp17", "fileName": "spj_cpp17.cpp"}
        p.edit("data.yml", "yaml", yaml_edit(("set", "specialJudge", block, value,
                                              "specialJudge: spj_cpp17.cpp, cpp17")))
    p.steps.append("upload spj_cpp17.cpp%s with the tests as the problem's test data"
                   % (" and data.yml" if found.conf else ""))
    return p


JUDGE = Judge("syzoj", "SYZOJ", BUILD, "docs/judges/syzoj.md", read=read, plan=plan)
