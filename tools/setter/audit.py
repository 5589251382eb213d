"""The setter's audit before a contest: every test's answer judged as its
output by a build that checks the setter's files, each answer that is not
accepted listed as BROKEN with the reason, and the answers' positive
verdict tokens, which must be one and the same."""

import functools
import multiprocessing
import os
import stat
import sys
import tempfile

from . import builds
from . import facts
from . import runner
from . import safe

WHITESPACE = b" \t\n\v\f\r"
TOKEN_MOST = 1 << 20  # the bytes of an answer read for its first token


def listed(data, reason=False):
    """Bytes as one column of a listing: control bytes, backslash and bytes
    above 0x7e escaped (\\0, \\n, \\t, \\r, \\\\, \\xNN). A judge error's reason
    is already escaped by the build, so its backslashes stand as they are."""
    out = []
    for i, b in enumerate(data):
        if b == 0:
            # \0 before a digit would read as an octal escape
            nxt = data[i + 1] if i + 1 < len(data) else 0
            out.append("\\x00" if 0x30 <= nxt <= 0x39 else "\\0")
        elif b == 0x0A:
            out.append("\\n")
        elif b == 0x09:
            out.append("\\t")
        elif b == 0x0D:
            out.append("\\r")
        elif b == 0x5C:
            out.append("\\" if reason else "\\\\")
        elif 0x20 <= b <= 0x7E:
            out.append(chr(b))
        else:
            out.append("\\x%02x" % b)
    return "".join(out)


def shown(text):
    """A line of the tools' own (a note, a refusal, a path written) as a
    listing: the bytes of a name that is no UTF-8, which os.fsdecode keeps
    as surrogates, and control bytes, backslash and bytes above 0x7e,
    escaped, so that it prints under any locale and on one line."""
    return listed(os.fsencode(text))


def first_token(path):
    """The first token of a file, as the checkers read it; b"" for none."""
    with open(path, "rb") as f:
        data = f.read(TOKEN_MOST)
    return data.lstrip(WHITESPACE).split(None, 1)[0] if data.strip(WHITESPACE) else b""


def judged_no(call, checker, test):
    """(result, outcome) of the output No, and the answer No where the call
    reads one, on the test's input, in a fresh folder: the problem's own
    holds nothing but its answers."""
    with tempfile.TemporaryDirectory(prefix="audit-") as folder:
        no = os.path.join(os.fsencode(folder), b"no")
        with open(no, "wb") as f:
            f.write(b"No\n")
        result = runner.run(call, checker, {"input": test.input, "output": no, "answer": no},
                            "100")
    return result, builds.outcome(call, result, "100")


def alphabet_for(call, checker, test):
    """The answer the words call for, by the facts program beside the
    checker: "No", or the alphabet that orders the words, lowest letter
    first; None with the builds' reason when the input cannot be read."""
    try:
        found = facts.facts(test.input, facts.beside(checker))
    except facts.Unreadable as e:
        return None, e.reason
    except (OSError, RuntimeError):
        return None, b"none of the facts program's forms"
    return found.alphabet or b"No", None


def kind_of(path):
    """What stands at path when it is no regular file to read: "a folder",
    "a FIFO" ...; None for a regular file or for nothing. A folder or a FIFO
    is never opened, since reading one fails or waits for ever."""
    if not os.path.lexists(path) or os.path.isfile(path):
        return None
    if os.path.isdir(path):
        return "a folder"
    if not os.path.exists(path):
        return "a symbolic link to nothing"
    return "a FIFO" if stat.S_ISFIFO(os.stat(path).st_mode) else "not a regular file"


def not_a_file(role, path):
    """Why a setter's file cannot be read: None for a regular file."""
    if not path or not os.path.lexists(path):
        return "no %s file" % role
    kind = kind_of(path)
    return kind and "the %s %s is %s" % (role, shown(os.fsdecode(os.path.basename(path))), kind)


def input_row(call, checker, test, name, yes):
    """The row of a test whose judge keeps no answer: its input judged with
    the output No, which the words accept or reject; a judge error blames
    the input."""
    why = not_a_file("input", test.input)
    if why:
        return [name, "", "", "BROKEN, " + why]
    result, got = judged_no(call, checker, test)
    if not got:
        return [name, "", "", "BROKEN, exit status %d, none of its build's forms" % result[0]]
    if got[0] == "judge error":
        # The build may give no reason, since its judge would read none.
        return [name, "judge error", listed(got[1], reason=True) or "the words themselves: a "
                "word missing, or neighbours in the wrong order whatever the alphabet", "BROKEN"]
    return [name, "", "", "ok, the words call for %s" % (
        "No" if got[0] == "accepted" else yes or "the positive token")]


