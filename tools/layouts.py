"""Where each judge keeps a problem's tests: one reader per layout, which
lists the tests as that judge pairs them (tools/package and tools/judge
--layout both take them from here). A test's name is its input's path in
the problem folder; an input without its answer, or an answer without its
input, is still a test, which the audit lists as broken. A path that a
config names outside the problem folder is refused."""

import functools
import os
import re
import shutil
import tempfile
import xml.etree.ElementTree as ET
import zipfile

import audit
import configs


class LayoutError(Exception):
    """The folder is not in the layout, or holds what cannot be read safely."""


class Found:
    """A reader's result: the tests, notes on what the judge silently
    skips, faults that the judge refuses the problem for, and facts for the
    install (info)."""

    def __init__(self, problem):
        self.problem, self.tests, self.notes, self.faults, self.info = problem, [], [], [], {}
        self.temp = None

    def add(self, input_rel, answer_rel, input_path=None, answer_path=None):
        """A test from paths in the problem folder (str, relative), or given
        paths (bytes) for files taken out of an archive."""
        ipath = input_path or (input_rel is not None and self.path(input_rel)) or None
        apath = answer_path or (answer_rel is not None and self.path(answer_rel)) or None
        self.tests.append(audit.Test(str(input_rel if input_rel is not None else answer_rel),
                                     ipath, apath))

    def path(self, rel):
        return os.path.join(self.problem, os.fsencode(rel))

    def close(self):
        if self.temp:
            shutil.rmtree(self.temp, ignore_errors=True)


def within(rel, where):
    """rel, a path that a config gives, normalized; refused when it leaves
    the problem folder."""
    if not isinstance(rel, (str, int)) or str(rel) == "":
        raise LayoutError("%s: %r is not a file name" % (where, rel))
    rel = str(rel)
    norm = os.path.normpath(rel)
    if os.path.isabs(rel) or norm == os.pardir or norm.startswith(os.pardir + os.sep):
        raise LayoutError("%s names %s, outside the problem folder: refused" % (where, rel))
    return norm


def natural(name):
    """A key that orders the numbers in names by value."""
    return [(0, int(p), "") if p.isdigit() else (1, 0, p) for p in re.findall(r"\d+|\D+", name)]


def files_in(folder):
    """The regular files of a folder, by name (str), sorted."""
    try:
        names = os.listdir(folder)
    except OSError:
        return []
    return sorted(os.fsdecode(n) for n in names if os.path.isfile(os.path.join(folder, n)))


def read_config(problem, name, kind="yaml"):
    """The config file name of the problem, parsed: None when absent."""
    path = os.path.join(problem, os.fsencode(name))
    if not os.path.isfile(path):
        return None
    try:
        with open(path, encoding="utf-8", newline="") as f:
            text = f.read()
    except (OSError, UnicodeDecodeError) as e:
        raise LayoutError("%s: cannot be read: %s" % (name, e))
    try:
        return configs.YamlFile(text) if kind == "yaml" else configs.ConfFile(text)
    except configs.Unsafe as e:
        raise LayoutError("%s: %s: cannot be read safely" % (name, e))


def by_stems(found, answers, order=sorted):
    """Pairs NAME.in with the first of NAME + answers that exists; an input
    without one is a test whose answer is the first."""
    names = files_in(found.problem)
    present = set(names)
    for name in order([n for n in names if n.endswith(".in")]):
        stem = name[:-3]
        found.add(name, next((stem + a for a in answers if stem + a in present),
                             stem + answers[0]))


# ---- Kattis (problemtools) and DOMjudge: a problem package

NEW_FORMATS = ("2023-07-draft", "2023-07", "2025-09")


