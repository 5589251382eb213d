"""ejudge: set up by hand, use_corr and check_cmd in serve.cfg."""

from ..problem import Judge

JUDGE = Judge("ejudge", "ejudge", "testlib", "docs/judges/ejudge.md",
              elsewhere="ejudge keeps a problem in its serve.cfg, which these tools do not edit; "
                        "see docs/judges/ejudge.md")
