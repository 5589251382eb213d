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
    simple = {"n": 10, "t": 9, "r": 13, "v": 11, "f": 12, "0": 0, "\\": 92, '"': 34}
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