def read_package(problem, groups=None, by_path=False):
    # problemtools lists a folder's tests (by their .ans names) and its
    # subfolders in one sorted list; DOMjudge sorts every test under a group
    # by its path without .in, byte for byte (by_path).
    found = Found(problem)
    conf = read_config(problem, "problem.yaml")
    if conf is None:
        raise LayoutError("no problem.yaml: not a problem package")
    version = str(conf.data.get("problem_format_version", "legacy"))
    if version != "legacy" and version not in NEW_FORMATS:
        raise LayoutError("problem.yaml: problem_format_version %s is none of legacy, %s"
                          % (version, ", ".join(NEW_FORMATS)))
    found.info.update(version=version, conf=conf)
    if not os.path.isdir(found.path("data")):
        raise LayoutError("no data/ folder: not a problem package")

    def walk(rel):
        items = set()
        for n in os.listdir(found.path(rel)):
            n = os.fsdecode(n)
            if os.path.isdir(found.path(rel + "/" + n)):
                items.add((n, ""))
            elif n.endswith((".in", ".ans")) and os.path.isfile(found.path(rel + "/" + n)):
                stem = n[:-3] if n.endswith(".in") else n[:-4]
                items.add((stem + ".ans", rel + "/" + stem))
        stems = []
        for n, base in sorted(items):
            stems += [base] if base else walk(rel + "/" + n)
        return stems
    for group in groups or [""]:
        rel = "data/" + group if group else "data"
        if os.path.isdir(found.path(rel)):
            stems = walk(rel)
            for base in sorted(stems, key=os.fsencode) if by_path else stems:
                has_in = os.path.isfile(found.path(base + ".in"))
                found.add(base + ".in" if has_in else None, base + ".ans")
    return found


def read_kattis(problem):
    return read_package(problem)


def read_domjudge(problem):
    # DOMjudge imports data/sample/ and data/secret/ alone.
    return read_package(problem, ["sample", "secret"], by_path=True)


# ---- Polygon: problem.xml's testsets

def read_polygon(problem):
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
            if not re.fullmatch(r"[^%]*%0?[0-9]*d[^%]*", p):
                raise LayoutError("%s: the path pattern %r is not one with a single %%d"
                                  % (where, p))
        for i in range(1, int(count) + 1):
            found.add(*(within(p % i, where) for p in patterns))
    return found


# ---- CMS: an italy_yaml task

def gen_tests(text):
    """The number of tests that gen/GEN makes, as the loader counts it."""
    count = 0
    for line in text.splitlines():
        test, _, comment = line.strip().partition("#")
        if test.strip() or comment.strip().startswith("COPY:"):
            count += 1
    return count


def read_cms(problem):
    found = Found(problem)
    conf = read_config(problem, "task.yaml")
    if conf is None:
        raise LayoutError("no task.yaml: not a task in the italy_yaml layout")
    data = conf.data
    gen = found.path("gen/GEN")
    if not all(k in data for k in ("score_type", "score_type_parameters", "n_input")) and \
            os.path.isfile(gen):
        with open(gen, encoding="utf-8", errors="replace") as f:
            n = gen_tests(f.read())
    elif isinstance(data.get("n_input"), int):
        n = data["n_input"]
    else:
        raise LayoutError("task.yaml: no n_input, and no gen/GEN to count the tests from, which "
                          "the loader needs")
    for i in range(n):
        found.add("input/input%d.txt" % i, "output/output%d.txt" % i)
    for name in files_in(found.path("input")):
        m = re.fullmatch(r"input([0-9]+)\.txt", name)
        if m and int(m.group(1)) >= n:
            found.notes.append("input/%s: past the %d tests of the task, which CMS never reads"
                               % (name, n))
    return found


# ---- Hydro: a problem's test data, config.yaml or Hydro's own file names

def _hydro_outputs(rule, m):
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


HYDRO_RULES = [  # (pattern, subtask of a match, case number of a match)
    (re.compile(r"(([\w.-]*?)(?:(\d*)[-_])?(\d+))\.(in|IN|txt|TXT|in\.txt|IN\.TXT)", re.A),
     lambda a: int(a[2] or 1), lambda a: int(a[3])),
    # Hydro's number here is of the text in or IN: none.
    (re.compile(r"(\D*)\.(in|IN)(\d+)", re.A), lambda a: 1, lambda a: None),
    (re.compile(r"(\D*)([0-9]+)([-_])([0-9]+)\.(in|IN)", re.A), lambda a: int(a[1]),
     lambda a: int(a[3])),
    (re.compile(r"(([0-9]+)[-_].*)\.(in|IN)", re.A), lambda a: 1, lambda a: int(a[1])),
]


