"""SPOJ and CodeChef: set up by hand in the web pages, known from secondary
sources only."""

from ..problem import Judge

JUDGE = Judge("spoj", "SPOJ, CodeChef (known from secondary sources only)", "spoj",
              "docs/judges/spoj.md", aliases=("codechef",),
              elsewhere="SPOJ keeps a problem's tests in its web pages; see docs/judges/spoj.md")
