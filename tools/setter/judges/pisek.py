"""Pisek (the Czech olympiad's and Kasiopea's): a task folder with its
config; the tests in files are the static ones, NAME.in with NAME.out in
[tests] static_subdir, and the judge an opendata-v2 program named in
[tests], which Pisek builds from judge.cpp."""

import os
import re

from .. import configs
from ..errors import LayoutError
from ..problem import Found, Judge, Plan, entries, files_in, within

BUILD = "opendata"
PROGRAM = "judge"  # out_judge names the program; Pisek builds it from judge.*
KEYS = [("out_check", "judge"), ("out_judge", PROGRAM), ("judge_type", "opendata-v2"),
        ("judge_needs_in", "1"), ("judge_needs_out", "1")]
FALSE = ("0", "no", "false", "off")  # configparser's false booleans
CHECK = "judge_rejects_trailing_string"


def read(problem):
    found = Found(problem)
    path = found.path("config")
    if not os.path.isfile(path):
        raise LayoutError("no config: not a Pisek task")
    try:
        with open(path, encoding="utf-8", newline="") as f:
            conf = configs.IniFile(f.read())
    except (OSError, UnicodeDecodeError) as e:
        raise LayoutError("config: cannot be read: %s" % e)
    except configs.Unsafe as e:
        raise LayoutError("config: %s: cannot be read safely" % e)
    found.conf = conf
    task, tests = conf.data.get("task", {}), conf.data.get("tests", {})
    if task.get("use"):
        found.notes.append("config: use=%s: the keys this config lacks come from it, which is "
                           "not read here" % task["use"])
    if task.get("task_type", "batch") != "batch":
        found.faults.append("config: task_type %s, whose judge is no batch checker"
                            % task["task_type"])
    if tests.get("in_gen"):
        found.notes.append("config: in_gen=%s: the generator's inputs, and every answer that "
                           "the primary solution makes, are not in files, and not audited"
                           % tests["in_gen"])
    sub = within(tests.get("static_subdir") or ".", "config, static_subdir")
    names = files_in(found.path(sub))
    samples = tests.get("has_sample_test", "yes").lower() not in FALSE
    # Pisek sorts its tests by name; an input without NAME.out is mixed.
    for name in names:
        if not name.endswith(".in"):
            continue
        rel = os.path.normpath(os.path.join(sub, name))
        if name[:-3] + ".out" in names:
            found.add(rel, rel[:-3] + ".out")
        elif samples and name.startswith("sample"):
            found.faults.append("%s: a sample without %s.out, which Pisek refuses (\"Sample "
                                "inputs must be static\")" % (rel, name[:-3]))
        else:
            found.notes.append("%s: no %s.out, so the primary solution makes its answer; not "
                               "audited" % (rel, name[:-3]))
    return found


def plan(found, o):
    p = Plan()
    p.source(PROGRAM + ".cpp", BUILD)
    # judge.cpp.orig would be one more judge.* for Pisek.
    p.keep_as[PROGRAM + ".cpp"] = "kept-" + PROGRAM + ".cpp"
    for name in entries(found, "."):
        if name != PROGRAM + ".cpp" and re.fullmatch(r"%s(\..*)?" % PROGRAM, name):
            p.refused.append("%s: Pisek builds the program %s from every %s.* and %s, and "
                             "fails on several (\"Multiple paths found\"): remove it"
                             % (name, PROGRAM, PROGRAM, PROGRAM))

    def edit(conf):
        done = []
        for key, value in KEYS:
            old = conf.data.get("tests", {}).get(key)
            if old != value:
                conf.set("tests", key, value)
                done.append("[tests] %s=%s (%s)" % (key, value, "added" if old is None else
                                                    "was %s" % old))
        # Pisek's check that a judge rejects a word after a right output:
        # this task's checkers read no further than they must.
        old = conf.data.get("checks", {}).get(CHECK)
        if old is None or old.lower() not in FALSE:
            conf.set("checks", CHECK, "off")
            done.append("[checks] %s=off (%s)" % (CHECK, "added" if old is None else
                                                  "was %s" % old))
        return done

    p.edit("config", "ini", edit)
    p.steps.append("run pisek in the task's folder (pisek test): it builds the judge from "
                   "judge.cpp with g++ -std=c++20 -O2, and judges the solutions with it")
    return p


JUDGE = Judge("pisek", "Pisek (Czech olympiad, Kasiopea)", BUILD, "docs/judges/opendata.md",
              read=read, plan=plan)
