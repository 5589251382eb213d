"""The classic build's own judge: one that calls checker INPUT OUTPUT ANSWER
SCORE and reads a score line and a message line from its stdout."""

from ..problem import Judge

JUDGE = Judge("classic", "a judge that calls `checker INPUT OUTPUT ANSWER SCORE` and reads a "
              "score line and a message line from its stdout", "classic",
              "docs/protocol.md#the-classic-build",
              elsewhere="the classic build has no judge's layout; lay the tests out as folders "
                        "and run tools/judge")
