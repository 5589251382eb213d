// Validates one test's input as OIOIOI's input verifier (inwer) runs:
// validator-oioioi [NAME.in] [FLAG...] < INPUT, the test's file name first.
// Exit 0 valid, with "OK" on stdout; 1 invalid, with the fault's line on
// stdout, which OIOIOI shows when the upload fails; 2 a judge error (a bad
// flag), with the reason on stdout. stderr stays empty: OIOIOI folds it into
// stdout.
#include "../frame/put.h"
#include "../frame/sys.h"
#include "../frame/validator.h"
#include "../frame/verdict.h"

namespace {

int valid_or_not(bool valid, view, view fault) {
  if (valid) {
    put(1, {"OK\n"});
    return 0;
  }
  put(1, {fault, "\n"});
  return 1;
}

int validator_failed(view reason) {
  put(1, {reason, "\n"});
  return 2;
}

const convention oioioi_validator = {true, valid_or_not, validator_failed};

const char *const built_in[3] = {CHECKER_MIN_WORDS, CHECKER_MAX_WORDS, CHECKER_MAX_LENGTH};

} // namespace

int main(int argc, char **argv) {
  speak(oioioi_validator);
  start_process(argc, argv);
  // The test's file name tells nothing that the input does not.
  if (argc > 1 && argv[1][0] != '-') {
    argv[1] = argv[0];
    ++argv;
    --argc;
  }
  validate_input(built_in, argc, argv,
                 "usage: validator-oioioi [NAME.in] [--min-words N] [--max-words N] "
                 "[--max-length N] < INPUT");
}
