"""The registry of judges: one module each, and its line in MODULES, which
gives the README's order. Everything the tools know of a judge is its
module's JUDGE."""

import os

from ..errors import LayoutError
from . import (arbiter, boca, ccr, classic, cms, cms_tps, dmoj, domjudge, ejudge, fps,
               hellojudge, hhsoj, hustoj, hydro, kattis, lemon, libreoj, luogu, nowcoder, oioioi,
               pc2, pcms2, pisek, polygon, qduoj, spoj, syzoj, tcframe, uoj)

MODULES = [
    kattis,
    domjudge,
    cms,
    cms_tps,
    polygon,
    hydro,
    uoj,
    libreoj,
    luogu,
    dmoj,
    lemon,
    syzoj,
    hustoj,
    fps,
    oioioi,
    qduoj,
    ccr,
    ejudge,
    pcms2,
    hhsoj,
    hellojudge,
    spoj,
    nowcoder,
    arbiter,
    pc2,
    boca,
    tcframe,
    pisek,
    classic,
]
REGISTRY = [m.JUDGE for m in MODULES]


def find(name):
    """The judge called name, or one of its aliases; None for none."""
    return next((j for j in REGISTRY if name == j.name or name in j.aliases), None)


def layouts():
    """The judges with a layout's reader."""
    return [j for j in REGISTRY if j.read]


def layout(name):
    """The judge with a layout that name calls, or None."""
    j = find(name)
    return j if j and j.read else None


def names():
    """The --judge names of tools/package: the layouts, then their aliases."""
    return sorted(j.name for j in layouts()) + sorted(a for j in layouts() for a in j.aliases)


def unsupported(name):
    """Why there is no layout for name, or None when there is one."""
    if layout(name):
        return None
    j = find(name)
    if j:
        return "no layout for %s: %s" % (name, j.elsewhere)
    takers = sorted(j.name for j in layouts() if j.build == name)
    if takers:
        return "no layout called %s, the build that %s take%s: name the judge" % (
            name, ", ".join(takers), "" if len(takers) > 1 else "s")
    return "no layout called %s; the layouts: %s" % (name, ", ".join(names()))


def read(judge, problem):
    """The tests of problem (a path) in the judge's layout: a Found."""
    problem = os.path.abspath(os.fsencode(problem))
    if not os.path.isdir(problem):
        raise LayoutError("%s is not a folder" % os.fsdecode(problem))
    return judge.read(problem)


def every_name():
    """Every judge's name and alias, sorted: what --judge of tools/judge and
    tools/single-source takes besides the builds' names."""
    return sorted([j.name for j in REGISTRY] + [a for j in REGISTRY for a in j.aliases])
