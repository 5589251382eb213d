"""Hydro: a problem's test data, with config.yaml's cases or Hydro's own
file names; the checker type kattis from Hydro 5.0, testlib before."""

import os
import re

from ..errors import LayoutError
from ..problem import Found, Judge, Plan, add_validator, files_in, read_config, scalar, \
    within, yaml_edit

CHECKER_TYPES = {"kattis": "icpc", "testlib": "testlib"}  # --checker-type: its build
DEFAULT_TYPE = "kattis"
VALIDATOR = "testlib"


def _outputs(rule, m):
    a = m.groups()
    if rule == 0:
        exts = [e for i in ("out", "ans") for e in (i, i.upper(), i + ".txt", i.upper() + ".TXT")]
        names = [n for e in exts for n in ("%s.%s" % (a[0], e), ("%s.%s" % (a[0], e))
                                             .replace("input", "output")
                                             .replace("INPUT", "OUTPUT"))]
        return names + (["%s.txt" % a[0].replace("input", "output")] if "input" in a[0] else [])
    if rule == 1:
        low = a[1] == "in"
        names = ["%s.%s%s" % (a[0], "ou" if low else "OU", a[2]),
                 "%s.%s%s" % (a[0], "out" if low else "OUT", a[2])]
        return [n for i in names for n in (i, i.replace("input", "output")
                                            .replace("INPUT", "OUTPUT"))]
    stem = "".join(a[:4]) if rule == 2 else a[0]
    return ["%s.%s" % (stem, e) for e in ("out", "ans", "OUT", "ANS")]


RULES = [  # (pattern, subtask of a match, case number of a match)
    (re.compile(r"(([\w.-]*?)(?:(\d*)[-_])?(\d+))\.(in|IN|txt|TXT|in\.txt|IN\.TXT)", re.A),
     lambda a: int(a[2] or 1), lambda a: int(a[3])),
    # Hydro's number here is of the text in or IN: none.
    (re.compile(r"(\D*)\.(in|IN)(\d+)", re.A), lambda a: 1, lambda a: None),
    (re.compile(r"(\D*)([0-9]+)([-_])([0-9]+)\.(in|IN)", re.A), lambda a: int(a[1]),
     lambda a: int(a[3])),
    (re.compile(r"(([0-9]+)[-_].*)\.(in|IN)", re.A), lambda a: 1, lambda a: int(a[1])),
]


def read(problem):
    found = Found(problem)
    name = next((n for n in ("config.yaml", "config.yml") if os.path.isfile(found.path(n))),
                None)
    found.config = name or "config.yaml"
    if name is None and os.path.isfile(found.path("config.ini")):
        raise LayoutError("config.ini: Hydro's old config, which names no checker; write its "
                          "cases into a config.yaml first")
    conf = read_config(problem, name) if name else None
    found.conf = conf
    data = conf.data if conf else {}
    cases = data.get("cases") or []
    subtasks = [s.get("cases") or [] for s in data.get("subtasks") or [] if isinstance(s, dict)]
    listed = [cases] if cases else subtasks
    if any(listed):
        for group in listed:
            for c in group:
                if not isinstance(c, dict):
                    raise LayoutError("%s: a case that is not input: and output:" % name)
                found.add(*(within(c[k], name) if c.get(k) is not None else None
                            for k in ("input", "output")))
        return found
    files = files_in(problem) + ["%s/%s" % (d, n) for d in ("input", "output")
                                 for n in files_in(found.path(d))]
    present, groups = set(files), {}
    for f in files:
        missing = None
        for rule, (pattern, subtask, number) in enumerate(RULES):
            m = pattern.fullmatch(f)
            if not m:
                continue
            outputs = [o for o in _outputs(rule, m) if o != f]
            output = next((o for o in outputs if o in present), None)
            case = (f, output or outputs[0], number(m.groups()))
            if output:
                groups.setdefault(subtask(m.groups()), []).append(case)
                missing = None
                break
            missing = missing or (subtask(m.groups()), case)
        else:
            if missing and re.search(r"\.(in|IN)\Z", f):
                groups.setdefault(missing[0], []).append(missing[1])
            elif re.search(r"\.in\Z", f, re.I):
                found.notes.append("%s: no rule of Hydro's pairs it with an answer (digits "
                                   "before .in, as in 1.in or a_2.in), so Hydro drops it" % f)

    def by_name(case):
        # Hydro's sortFiles: runs of digits by value, then as text; other
        # runs as text, so "-1" comes before "1".
        return [(1, float(p), p) if "0" <= p[0] <= "9" else (0 if p < "0" else 2, p)
                for p in re.findall(r"\d+|\D+", case[0], re.A)]
    # Subtasks by number, each one's cases by the number its rule takes,
    # stably over sortFiles; a case without one is left last here, where
    # Hydro's comparison calls it equal to any.
    for sid in sorted(groups):
        cases = sorted(groups[sid], key=by_name)
        for f, output, _ in sorted(cases, key=lambda c: (c[2] is None, c[2] or 0)):
            found.add(f, output)
    return found


def plan(found, o):
    p = Plan()
    conf = found.conf
    if conf and conf.data.get("type", "default") != "default":
        p.refused.append("%s: type %s, whose problems take no checker of this kind"
                         % (found.config, conf.data["type"]))
    kind = o.checker_type or DEFAULT_TYPE
    p.source("checker.cc.cc17o2", CHECKER_TYPES[kind])
    changes = [scalar("checker_type", kind), scalar("checker", "checker.cc.cc17o2")]
    if add_validator(p, "validator.cc.cc17o2", VALIDATOR, o, "Hydro"):
        changes.append(scalar("validator", "validator.cc.cc17o2"))
        p.notes.append("validator.cc.cc17o2: Hydro runs it on hacks alone")
    p.edit(found.config, "yaml", yaml_edit(*changes))
    p.steps.append("upload the test data with %s and checker.cc.cc17o2 on the problem's Files "
                   "page" % found.config)
    if kind == "kattis":
        p.steps.append("checker_type kattis needs Hydro 5.0 or later (hydrojudge 3.5); for an "
                       "older judge, --checker-type testlib")
    return p


JUDGE = Judge("hydro", "Hydro", CHECKER_TYPES[DEFAULT_TYPE], "docs/judges/hydro.md", read=read,
              plan=plan, validator=VALIDATOR, checker_types=CHECKER_TYPES,
              help="--checker-type testlib gives Hydro the testlib type, for Hydro before 5.0,\n"
                   "which has no kattis type.")
