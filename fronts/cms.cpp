// Judges one test as a CMS checker: checker-cms INPUT ANSWER OUTPUT [ARG...].
// The score on stdout, 1.0 or 0.0, and the message on stderr, exit 0; a
// judge error: exit 1, the reason on stderr, nothing on stdout.
#include "../frame/guard.h"
#include "../frame/put.h"
#include "../frame/sys.h"
#include "../frame/verdict.h"

namespace {

int told(bool accepted, view, view message) {
  put(1, {accepted ? "1.0\n" : "0.0\n"});
  // CMS shows the translated "Output is correct" for this one.
  put(2, {accepted ? "translate:success" : message, "\n"});
  return 0;
}

int failed(view reason) {
  put(2, {reason, "\n"});
  return 1;
}

const convention cms = {true, told, failed};

} // namespace

int main(int argc, char **argv) {
  speak(cms);
  start_process(argc, argv);
  if (argc < 4)
    judge_error("usage: checker-cms INPUT ANSWER OUTPUT [ARG...]");
  judge_guarded(argv[1], argv[2], open_read(argv[3]));
}
