"""PCMS2: set up by hand, the testlib build called with -appes."""

from ..problem import Judge

JUDGE = Judge("pcms2", "PCMS2", "testlib", "docs/judges/pcms2.md",
              elsewhere="PCMS2 keeps a problem in its own XML, which these tools do not edit; "
                        "see docs/judges/pcms2.md")
