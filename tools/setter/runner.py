"""Runs one call of a build as its judge makes it, in a fresh folder, and
collects what the build did: the one runner of the tools."""

import fcntl
import os
import shutil
import subprocess
import tempfile

from . import builds


def _open(path, mode):
    """path on a descriptor at 100 or up, closed on exec, so that placing it
    at its own number cannot clobber another."""
    if mode == "r":
        fd = os.open(path, os.O_RDONLY)
    else:
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    high = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 100)
    os.close(fd)
    return high


def start(call, files, score, work):
    """Prepares work for call, its files linked there; returns its
    builds.invocation."""
    v = builds.invocation(call, files, score, work)
    for name, path in v.links.items():
        os.symlink(path, os.path.join(os.fsencode(work), os.fsencode(name)))
    return v


def run(call, program, files, score, work=None, timeout=None, extra=()):
    """Runs program (a path, or a list of words that ends in one) as call
    on files ({"input": path, ...}, bytes; a missing role is absent) with
    the score text. In work, which must be empty, or else in a fresh folder
    removed afterwards. Returns (exit status, stdout, stderr, {file name:
    bytes, or None for what is not a regular file}) of what it left in the
    folder but the call's links; a negative status is a signal. extra: words
    after the call's own, as a judge's configured flags."""
    fresh = work is None
    if fresh:
        work = tempfile.mkdtemp(prefix="judge-")
    opened = {}
    try:
        v = start(call, files, score, work)
        for fd, (path, mode) in v.fds.items():
            opened[fd] = _open(path, mode)

        def place():
            for fd, high in opened.items():
                if fd > 2:
                    os.dup2(high, fd)

        argv = ([program] if isinstance(program, (str, bytes)) else list(program))
        argv = [os.fsencode(a) for a in argv] + v.args + [os.fsencode(a) for a in extra]
        # subprocess places 0, 1 and 2 itself; only a higher descriptor needs
        # a preexec_fn, which costs a full fork where there would be a vfork.
        higher = any(fd > 2 for fd in opened)
        with open(os.devnull, "rb") as null:
            done = subprocess.run(argv, cwd=work, stdin=opened.get(0, null),
                                  env=dict(os.environ, **v.env),
                                  stdout=opened.get(1, subprocess.PIPE),
                                  stderr=opened.get(2, subprocess.PIPE), close_fds=False,
                                  preexec_fn=place if higher else None, timeout=timeout)
        written = {}
        for name in sorted(os.listdir(work)):
            if name in v.links:
                continue
            path = os.path.join(work, name)
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    written[name] = f.read()
            else:
                written[name] = None
        # A stream sent to a file leaves nothing on its pipe.
        return done.returncode, done.stdout or b"", done.stderr or b"", written
    finally:
        for high in opened.values():
            os.close(high)
        if fresh:
            shutil.rmtree(work, ignore_errors=True)
