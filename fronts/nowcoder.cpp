// Judges one test as a NowCoder special judge: checker-nowcoder, with no
// arguments, in a folder that holds input, user_output and output (the
// answer). Exit 0 accepted, 1 rejected, with nothing written; a judge error:
// exit 2, the reason on stderr.
#include "../frame/guard.h"
#include "../frame/put.h"
#include "../frame/sys.h"
#include "../frame/verdict.h"

namespace {

int told(bool accepted, view, view) { return accepted ? 0 : 1; }

int failed(view reason) {
  put(2, {reason, "\n"});
  return 2;
}

const convention nowcoder = {true, told, failed};

} // namespace

int main(int argc, char **argv) {
  speak(nowcoder);
  start_process(argc, argv);
  // A missing user_output is an empty output, as any unreadable output is.
  judge_guarded("input", "output", open_read("user_output"));
}
