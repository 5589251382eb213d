"""The one reader of frame/builds.txt: each build's name, binary, front and
settings, every call a judge makes of it, the texts it must then give, and
the task's verdict texts (see the list's head for what a line says).

The tools import it; CMake, the shell scripts and the C++ tests take what it
prints:

usage: tools/builds.py list          NAME BINARY FRONT ROLE, one build a line
       tools/builds.py cmake FILE    the builds as CMake variables
       tools/builds.py cpp FILE [--SETTING VALUE]...
                                     the whole list as a C++ table, with the
                                     settings given to the builds that take them
       tools/builds.py settings NAME the build's --SETTING VALUE words that the
                                     test preset gives, one a line
       tools/builds.py defines       -DCHECKER_SETTING=VALUE of each of them
"""

import json
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                                    os.pardir))
LIST = os.path.join(ROOT, "frame", "builds.txt")
PRESETS = os.path.join(ROOT, "CMakePresets.json")
KINDS = ("accepted", "rejected", "judge error")
FILES = ("INPUT", "OUTPUT", "ANSWER")


class Call:
    def __init__(self, build, words, outcomes):
        self.build = build
        self.words = words        # the call's words
        self.outcomes = outcomes  # kind -> (exit status, [(target, template)])

    def __repr__(self):
        return "%s %s" % (self.build.name, " ".join(self.words))


class Build:
    def __init__(self, name, binary, front, settings):
        self.name, self.binary, self.front = name, binary, front
        self.settings = settings  # [(name, required)]
        self.calls = []

    def names(self, word):
        """Whether some call of the build names the file word (INPUT...)."""
        return any(file_word(w) == word for c in self.calls for w in c.words)

    @property
    def role(self):
        """A checker judges a contestant's output; a validator, an input."""
        return "checker" if self.names("OUTPUT") else "validator"


def file_word(word):
    """The file a call word names, INPUT, OUTPUT or ANSWER, or None: as an
    argument, <FILE, N<FILE, name=FILE or ENV:NAME=FILE."""
    name, eq, value = word.partition("=")
    if eq:
        word = value
    word = re.sub(r"^[0-9]?<", "", word)
    return word if word in FILES else None


STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')


def unquote(text):
    out, i = bytearray(), 0
    simple = {"n": 10, "t": 9, "\\": 92, '"': 34}
    while i < len(text):
        c = text[i]
        if c == "\\":
            nxt = text[i + 1]
            if nxt == "x":
                out.append(int(text[i + 2:i + 4], 16))
                i += 4
                continue
            out.append(simple[nxt])
            i += 2
            continue
        out += c.encode()
        i += 1
    return bytes(out)


def parse_outcome(field, where):
    words = field.split(None, 1)
    if not words or not words[0].isdigit():
        raise ValueError("%s: an outcome begins with its exit status: %r" % (where, field))
    status, rest, targets = int(words[0]), (words[1] if len(words) > 1 else ""), []
    while rest.strip():
        m = re.match(r'\s*([^\s=]+)=' + STRING.pattern, rest)
        if not m:
            raise ValueError("%s: not target=\"text\": %r" % (where, rest))
        targets.append((m.group(1), unquote(m.group(2))))
        rest = rest[m.end():]
    return status, targets


def parse_setting(word, where):
    m = re.fullmatch(r"\[([a-z][a-z-]*)\]|([a-z][a-z-]*)", word)
    if not m:
        raise ValueError("%s: a setting is name or [name]: %r" % (where, word))
    return (m.group(1), False) if m.group(1) else (m.group(2), True)


_cache = {}


