"""HUSTOJ: OJ_HOME/data/PID/, NAME.in and NAME.out; the checker the binary
spj."""

from ..problem import Found, Judge, Plan, by_stems, exists

BUILD = "hustoj"


def read(problem):
    found = Found(problem)
    by_stems(found, [".out"])
    return found


def plan(found, o):
    p = Plan()
    p.binary("spj", BUILD)
    for first in ("upj", "tpj"):
        if exists(found, first):
            p.refused.append("%s: HUSTOJ runs it before spj: remove it" % first)
    for source in ("spj.cc", "spj.c"):
        if exists(found, source):
            p.refused.append("%s: HUSTOJ's generate step compiles it over spj: remove it"
                             % source)
    p.steps.append("put the folder's files in OJ_HOME/data/PID/ on the judge, and turn the "
                   "problem's special judge on in its edit page (spj 1)")
    return p


JUDGE = Judge("hustoj", "HUSTOJ", BUILD, "docs/judges/hustoj.md", read=read, plan=plan)
