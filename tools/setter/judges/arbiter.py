"""Arbiter (NOI Linux 2.0): set up by hand, the task's NAME_e in the
contest's filter folder."""

from ..problem import Judge

JUDGE = Judge("arbiter", "Arbiter (NOI Linux 2.0)", "arbiter", "docs/judges/arbiter.md",
              elsewhere="Arbiter keeps a contest in its own folders and .info files, which these "
                        "tools do not edit; see docs/judges/arbiter.md")
