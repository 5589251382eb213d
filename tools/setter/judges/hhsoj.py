"""HHSOJ: set up by hand, the testlib build with a report file."""

from ..problem import Judge

JUDGE = Judge("hhsoj", "HHSOJ", "testlib", "docs/judges/hhsoj.md",
              elsewhere="HHSOJ's data folder is not read here; see docs/judges/hhsoj.md")