def read_hydro(problem):
    found = Found(problem)
    name = next((n for n in ("config.yaml", "config.yml") if os.path.isfile(found.path(n))),
                None)
    found.info["config"] = name or "config.yaml"
    if name is None and os.path.isfile(found.path("config.ini")):
        raise LayoutError("config.ini: Hydro's old config, which names no checker; write its "
                          "cases into a config.yaml first")
    conf = read_config(problem, name) if name else None
    found.info["conf"] = conf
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
        for rule, (pattern, subtask, number) in enumerate(HYDRO_RULES):
            m = pattern.fullmatch(f)
            if not m:
                continue
            outputs = [o for o in _hydro_outputs(rule, m) if o != f]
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


# ---- DMOJ: init.yml's test_cases, in the folder or its archive

DMOJ_IN = r"^(?=.*?\.in|in).*?(?:(?:^|\W)(?P<batch>\d+)[^\d\s]+)?(?P<case>\d+)[^\d\s]*$"
DMOJ_OUT = r"^(?=.*?\.out|out).*?(?:(?:^|\W)(?P<batch>\d+)[^\d\s]+)?(?P<case>\d+)[^\d\s]*$"


def read_dmoj(problem):
    found = Found(problem)
    conf = read_config(problem, "init.yml")
    if conf is None:
        raise LayoutError("no init.yml: not a DMOJ problem")
    found.info["conf"] = conf
    data = conf.data
    archive = None
    if data.get("archive"):
        rel = within(data["archive"], "init.yml, archive")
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
            cases = match_dmoj(sorted(members), formats.get("input_format") or DMOJ_IN,
                               formats.get("output_format") or DMOJ_OUT)
        for case in (data.get("pretest_test_cases") or []) + cases:
            add(case)
    except LayoutError:
        found.close()
        raise
    finally:
        if archive:
            archive.close()
    return found


def match_dmoj(names, input_format, output_format):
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


# ---- UOJ: problem.conf's names

def read_uoj(problem):
    found = Found(problem)
    conf = read_config(problem, "problem.conf", kind="conf")
    if conf is None:
        raise LayoutError("no problem.conf: not a UOJ data folder")
    found.info["conf"] = conf
    c = conf.data

    def number(key, default, least):
        v = c.get(key, default)
        if not re.fullmatch(r"[0-9]+", str(v)) or int(v) < least:
            raise LayoutError("problem.conf: %s %s is not a number from %d" % (key, v, least))
        return int(v)
    n_tests, n_ex = number("n_tests", "10", 1), number("n_ex_tests", "0", 0)
    n_sample = number("n_sample_tests", str(n_tests), 0)
    if c.get("use_builtin_judger") != "on":
        found.faults.append("problem.conf: use_builtin_judger is not on, so UOJ runs the data's "
                            "own Makefile and never its chk")
    if c.get("interaction_mode") == "on":
        found.faults.append("problem.conf: interaction_mode is on, in which UOJ runs no chk")
    if n_sample > n_ex:
        found.faults.append("problem.conf: n_sample_tests is %d%s, above n_ex_tests %d, which "
                            "UOJ's sync refuses: set n_sample_tests" % (
                                n_sample, " (n_tests, as it is not set)"
                                if "n_sample_tests" not in c else "", n_ex))
    names = [c.get(k, d) for k, d in (("input_pre", "input"), ("input_suf", "txt"),
                                      ("output_pre", "output"), ("output_suf", "txt"))]
    for prefix, count in (("", n_tests), ("ex_", n_ex)):
        for i in range(1, count + 1):
            found.add(within("%s%s%d.%s" % (prefix, names[0], i, names[1]), "problem.conf"),
                      within("%s%s%d.%s" % (prefix, names[2], i, names[3]), "problem.conf"))
    return found


# ---- LibreOJ, LemonLime, SYZOJ and HUSTOJ: tests paired by file names

