"""TLX (TOKI's judge, judgels) and tcframe: set up by hand, the custom
scorer."""

from ..problem import Judge

JUDGE = Judge("tcframe", "TLX (TOKI), tcframe", "tcframe", "docs/judges/tcframe.md",
              aliases=("tlx",),
              elsewhere="TLX keeps a problem's scorer in its web pages; see docs/judges/tcframe.md")
