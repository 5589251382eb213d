"""NowCoder: set up by hand in its back office, known from secondary
sources only."""

from ..problem import Judge

JUDGE = Judge("nowcoder", "NowCoder (known from secondary sources only)", "nowcoder",
              "docs/judges/nowcoder.md",
              elsewhere="NowCoder's layout is known from secondary sources alone; see "
                        "docs/judges/nowcoder.md")
