// Judges one test as a HUSTOJ special judge: checker-hustoj INPUT ANSWER
// OUTPUT. Exit 0 accepted, 1 rejected, with "Accepted" or the message on
// stdout and on stderr. HUSTOJ has no judge error: exit 3, with the reason
// on both, reads there as a runtime error.
#include "../frame/guard.h"
#include "../frame/put.h"
#include "../frame/sys.h"
#include "../frame/verdict.h"

namespace {

int tell(int status, view text) {
  put(1, {text, "\n"});
  put(2, {text, "\n"});
  return status;
}

int told(bool accepted, view, view message) {
  return accepted ? tell(0, "Accepted") : tell(1, message);
}

int failed(view reason) { return tell(3, reason); }

const convention hustoj = {true, told, failed};

} // namespace

int main(int argc, char **argv) {
  speak(hustoj);
  start_process(argc, argv);
  if (argc < 4)
    judge_error("usage: checker-hustoj INPUT ANSWER OUTPUT");
  judge_guarded(argv[1], argv[2], open_read(argv[3]));
}
