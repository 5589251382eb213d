"""BOCA: set up by hand, the compare scripts of its problem package."""

from ..problem import Judge

JUDGE = Judge("boca", "BOCA", "boca", "docs/judges/boca.md",
              elsewhere="BOCA keeps a problem in a zip package that its admin uploads; "
                        "see docs/judges/boca.md")
