"""The builds of frame/builds.txt, for the tools: each build's name, binary
and front, every call a judge makes of it, and the texts it must then give
(see the file's head for what a line says)."""

import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
LIST = os.path.join(ROOT, "frame", "builds.txt")
KINDS = ("accepted", "rejected", "judge error")


class Call:
    def __init__(self, build, args, outcomes):
        self.build = build
        self.args = args          # the call's words
        self.outcomes = outcomes  # kind -> (exit status, [(target, template)])

    def __repr__(self):
        return "%s %s" % (self.build.name, " ".join(self.args))


class Build:
    def __init__(self, name, binary, front):
        self.name, self.binary, self.front = name, binary, front
        self.calls = []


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


def read():
    """The builds in the order of the list."""
    builds = {}
    with open(LIST, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            where = "%s:%d" % (LIST, number)
            fields = line.split(" | ")
            head = fields[0].split()
            if len(head) == 3:
                if head[0] in builds:
                    raise ValueError("%s: build %s again" % (where, head[0]))
                builds[head[0]] = Build(*head)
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
    return list(builds.values())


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


def escape_letter(message):
    """The message line as the judge builds write it: the letter of the two
    dictionary messages, their last byte, as itself from '!' to '~' and as
    \\xhh otherwise."""
    m = re.match(rb"Wrong dictionary - (unrecognized|duplicate) letter (.)\Z", message, re.S)
    if not m:
        return message
    c = message[-1]
    return message if 0x21 <= c <= 0x7E else message[:-1] + b"\\x%02x" % c


def render(template, score=b"", message=b"", reason=b""):
    values = {b"score": score, b"raw": message, b"message": escape_letter(message),
              b"reason": reason}
    def value(m):
        key, _, flt = m.group(1).partition(b"|")
        text = values[key]
        return xml(text) if flt == b"xml" else text
    return re.sub(rb"\{([a-z|]+)\}", value, template)


def unescape_letter(message):
    """The message line as the classic build writes it, from a judge build's."""
    m = re.match(rb"(Wrong dictionary - (?:unrecognized|duplicate) letter )\\x([0-9a-f]{2})\Z",
                 message)
    return m.group(1) + bytes([int(m.group(2), 16)]) if m else message


def is_fresh_file(word):
    return re.fullmatch(r"[A-Z]{2,}", word) and word not in ("INPUT", "OUTPUT", "ANSWER", "SCORE",
                                                             "DIR")


def file_name(where):
    """A target's file name in DIR, or None for out and err."""
    if where in ("out", "err"):
        return None
    return where[4:] if where.startswith("DIR/") else where.lower()


def command(call, files, score, work):
    """How to start call on files (a dict of input, output and answer paths,
    bytes) with the score text, DIR and working folder work: (arguments,
    the file for standard input or None, variables to add, {name: path} to
    link in work)."""
    args, stdin, env, links = [], None, {}, {}
    for w in call.args:
        name, eq, value = w.partition("=")
        if w == "<OUTPUT":
            stdin = files["output"]
        elif w.startswith("ENV:"):
            key, _, val = w[4:].partition("=")
            env[key] = val
        elif eq and value.lower() in files:
            links[name] = files[value.lower()]
        elif w.lower() in files and w.isupper():
            args.append(files[w.lower()])
        elif w == "SCORE":
            args.append(os.fsencode(score))
        elif w in ("DIR", "DIR/"):
            args.append(os.fsencode(work) + (b"/" if w == "DIR/" else b""))
        elif is_fresh_file(w):
            args.append(os.fsencode(os.path.join(work, w.lower())))
        else:
            args.append(os.fsencode(w))
    return args, stdin, env, links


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
            head, tail = template[:m.start()], template[m.end():]
            if got is None or not got.startswith(head) or not got.endswith(tail) or \
                    len(got) < len(head) + len(tail):
                break
            text = got[len(head):len(got) - len(tail)]
            if m.group(2):
                text = text.replace(b"&lt;", b"<").replace(b"&gt;", b">").replace(
                    b"&quot;", b'"').replace(b"&amp;", b"&")
            if m.group(1) == b"message":
                text = unescape_letter(text)
            break
        if expected(call, kind, score, text) == result:
            return kind, text
    return None
