// Judges one test as a CCR-Plus checker: checker-ccr INPUT ANSWER OUTPUT
// RESULT, where CCR-Plus names RESULT .result, in the working folder. Exit 0,
// RESULT holding the score, 1 or 0, and "Accepted" or the message; a judge
// error: exit 1, the reason on stderr, RESULT empty. CCR-Plus reads the
// verdict from RESULT alone, so one that cannot be written there whole is a
// judge error that says why: the file left as it was could hold an earlier
// run's verdict.
#include "../frame/guard.h"
#include "../frame/put.h"
#include "../frame/sys.h"
#include "../frame/verdict.h"

namespace {

const char *result_file; // null without it

int failed(view reason) {
  put(2, {reason, "\n"});
  if (result_file)
    put_file(result_file, {});
  return 1;
}

int told(bool accepted, view, view message) {
  if (put_file(result_file, {accepted ? "1\nAccepted" : "0\n", accepted ? "" : message, "\n"}))
    return 0;
  return failed(cannot_write("result"));
}

const convention ccr = {true, told, failed};

} // namespace

int main(int argc, char **argv) {
  speak(ccr);
  start_process(argc, argv);
  result_file = argc > 4 ? argv[4] : nullptr;
  if (!result_file)
    judge_error("usage: checker-ccr INPUT ANSWER OUTPUT RESULT");
  judge_guarded(argv[1], argv[2], open_read(argv[3]));
}
