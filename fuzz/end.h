// How a fuzz run's end gets back to the harness: end_run throws this. It
// derives from nothing, so no handler other than the harness's can take it.
#pragma once

struct run_ended {};
