// The fuzz build's end of a run: back to the harness instead of exiting.
#include "end.h"
#include "../frame/end.h"

void end_run(int status) { throw run_ended{status}; }