def numbers_first(a, b):
    """SYZOJ's order of names: by the numbers in them as far as both have
    numbers, then as text."""
    x, y = ([int(d) for d in re.findall(r"\d+", n)] for n in (a, b))
    for i, j in zip(x, y):
        if i != j:
            return -1 if i < j else 1
    return 1 if a > b else -1


def numbers_only(a, b):
    """LibreOJ's: by the numbers, the names as text when they are the same
    numbers, and as they came when one has fewer."""
    x, y = ([int(d) for d in re.findall(r"\d+", n)] for n in (a, b))
    for k in range(max(len(x), len(y))):
        if k >= len(x) or k >= len(y):
            return 0
        if x[k] != y[k]:
            return x[k] - y[k]
    return -1 if a < b else 1


def read_libreoj(problem):
    # The judge settings page's detection: NAME.in with NAME.out or
    # NAME.ans, any case.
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


def read_lemon(problem):
    # "Add tasks from data folder": NAME.in and NAME.out or NAME.ans,
    # ordered by the length of the input's name, then the name.
    found = Found(problem)
    by_stems(found, [".out", ".ans"],
             order=lambda names: sorted(names, key=lambda n: (len(n), n)))
    return found


def read_syzoj(problem):
    found = Found(problem)
    conf = read_config(problem, "data.yml")
    found.info["conf"] = conf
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


def read_luogu(problem):
    # One input and one output a test, the help pages say; their names are
    # taken to pair as NAME.in and NAME.out.
    found = Found(problem)
    by_stems(found, [".out"], order=lambda names: sorted(names, key=natural))
    return found


def read_hustoj(problem):
    found = Found(problem)
    by_stems(found, [".out"])
    return found


# ---- OIOIOI: a sinol package, ABBR/in and ABBR/out

def read_oioioi(problem):
    found = Found(problem)
    abbr = os.fsdecode(os.path.basename(os.path.normpath(problem)))
    found.info["abbr"] = abbr
    if not re.fullmatch(r"[a-zA-Z_]+", abbr):
        found.faults.append("the folder %s: its name is the problem's short name, in letters "
                            "alone for OIOIOI" % abbr)
    if not os.path.isdir(found.path("in")):
        raise LayoutError("no in/ folder: not a sinol package")
    test = re.compile(r"%s[0-9]+[a-z]?[a-z0-9]*\.in" % re.escape(abbr))
    for name in sorted(files_in(found.path("in")), key=natural):
        if not name.endswith(".in"):
            continue
        if not test.fullmatch(name):
            found.faults.append("in/%s: not %s, digits and a suffix, which OIOIOI refuses "
                                "(\"Unrecognized test\")" % (name, abbr))
            continue
        found.add("in/" + name, "out/" + name[:-3] + ".out")
    return found


# ---- QDUOJ: 1.in to n.in, no answer

def read_qduoj(problem):
    # The upload keeps 1.in, 2.in, ... to the first number missing, and no
    # answer for a special judge.
    found = Found(problem)
    names = files_in(problem)
    n = 1
    while "%d.in" % n in names:
        found.add("%d.in" % n, None)
        n += 1
    for name in names:
        if name.endswith(".in") and not (re.fullmatch(r"[1-9][0-9]*\.in", name)
                                         and int(name[:-3]) < n):
            found.notes.append("%s: QDUOJ keeps 1.in to %d.in, up to the first number "
                               "missing, and drops it" % (name, n - 1))
    return found


# ---- CCR-Plus: data/PROBLEM/, inputs and answers paired by their suffixes

CCR_IN = [".in", ".inp", "in", "inp"]
CCR_OUT = [".out", ".ans", ".ou", ".an", ".sol", ".res", ".std", "out", "ans", "ou", "an", "sol",
           "res", "std"]


