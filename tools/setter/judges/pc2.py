"""PC^2: set up by hand, the icpc build through its CLICS validator
interface."""

from ..problem import Judge

JUDGE = Judge("pc2", "PC^2", "icpc", "docs/judges/pc2.md",
              elsewhere="PC^2 keeps a problem's validator in its Admin, which these tools do not "
                        "edit; see docs/judges/pc2.md")
