"""HelloJudge: set up by hand in its web pages."""

from ..problem import Judge

JUDGE = Judge("hellojudge", "HelloJudge", "hellojudge", "docs/judges/hellojudge.md",
              elsewhere="HelloJudge lists a problem's tests in its web pages; see "
                        "docs/judges/hellojudge.md")
