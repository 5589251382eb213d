// Judges one test as a tcframe scorer, as TLX runs one: checker-tcframe
// INPUT ANSWER OUTPUT. Exit 0, with stdout "AC" and "Accepted", or "WA" and
// the message, which TLX shows as the feedback; a judge error: exit 1, the
// reason on stderr and nothing on stdout, which TLX and tcframe show as an
// internal error.
#include "../frame/guard.h"
#include "../frame/put.h"
#include "../frame/sys.h"
#include "../frame/verdict.h"

namespace {

int told(bool accepted, view, view message) {
  put(1, {accepted ? "AC\nAccepted" : "WA\n", accepted ? "" : message, "\n"});
  return 0;
}

int failed(view reason) {
  put(2, {reason, "\n"});
  return 1;
}

const convention tcframe = {true, told, failed};

} // namespace

int main(int argc, char **argv) {
  speak(tcframe);
  start_process(argc, argv);
  if (argc < 4)
    judge_error("usage: checker-tcframe INPUT ANSWER OUTPUT");
  judge_guarded(argv[1], argv[2], open_read(argv[3]));
}
