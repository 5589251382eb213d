#!/usr/bin/env python3
"""The list's reader for CMake, the shell scripts and the C++ tests: runs
setter/builds.py, whose docstring tells the usage."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from setter import builds  # noqa: E402

if __name__ == "__main__":
    sys.exit(builds.run(sys.argv))
