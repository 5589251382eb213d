#include "verdict.h"

#include <cstdlib>

void end_run() { std::exit(0); }
