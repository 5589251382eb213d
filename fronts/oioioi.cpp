// Judges one test as an OIOIOI (sioworkers) checker: checker-oioioi INPUT
// OUTPUT ANSWER. Exit 0, with stdout "OK", "Accepted" and 100 on three
// lines, or "WRONG" and the message; a judge error: exit 2, the reason on
// stderr, nothing on stdout.
#include "../frame/guard.h"
#include "../frame/put.h"
#include "../frame/sys.h"
#include "../frame/verdict.h"

namespace {

int told(bool accepted, view, view message) {
  if (accepted)
    put(1, {"OK\nAccepted\n100\n"});
  else
    put(1, {"WRONG\n", message, "\n"});
  return 0;
}

int failed(view reason) {
  put(2, {reason, "\n"});
  return 2;
}

const convention oioioi = {true, told, failed};

} // namespace

int main(int argc, char **argv) {
  speak(oioioi);
  start_process(argc, argv);
  if (argc < 4)
    judge_error("usage: checker-oioioi INPUT OUTPUT ANSWER");
  judge_guarded(argv[1], argv[3], open_read(argv[2]));
}
