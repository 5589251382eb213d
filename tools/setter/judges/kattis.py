"""Kattis, with problemtools: a problem package, every test under data/."""

import os
import shlex

from ..problem import Judge, add_validator, entries, exists
from .icpc_package import BUILD, plan_package, read_package

VALIDATOR = "icpc"


def read(problem):
    return read_package(problem)


def plan(found, o):
    p, _ = plan_package(found, o)
    if exists(found, "input_format_validators"):
        p.steps.append("remove input_format_validators/ or move its validators into "
                       "input_validators/: while it exists, problemtools ignores "
                       "input_validators/")
    if not add_validator(p, "input_validators/alphabet/validate.cpp", VALIDATOR, o,
                         "problemtools") and not entries(found, "input_validators") and \
            not entries(found, "input_format_validators"):
        p.steps.append("add an input validator to input_validators/: problemtools requires "
                       "one")
    p.steps.append("check the package with problemtools: verifyproblem %s"
                   % shlex.quote(os.fsdecode(found.problem)))
    p.steps.append("upload it to Kattis (Kattis's own step, not public)")
    return p


JUDGE = Judge("kattis", "Kattis, problemtools", BUILD, "docs/judges/kattis.md",
              aliases=("problemtools",), read=read, plan=plan, validator=VALIDATOR)
