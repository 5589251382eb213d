"""DMOJ: init.yml's test_cases, in the folder or its archive; the checker
a bridged testlib one."""

import os
import re
import shutil
import tempfile
import zipfile

from .. import audit
from ..errors import LayoutError
from ..problem import Found, Judge, Plan, read_config, within, yaml_edit

BUILD = "testlib"
IN = r"^(?=.*?\.in|in).*?(?:(?:^|\W)(?P<batch>\d+)[^\d\s]+)?(?P<case>\d+)[^\d\s]*$"
OUT = r"^(?=.*?\.out|out).*?(?:(?:^|\W)(?P<batch>\d+)[^\d\s]+)?(?P<case>\d+)[^\d\s]*$"


def read(problem):
    found = Found(problem)
    conf = read_config(problem, "init.yml")
    if conf is None:
        raise LayoutError("no init.yml: not a DMOJ problem")
    found.conf = conf
    data = conf.data
    archive = None
    if data.get("archive"):
        rel = within(data["archive"], "init.yml, archive")
        if audit.kind_of(found.path(rel)):
            raise LayoutError("init.yml: archive %s: %s" % (rel, audit.kind_of(found.path(rel))))
        try:
            archive = zipfile.ZipFile(os.fsdecode(found.path(rel)))
        except (OSError, zipfile.BadZipFile) as e:
            raise LayoutError("init.yml: archive %s: %s" % (rel, e))
        found.temp = tempfile.mkdtemp(prefix="package-")
    members = set(archive.namelist()) if archive else set()

    def place(name):
        """The path of a case file: the folder's, else a copy of the
        archive's, else the folder's where it would be."""
        if name is None:
            return None
        rel = within(name, "init.yml")
        if os.path.isfile(found.path(rel)) or rel not in members:
            return found.path(rel)
        out = os.path.join(os.fsencode(found.temp), b"%d" % len(os.listdir(found.temp)))
        with archive.open(rel) as src, open(out, "wb") as dst:
            shutil.copyfileobj(src, dst)
        return out

    def add(case):
        if not isinstance(case, dict):
            raise LayoutError("init.yml: a test case that is not a mapping")
        if "batched" in case:
            for c in case["batched"] or []:
                add(c)
            return
        # An answer missing from both is written into the folder.
        found.add(case.get("in"), case.get("out"), place(case.get("in")), place(case.get("out")))

    cases = data.get("test_cases")
    try:
        if not isinstance(cases, list):
            if not archive:
                raise LayoutError("init.yml: test_cases is no list, and no archive to match "
                                  "names in")
            formats = cases if isinstance(cases, dict) else {}
            cases = match(sorted(members), formats.get("input_format") or IN,
                          formats.get("output_format") or OUT)
        for case in (data.get("pretest_test_cases") or []) + cases:
            add(case)
    except BaseException:  # a signal's SystemExit too: the copies go
        found.close()
        raise
    finally:
        if archive:
            archive.close()
    return found


def match(names, input_format, output_format):
    """The cases that DMOJ matches in an archive's names."""
    groups, batches = {}, set()
    for key, pattern in (("in", input_format), ("out", output_format)):
        regex = re.compile(pattern, re.I)
        for name in names:
            m = regex.match(name)
            if not m:
                continue
            number = {}
            for g in ("batch", "case"):
                v = m.groupdict().get(g)
                number[g] = int(v) if v is not None and v.isdigit() else v
            if number["batch"] is not None:
                batches.add(number["batch"])
            batch = number["case"] if number["batch"] is None else number["batch"]
            groups.setdefault(batch, {}).setdefault(number["case"], {})[key] = name
    cases = []
    for batch in sorted(groups, key=lambda b: (isinstance(b, int), b)):
        for _, case in sorted(groups[batch].items(), key=lambda c: (isinstance(c[0], int), c[0])):
            cases.append({"in": case.get("in"), "out": case.get("out")})
    return cases


# The keys for which DMOJ's Problem.grader_class takes a grader that runs
# no checker of init.yml (DMOJ/judge dmoj/problem.py).
GRADERS = (("custom_judge", "a custom grader, which judges in place of any checker"),
           ("interactive", "the interactive grader, whose interactor judges in place of "
            "checker.cpp"))


def own_checkers(data):
    """Where a test case, or a batch, names its own checker, which DMOJ's
    TestCase.checker() takes before the problem's: its cases inherit
    init.yml's keys, a batch's from the batch."""
    out = []
    for key in ("pretest_test_cases", "test_cases"):
        cases = data.get(key)
        for n, case in enumerate(cases if isinstance(cases, list) else [], 1):
            if not isinstance(case, dict):
                continue
            if "checker" in case:
                out.append("%s %d" % (key, n))
            for m, inner in enumerate(case.get("batched") or [], 1):
                if isinstance(inner, dict) and "checker" in inner:
                    out.append("%s %d, batched %d" % (key, n, m))
    return out


def plan(found, o):
    p = Plan()
    data = found.conf.data
    for key, grader in GRADERS:
        if key in data:
            p.refused.append("init.yml: %s: DMOJ takes %s: remove it" % (key, grader))
    for where in own_checkers(data):
        p.refused.append("init.yml: %s: its own checker:, which DMOJ takes before the "
                         "problem's: remove it" % where)
    p.source("checker.cpp", BUILD)
    block = ["checker:", "  name: bridged", "  args:", "    files: checker.cpp",
             "    lang: CPP17", "    type: testlib"]
    value = {"name": "bridged", "args": {"files": "checker.cpp", "lang": "CPP17",
                                         "type": "testlib"}}
    p.edit("init.yml", "yaml", yaml_edit(("set", "checker", block, value,
                                          "checker: bridged checker.cpp, testlib")))
    p.steps.append("put init.yml, checker.cpp and the tests in the judge's problem folder; a "
                   "site's problem data page writes init.yml itself: choose there the bridged "
                   "checker checker.cpp, language CPP17, type testlib")
    return p


JUDGE = Judge("dmoj", "DMOJ", BUILD, "docs/judges/dmoj.md", read=read, plan=plan)
