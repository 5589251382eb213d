"""The commands, each main(argv) -> exit status; tools/judge, tools/package
and tools/single-source launch them. Each parses with Parser, which
raises a UsageError in place of argparse's own exit."""

import argparse
import textwrap

from .. import builds
from ..errors import UsageError


class Parser(argparse.ArgumentParser):
    def __init__(self, prog):
        super().__init__(prog=prog, add_help=False, allow_abbrev=False)

    def error(self, message):
        raise UsageError(message)


def wants_help(argv):
    return any(a in ("-h", "--help") for a in argv)


def wrapped(names, width):
    """A list of names, comma-separated, in lines of width, never broken
    inside a name (ccr-plus)."""
    return "\n".join(textwrap.wrap(", ".join(names), width, break_on_hyphens=False))


def setting_names(role=None):
    """Every setting a build of the list takes (of role, if given), in the
    list's order."""
    out = []
    for b in builds.read():
        if role in (None, b.role):
            out += [n for n, _ in b.settings if n not in out]
    return out
