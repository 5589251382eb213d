// Validates one test's input as problemtools runs an input validator:
// validator-icpc [FLAG...] < INPUT, the flags from input_validator_flags.
// Exit 42 valid; 43 invalid, with the fault's line on stderr; 1 a judge
// error (a bad flag), with the reason on stderr. Nothing on stdout.
#include "../frame/put.h"
#include "../frame/sys.h"
#include "../frame/validator.h"
#include "../frame/verdict.h"

namespace {

int valid_or_not(bool valid, view, view fault) {
  if (valid)
    return 42;
  put(2, {fault, "\n"});
  return 43;
}

int validator_failed(view reason) {
  put(2, {reason, "\n"});
  return 1;
}

const convention icpc_validator = {true, valid_or_not, validator_failed};

const char *const built_in[3] = {CHECKER_MIN_WORDS, CHECKER_MAX_WORDS, CHECKER_MAX_LENGTH};

} // namespace

int main(int argc, char **argv) {
  speak(icpc_validator);
  start_process(argc, argv);
  validate_input(built_in, argc, argv,
                 "usage: validator-icpc [--min-words N] [--max-words N] [--max-length N] < INPUT");
}
