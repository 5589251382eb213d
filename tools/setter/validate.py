"""The audit of the inputs by the input validator that an install writes:
each input judged by that very validator, with the words its judge adds,
and a row for each input it does not accept."""

import functools
import os
import shutil
import subprocess
import tempfile

from . import audit, builds, install, runner


def installed(plan, files):
    """(build, settings, source bytes) of the validator the plan writes, or
    None; the bytes are those prepared for the install, when it got that far."""
    for file in plan.files:
        build = builds.find(file.build)
        if file.binary or build.role != "validator":
            continue
        data = next((d for rel, d, _, _ in files if rel == file.path), None)
        return build, file.settings, data
    return None


def compiled(build, settings, data, folder):
    """The path of the validator built from its one-file source in folder;
    a string with the reason when it cannot be."""
    if data is None:
        data, why = install.single_source(build.name, settings)
        if data is None:
            return None, why
    source = os.path.join(folder, build.binary + ".cpp")
    program = os.path.join(folder, build.binary)
    with open(source, "wb") as f:
        f.write(data)
    try:
        done = subprocess.run(["g++", "-std=c++14", "-O2", "-o", program, source],
                              capture_output=True)
    except OSError as e:
        return None, "g++: %s" % e.strerror
    if done.returncode:
        lines = done.stderr.decode(errors="replace").strip().splitlines()
        return None, "g++ fails on it: %s" % (lines[0] if lines else "exit status %d"
                                              % done.returncode)
    return program, None


def row(call, program, args, test):
    """The row of a test whose input the validator does not accept, or None."""
    if not test.input or not os.path.isfile(test.input):
        return None
    words = args.get(test.name, [])
    result = runner.run(call, program, {"input": test.input}, "100", extra=words)
    got = builds.outcome(call, result, "100")
    if got and got[0] == "accepted":
        return None
    name = audit.listed(os.fsencode(test.name))
    note = "BROKEN" + (", the validator given %s" % " ".join(words) if words else "")
    if not got:
        return [name, "invalid input", "exit status %d, none of its build's forms" % result[0],
                note]
    if got[0] == "judge error":
        return [name, "validator error", audit.listed(got[1], reason=True), note]
    return [name, "invalid input", audit.listed(got[1]), note]


def inputs(tests, plan, files, build_dir, refused):
    """For each test, the row of the validator the plan installs when it
    rejects the input, else None. A validator made with settings is compiled
    from the source that the install writes; one without them is the build's
    binary in build_dir, the same source. A validator that cannot be built
    goes to refused."""
    tests = list(tests)
    found = installed(plan, files)
    if not found:
        return [None] * len(tests)
    build, settings, data = found
    folder = tempfile.mkdtemp(prefix="validator-")
    try:
        program = os.path.join(build_dir, build.binary)
        if settings or not os.access(program, os.X_OK):
            program, why = compiled(build, settings, data, folder)
            if not program:
                refused.append("the input validator %s: %s" % (build.name, why))
                return [None] * len(tests)
        return audit.side_by_side(functools.partial(row, build.calls[0], program,
                                                    plan.validator_args), tests)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
