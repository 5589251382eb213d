// The end of a run, once its verdict is written: the process exits with the
// status. The fuzz build links its own, which returns to its harness.
#pragma once

[[noreturn]] void end_run(int status);
