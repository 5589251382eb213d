// Validates one test's input as testlib's validators do, for Polygon and
// UOJ: validator-testlib [FLAG...] < INPUT. Exit 0 valid, with nothing
// written; 3 invalid or a judge error (a bad flag), with "FAIL " and the
// fault's line or the reason on stderr. testlib's own flags, each with its
// value, are dropped wherever they stand.
#include "../frame/put.h"
#include "../frame/sys.h"
#include "../frame/validator.h"
#include "../frame/verdict.h"

#include <cstring>
#include <string>

namespace {

const char usage[] =
    "usage: validator-testlib [--min-words N] [--max-words N] [--max-length N] < INPUT";

int valid_or_fail(bool valid, view, view fault) {
  if (valid)
    return 0;
  put(2, {"FAIL ", fault, "\n"});
  return 3;
}

int validator_failed(view reason) {
  put(2, {"FAIL ", reason, "\n"});
  return 3;
}

const convention testlib_validator = {true, valid_or_fail, validator_failed};

const char *const built_in[3] = {CHECKER_MIN_WORDS, CHECKER_MAX_WORDS, CHECKER_MAX_LENGTH};

const char *const testlib_flags[] = {"--testset",
                                     "--group",
                                     "--testOverviewLogFileName",
                                     "--testCase",
                                     "--testCaseFileName",
                                     "--testMarkupFileName"};

bool is_testlib_flag(const char *arg) {
  for (const char *flag : testlib_flags)
    if (!std::strcmp(arg, flag))
      return true;
  return false;
}

// Drops each of testlib's flags with its value; returns the arguments left.
int drop_testlib_flags(int argc, char **argv) {
  int kept = 1;
  for (int i = 1; i < argc; i++) {
    if (!is_testlib_flag(argv[i]))
      argv[kept++] = argv[i];
    else if (++i == argc)
      judge_error(std::string(argv[i - 1]) + " without its value; " + usage);
  }
  argv[kept] = nullptr;
  return kept;
}

} // namespace

int main(int argc, char **argv) {
  speak(testlib_validator);
  start_process(argc, argv);
  argc = drop_testlib_flags(argc, argv);
  validate_input(built_in, argc, argv, usage);
}
