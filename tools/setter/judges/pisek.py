"""Pisek (the Czech olympiad's and Kasiopea's): set up by hand, the
opendata-v2 judge named in the task's config."""

from ..problem import Judge

JUDGE = Judge("pisek", "Pisek (Czech olympiad, Kasiopea)", "opendata", "docs/judges/opendata.md",
              elsewhere="Pisek keeps a task's judge in its config, which these tools do not edit; "
                        "see docs/judges/opendata.md")