def read_ccr(problem):
    # For each pair of suffixes, the names that differ only there. Each
    # input suffix in turn takes its first output suffix within 3 of the
    # most, until one pairs some: with 3 pairs or fewer in each, that is
    # .out's, empty or not, so NAME.in with NAME.ans alone finds no test.
    found = Found(problem)
    names = files_in(problem)
    tables, most = [], 0
    for a in CCR_IN:
        tables.append([])
        for b in CCR_OUT:
            count = {}
            for name in names:
                for suffix in (a, b):
                    at = name.find(suffix)
                    if at >= 0:
                        key = (name[:at], name[at + len(suffix):])
                        count[key] = count.get(key, 0) + 1
            pairs = [(l + a + r, l + b + r) for (l, r), c in sorted(count.items()) if c == 2]
            tables[-1].append((a, b, pairs))
            most = max(most, len(pairs))
    for row in tables:
        a, b, pairs = next((t for t in row if most - len(t[2]) <= 3), (None, None, []))
        if pairs:
            break
    else:
        return found
    paired = {i for i, _ in pairs}
    # An input left without its answer is a test, which CCR-Plus drops.
    for name in names:
        if name.endswith(a) and name not in paired:
            pairs.append((name, name[:-len(a)] + b))
    for i, o in sorted(pairs, key=lambda p: natural(p[0])):
        found.add(i, o)
    return found


READERS = {
    "kattis": read_kattis, "domjudge": read_domjudge, "polygon": read_polygon, "cms": read_cms,
    "hydro": read_hydro, "dmoj": read_dmoj, "uoj": read_uoj, "libreoj": read_libreoj,
    "lemon": read_lemon, "syzoj": read_syzoj, "hustoj": read_hustoj, "oioioi": read_oioioi,
    "qduoj": read_qduoj, "ccr": read_ccr, "luogu": read_luogu,
}
ALIASES = {"problemtools": "kattis", "codeforces": "polygon", "lemonlime": "lemon",
           "ccr-plus": "ccr"}
# The checker build each layout's judge takes (the README's table).
BUILDS = {"kattis": "icpc", "domjudge": "icpc", "polygon": "testlib", "cms": "cms",
          "hydro": "icpc", "dmoj": "testlib", "uoj": "testlib", "libreoj": "testlib",
          "lemon": "lemon", "syzoj": "syzoj", "hustoj": "hustoj", "oioioi": "oioioi",
          "qduoj": "qduoj", "ccr": "ccr", "luogu": "testlib"}
# Judges and builds without a layout here, and why.
ELSEWHERE = {
    "classic": "the classic build has no judge's layout; lay the tests out as folders and run "
               "tools/judge",
    "ejudge": "ejudge keeps a problem in its serve.cfg, which these tools do not edit; see "
              "docs/judges/ejudge.md",
    "pcms2": "PCMS2 keeps a problem in its own XML, which these tools do not edit; see "
             "docs/judges/pcms2.md",
    "hellojudge": "HelloJudge lists a problem's tests in its web pages; see "
                  "docs/judges/hellojudge.md",
    "spoj": "SPOJ keeps a problem's tests in its web pages; see docs/judges/spoj.md",
    "codechef": "see docs/judges/spoj.md",
    "nowcoder": "NowCoder's layout is known from secondary sources alone; see "
                "docs/judges/nowcoder.md",
    "hhsoj": "HHSOJ's data folder is not read here; see docs/judges/hhsoj.md",
}


def names():
    return sorted(READERS) + sorted(ALIASES)


def canonical(name):
    """The layout a --judge or --layout NAME means, or None."""
    name = ALIASES.get(name, name)
    return name if name in READERS else None


def unsupported(name):
    """Why there is no layout for name, or None when there is one."""
    if canonical(name):
        return None
    if name in ELSEWHERE:
        return "no layout for %s: %s" % (name, ELSEWHERE[name])
    takers = [j for j in sorted(BUILDS) if BUILDS[j] == name]
    if takers:
        return "no layout called %s, the build that %s take%s: name the judge" % (
            name, ", ".join(takers), "" if len(takers) > 1 else "s")
    return "no layout called %s; the layouts: %s" % (name, ", ".join(names()))


def read(name, problem):
    """The tests of problem (a path) in the layout name: a Found."""
    problem = os.path.abspath(os.fsencode(problem))
    if not os.path.isdir(problem):
        raise LayoutError("%s is not a folder" % os.fsdecode(problem))
    return READERS[canonical(name)](problem)