def parsed():
    """(builds in the order of the list, the verdict texts)."""
    if "list" in _cache:
        return _cache["list"]
    builds, verdicts = {}, []
    with open(LIST, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            where = "%s:%d" % (LIST, number)
            if line.startswith("verdict "):
                verdicts.append(line[len("verdict "):].encode())
                continue
            fields = line.split(" | ")
            head = fields[0].split()
            if len(head) >= 3:
                if head[0] in builds:
                    raise ValueError("%s: build %s again" % (where, head[0]))
                settings = [parse_setting(w, where) for w in head[3:]]
                builds[head[0]] = Build(head[0], head[1], head[2], settings)
            elif len(head) != 1 or head[0] not in builds:
                raise ValueError("%s: a build's first line names NAME BINARY FRONT" % where)
            build = builds[head[0]]
            if len(fields) == 5:
                outcomes = {k: parse_outcome(f, where) for k, f in zip(KINDS, fields[2:])}
            elif len(fields) == 2 and build.calls:
                outcomes = build.calls[0].outcomes
            else:
                raise ValueError("%s: fields: build | call | accepted | rejected | judge error"
                                 % where)
            build.calls.append(Call(build, fields[1].split(), outcomes))
    result = list(builds.values())
    if not result or result[0].name != "classic":
        raise ValueError("%s: the classic build comes first" % LIST)
    _cache["list"] = result, verdicts
    return _cache["list"]


def read():
    """The builds in the order of the list."""
    return parsed()[0]


def verdict_texts():
    """The task's message lines, with %c for a letter and %d for a number."""
    return parsed()[1]


def macro(setting):
    """A setting's macro and CMake variable: max-words is CHECKER_MAX_WORDS."""
    return "CHECKER_" + setting.upper().replace("-", "_")


def test_settings():
    """{setting: value} that the test preset of CMakePresets.json gives: the
    one place where the tests, CI and the tools take the settings from."""
    with open(PRESETS, encoding="utf-8") as f:
        presets = json.load(f)["configurePresets"]
    variables = next(p for p in presets if p["name"] == "test").get("cacheVariables", {})
    return {name: variables[macro(name)] for b in read() for name, _ in b.settings
            if macro(name) in variables}


def names(builds=None):
    return [b.name for b in builds or read()]


def find(name, builds=None):
    """The build called name, or None."""
    for b in builds or read():
        if b.name == name:
            return b
    return None


def xml(text):
    """testlib's rules: & < > " as entities, bytes below 0x20 as '.'."""
    out = bytearray()
    for c in text:
        out += {0x26: b"&amp;", 0x3C: b"&lt;", 0x3E: b"&gt;", 0x22: b"&quot;"}.get(
            c, b"." if c < 0x20 else bytes([c]))
    return bytes(out)


def unxml(text):
    return text.replace(b"&lt;", b"<").replace(b"&gt;", b">").replace(b"&quot;", b'"').replace(
        b"&amp;", b"&")


def shown_byte(c):
    """A byte as the judge builds show it: '!' to '~' as itself, else \\xhh."""
    return bytes([c]) if 0x21 <= c <= 0x7E else b"\\x%02x" % c


def _pattern(text, letter):
    """A verdict text as a regex; its %c matches letter."""
    parts = re.split(rb"(%c|%d)", text)
    return re.compile(b"".join(letter if p == b"%c" else rb"([0-9]+)" if p == b"%d" else
                               re.escape(p) for p in parts) + rb"\Z", re.S)


def letter_of(message, escaped=False):
    """(start, end) of the letter in a message of a verdict text with %c, as
    the classic build writes it (one byte) or, with escaped, as the judge
    builds do; None for any other message."""
    letter = rb"(\\x[0-9a-f]{2}|[!-~])" if escaped else rb"(.)"
    for text in verdict_texts():
        if b"%c" in text:
            m = _pattern(text, letter).match(message)
            if m:
                return m.span(1)
    return None


def escape(message):
    """The message line as the judge builds write it."""
    at = letter_of(message)
    return message if not at else message[:at[0]] + shown_byte(message[at[0]]) + message[at[1]:]


def unescape(message):
    """The message line as the classic build writes it, from a judge build's."""
    at = letter_of(message, escaped=True)
    if not at:
        return message
    letter = message[at[0]:at[1]]
    raw = bytes([int(letter[2:], 16)]) if len(letter) == 4 else letter
    return message[:at[0]] + raw + message[at[1]:]


def render(template, score=b"", message=b"", reason=b""):
    values = {b"score": score, b"raw": message, b"message": escape(message), b"reason": reason}

    def value(m):
        key, _, flt = m.group(1).partition(b"|")
        text = values[key]
        return xml(text) if flt == b"xml" else text
    return re.sub(rb"\{([a-z|]+)\}", value, template)


def is_fresh_file(word):
    return re.fullmatch(r"[A-Z]{2,}", word) and word not in FILES + ("SCORE", "DIR")


def file_name(where):
    """A target's file name in DIR, or None for out and err."""
    if where in ("out", "err"):
        return None
    return where[4:] if where.startswith("DIR/") else where.lower()


class Invocation:
    """How a call starts: its arguments after argv[0] (bytes), the files to
    open on descriptors ({fd: (path, "r" or "w")}), the variables to add and
    the links to make in the working folder ({name: path})."""

    def __init__(self):
        self.args, self.fds, self.env, self.links = [], {}, {}, {}


def invocation(call, files, score, work):
    """call on files (a dict of input, output and answer paths, bytes; a
    missing one is absent) with the score text, in the working folder work,
    which is also DIR."""
    v = Invocation()
    for w in call.words:
        name, eq, value = w.partition("=")
        redirect = re.fullmatch(r"([0-9]?)([<>])(.+)", w)
        if redirect:
            fd = int(redirect.group(1) or (0 if redirect.group(2) == "<" else 1))
            target = redirect.group(3)
            if redirect.group(2) == "<" and target.lower() in files:
                v.fds[fd] = (files[target.lower()], "r")
            elif redirect.group(2) == ">":
                v.fds[fd] = (os.fsencode(os.path.join(work, target.lower())), "w")
        elif w.startswith("ENV:"):
            key, _, val = w[4:].partition("=")
            # A test's file by its path, empty when the test lacks it.
            v.env[key] = files.get(val.lower(), b"") if val in FILES else val
        elif eq and value in FILES:
            if value.lower() in files:
                v.links[name] = files[value.lower()]
        elif w in FILES:
            v.args.append(files.get(w.lower(), b""))
        elif w == "SCORE":
            v.args.append(os.fsencode(score))
        elif w in ("DIR", "DIR/"):
            v.args.append(os.fsencode(work) + (b"/" if w == "DIR/" else b""))
        elif is_fresh_file(w):
            v.args.append(os.fsencode(os.path.join(work, w.lower())))
        else:
            v.args.append(os.fsencode(w))
    return v


def expected(call, kind, score, text=b""):
    """What call must give for an outcome: (exit status, stdout, stderr,
    {file name: bytes}); text is the classic message or the reason."""
    status, targets = call.outcomes[kind]
    message = text if kind == "rejected" else b""
    reason = text if kind == "judge error" else b""
    out, err, written = b"", b"", {}
    for where, template in targets:
        rendered = render(template, os.fsencode(score), message, reason)
        if where == "out":
            out = rendered
        elif where == "err":
            err = rendered
        else:
            written[file_name(where)] = rendered
    return status, out, err, written


def outcome(call, result, score):
    """The outcome that a result (exit status, stdout, stderr, {file name:
    bytes}) stands for: (kind, text), text the classic message or the
    reason; None when it is none of the call's forms."""
    status, out, err, written = result
    for kind in KINDS:
        want_status, targets = call.outcomes[kind]
        if status != want_status:
            continue
        text = b""
        for where, template in targets:
            m = re.search(rb"\{(raw|message|reason)(\|xml)?\}", template)
            if not m:
                continue
            got = {"out": out, "err": err}.get(where, written.get(file_name(where)))
            head = render(template[:m.start()], os.fsencode(score))
            tail = render(template[m.end():], os.fsencode(score))
            if got is None or not got.startswith(head) or not got.endswith(tail) or \
                    len(got) < len(head) + len(tail):
                break
            text = got[len(head):len(got) - len(tail)]
            if m.group(2):
                text = unxml(text)
            if m.group(1) == b"message":
                text = unescape(text)
            break
        if expected(call, kind, score, text) == result:
            return kind, text
    return None


def c_string(data):
    """bytes as a C string literal; octal escapes, which end by themselves."""
    out = []
    for c in data:
        if c in (0x22, 0x5C):
            out.append("\\" + chr(c))
        elif 0x20 <= c <= 0x7E:
            out.append(chr(c))
        else:
            out.append("\\%03o" % c)
    return '"' + "".join(out) + '"'


def cpp_table(given=None):
    """The list as C++, for the tests and the fuzz harness (tests/builds.h);
    given: {setting: value} of the settings the builds were made with."""
    builds = read()
    given = given or {}
    lines = ["// Made by tools/builds.py from frame/builds.txt. Do not edit.",
             '#include "builds.h"', "",
             "std::vector<build_info> list_builds() {",
             "  std::vector<build_info> builds;"]
    for b in builds:
        settings = ", ".join("{%s, %s, %s}" % (c_string(n.encode()), "true" if r else "false",
                                                c_string(given.get(n, "").encode()))
                             for n, r in b.settings)
        lines.append("  builds.push_back({%s, %s, %s, {%s}, {}});" % (
            c_string(b.name.encode()), c_string(b.binary.encode()), c_string(b.front.encode()),
            settings))
        for c in b.calls:
            forms = []
            for kind in KINDS:
                status, targets = c.outcomes[kind]
                forms.append("{%d, {%s}}" % (status, ", ".join(
                    "{%s, std::string(%s, %d)}" % (c_string(w.encode()), c_string(t), len(t))
                    for w, t in targets)))
            lines.append("  builds.back().calls.push_back({nullptr, {%s}, {%s}});" % (
                ", ".join(c_string(w.encode()) for w in c.words), ", ".join(forms)))
    lines += ["  return builds;", "}", "",
              "std::vector<std::string> list_verdicts() {",
              "  return {%s};" % ", ".join(c_string(t) for t in verdict_texts()), "}", ""]
    return "\n".join(lines)


def cmake_table():
    builds = read()
    lines = ["# Made by tools/builds.py from frame/builds.txt.",
             "set(CHECKER_BUILDS %s)" % " ".join(b.name for b in builds)]
    for b in builds:
        lines.append("set(build_%s_binary %s)" % (b.name, b.binary))
        lines.append("set(build_%s_front %s)" % (b.name, b.front))
        lines.append("set(build_%s_role %s)" % (b.name, b.role))
        lines.append("set(build_%s_settings %s)" % (b.name, " ".join(n for n, _ in b.settings)))
        lines.append("set(build_%s_required %s)" % (b.name, " ".join(n for n, r in b.settings
                                                                      if r)))
    return "\n".join(lines) + "\n"


def write_if_changed(path, text):
    """Leaves a file that already holds text alone, so that nothing built
    from it is built again."""
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def given_settings(words):
    """{setting: value} from --SETTING VALUE words."""
    if len(words) % 2 or any(not w.startswith("--") for w in words[::2]):
        raise ValueError("settings come as --SETTING VALUE: %r" % words)
    return {words[i][2:]: words[i + 1] for i in range(0, len(words), 2)}


def main(argv):
    if argv[1:] == ["list"]:
        for b in read():
            print(b.name, b.binary, b.front, b.role)
    elif len(argv) == 3 and argv[1] == "cmake":
        write_if_changed(argv[2], cmake_table())
    elif len(argv) >= 3 and argv[1] == "cpp":
        write_if_changed(argv[2], cpp_table(given_settings(argv[3:])))
    elif len(argv) == 3 and argv[1] == "settings":
        build = find(argv[2])
        if not build:
            raise ValueError("no build called %s" % argv[2])
        values = test_settings()
        for name, _ in build.settings:
            if name in values:
                print("--" + name)
                print(values[name])
    elif argv[1:] == ["defines"]:
        for name, value in test_settings().items():
            print("-D%s=%s" % (macro(name), value))
    else:
        sys.stderr.write(__doc__.split("\n\n")[2] + "\n")
        return 2
    return 0


def run(argv):
    """main, with the list's own faults said as builds.py's."""
    try:
        return main(argv)
    except ValueError as e:
        sys.stderr.write("builds.py: %s\n" % e)
        return 1