def row_of(call, checker, t, reads_answer, yes, write_token, problem=None):
    """The listing's row of one test t ([name, score, message, note]), its
    answer's positive token or None, and whether its answer was written;
    write_token and problem as in audit()."""
    name = listed(os.fsencode(t.name))
    if t.answer is None and t.input and not reads_answer:
        return input_row(call, checker, t, name, yes), None, False
    faults = {role: not_a_file(role, path) for role, path in (("input", t.input),
                                                              ("answer", t.answer))}
    missing = [role for role, why in faults.items() if why]
    wrote = False
    if missing == ["answer"] and write_token and t.answer and not os.path.lexists(t.answer):
        alphabet, why = alphabet_for(call, checker, t)
        if not alphabet:
            return [name, "judge error", listed(why, reason=True),
                    "BROKEN, no answer written"], None, False
        data = b"No\n" if alphabet == b"No" else \
            os.fsencode(write_token) + b"\n" + alphabet + b"\n"
        try:
            safe.answer(problem or os.path.dirname(t.answer), t.answer, data)
        except safe.Refused as e:
            return [name, "", "", "BROKEN, no answer written: refused: %s" % e], None, False
        except OSError as e:
            return [name, "", "", "BROKEN, no answer written: cannot write %s: %s"
                    % (shown(os.fsdecode(e.filename or "")), e.strerror)], None, False
        missing, wrote = [], True
    if missing:
        if all(faults[r] == "no %s file" % r for r in missing):
            why = "no %s file" % " and no ".join(missing)
        else:
            why = " and ".join(faults[r] for r in missing)
        return [name, "", "", "BROKEN, " + why], None, False
    written = ", written" if wrote else ""
    files = {"input": t.input, "answer": t.answer, "output": t.answer}
    result = runner.run(call, checker, files, "100")
    got = builds.outcome(call, result, "100")
    token = first_token(t.answer)
    token = token if token not in (b"No", b"") else None
    if got and got[0] == "accepted":
        return [name, "100", "Accepted", "ok" + written], token, wrote
    if not got:
        return [name, "", "", "BROKEN, exit status %d, none of its build's forms"
                % result[0]], token, wrote
    if got[0] == "judge error":
        return [name, "judge error", listed(got[1], reason=True), "BROKEN"], token, wrote
    return [name, "0", listed(got[1]), "BROKEN"], token, wrote


_job = None  # what each forked worker of side_by_side() runs, and on what


def _one(i):
    fn, items = _job
    return fn(items[i])


def cores():
    """The CPUs this process may run on."""
    return len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count()


def side_by_side(fn, items):
    """[fn(item) for item in items], in that order, computed by a worker a
    core, or one per eight items when that is fewer. The workers are forked processes of one
    thread each, so that a child's preexec_fn runs where no other thread
    can hold a lock; fn and items reach them by the fork, never pickled."""
    global _job
    # A worker's fork costs about what a few tests do.
    n = min((len(items) + 7) // 8, cores() or 1)
    if n < 2:
        return [fn(item) for item in items]
    _job = (fn, items)
    try:
        with multiprocessing.get_context("fork").Pool(n) as pool:
            # Chunks small enough that the last ones even out the workers.
            return pool.map(_one, range(len(items)), max(1, min(64, len(items) // (n * 8))))
    finally:
        _job = None


def audit(tests, build, checker, yes=None, write_token=None, out=sys.stdout, written=None,
          problem=None, invalid=None):
    """Judges each test's answer, and writes each missing answer first when
    write_token is given (the path of each written goes to the list
    written), into the folder problem (every link and folder on the way
    checked from there); a test without an answer path, for a build that
    reads none, has its input judged alone. Lists one line a test, then the
    positive tokens, then the count. True when no answer is broken. The
    tests are judged side by side, on every core. invalid: a row or None
    for each test, the input validator's, which stands for an answer's row
    that is not BROKEN."""
    call, reads = build.calls[0], bool(build.names("ANSWER"))
    tests = list(tests)
    judged = side_by_side(functools.partial(row_of, call, checker, reads_answer=reads, yes=yes,
                                            write_token=write_token, problem=problem),
                         list(tests))
    rows, tokens = [], {}  # rows: [name, score, message, note]
    for i, (t, (row, token, wrote)) in enumerate(zip(tests, judged)):
        if invalid and invalid[i] and not row[3].startswith("BROKEN"):
            row = invalid[i]
        if wrote and written is not None:
            written.append(t.answer)
        if token is not None:
            tokens.setdefault(token, []).append(len(rows))
        rows.append(row)
    summary = token_lines(tokens, yes, rows)
    for row in rows:
        out.write("\t".join(row) + "\n")
    for line in summary:
        out.write(line + "\n")
    failed = sum(1 for row in rows if row[3].startswith("BROKEN"))
    out.write("%d passed, %d failed\n" % (len(rows) - failed, failed))
    return failed == 0


def token_lines(tokens, yes, rows):
    """The lines that list the positive tokens, each with its tests; marks
    BROKEN the rows of a token the task does not want: any but yes, or,
    without yes, each of several."""
    lines = []
    several = yes is None and len(tokens) > 1
    for token in sorted(tokens, key=lambda k: (-len(tokens[k]), k)):
        at = tokens[token]
        line = "positive token %s: %d test%s" % (listed(token), len(at), "" if len(at) == 1 else
                                                 "s")
        if several or (yes is not None and token != os.fsencode(yes)):
            line += ", BROKEN: " + " ".join(rows[i][0] for i in at)
            for i in at:
                if not rows[i][3].startswith("BROKEN"):
                    rows[i][3] = "BROKEN, positive token %s" % listed(token)
        lines.append(line)
    if several:
        lines.append("more than one positive token: give the task's with --yes TOKEN")
    return lines
