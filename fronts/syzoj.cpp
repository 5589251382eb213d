// Judges one test as a SYZOJ special judge: checker-syzoj, with no
// arguments, in a folder that holds input (or in, as older Hydro releases
// name it), user_out and answer. Exit 0, with the score on stdout, 100 or
// 0, and the message on stderr; a judge error: exit 1, the reason on
// stderr, nothing on stdout.
#include "../frame/guard.h"
#include "../frame/put.h"
#include "../frame/sys.h"
#include "../frame/verdict.h"

namespace {

int told(bool accepted, view, view message) {
  put(1, {accepted ? "100\n" : "0\n"});
  put(2, {accepted ? "Accepted" : message, "\n"});
  return 0;
}

int failed(view reason) {
  put(2, {reason, "\n"});
  return 1;
}

const convention syzoj = {true, told, failed};

} // namespace

int main(int argc, char **argv) {
  speak(syzoj);
  start_process(argc, argv);
  const char *input = access("input", F_OK) != 0 && access("in", F_OK) == 0 ? "in" : "input";
  // A missing user_out is an empty output, as any unreadable output is.
  judge_guarded(input, "answer", open_read("user_out"));
}
