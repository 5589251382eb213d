"""What the setter's tools know of a test's input, asked of the build
folder's facts program (tools/facts.cpp) rather than read from a build's
message: the alphabet that orders its words, or why none does."""

import dataclasses
import os
import subprocess

from . import builds


@dataclasses.dataclass(frozen=True)
class Facts:
    """alphabet: the 26 letters (bytes) that order the words, lowest first,
    or None; kind: None then, else why none does ("cycle", "prefix",
    "missing" or "bytes"), and i, j the words its proof starts from."""
    alphabet: bytes = None
    kind: str = None
    i: int = 0
    j: int = 0


class Unreadable(Exception):
    """The input cannot be read; reason is the builds' own, as bytes."""

    def __init__(self, reason):
        super().__init__(os.fsdecode(reason))
        self.reason = reason


KINDS = ("cycle", "prefix", "missing", "bytes")


def beside(checker):
    """The build folder for a checker: its own folder when the facts program
    is there, else this repository's build/ (a one-file or Windows build has
    none beside it)."""
    folder = os.path.dirname(os.path.abspath(checker))
    if os.path.isfile(os.path.join(folder, "facts")):
        return folder
    return os.path.join(builds.ROOT, "build")


def facts(input_path, build_dir):
    """The Facts of the input at input_path, by the facts program in
    build_dir; Unreadable when the input cannot be read, RuntimeError when
    the program gives none of its forms."""
    program = os.path.join(os.fsencode(build_dir), b"facts")
    done = subprocess.run([program, os.fsencode(input_path)], stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    line, err = done.stdout, done.stderr
    if done.returncode == 1 and not line and err.endswith(b"\n") and b"\n" not in err[:-1]:
        raise Unreadable(err[:-1])
    words = line[:-1].split(b" ") if line.endswith(b"\n") else []
    if done.returncode == 0 and not err:
        if len(words) == 2 and words[0] == b"alphabet" and len(words[1]) == 26:
            return Facts(alphabet=words[1])
        if (len(words) == 4 and words[0] == b"none" and words[1].decode() in KINDS
                and words[2].isdigit() and words[3].isdigit()):
            return Facts(kind=words[1].decode(), i=int(words[2]), j=int(words[3]))
    raise RuntimeError("%s: exit status %d, none of its forms" % (os.fsdecode(program),
                                                                  done.returncode))
