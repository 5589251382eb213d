// Judges one test as a BOCA compare script: checker-boca TEAM_OUTPUT
// JUDGE_OUTPUT INPUT. Exit 4 accepted (YES), 6 rejected (wrong answer), with
// "Accepted" or the message on stdout: BOCA shows the judges the last line of
// stdout and stderr together. BOCA has no judge error: any other exit is
// "Contact staff", so exit 43, as BOCA's own template does on a bad
// parameter, with the reason as the last line, on stderr.
#include "../frame/guard.h"
#include "../frame/put.h"
#include "../frame/sys.h"
#include "../frame/verdict.h"

namespace {

int told(bool accepted, view, view message) {
  put(1, {accepted ? "Accepted" : message, "\n"});
  return accepted ? 4 : 6;
}

int failed(view reason) {
  put(2, {reason, "\n"});
  return 43;
}

const convention boca = {true, told, failed};

} // namespace

int main(int argc, char **argv) {
  speak(boca);
  start_process(argc, argv);
  if (argc < 4)
    judge_error("usage: checker-boca TEAM_OUTPUT JUDGE_OUTPUT INPUT");
  judge_guarded(argv[3], argv[2], open_read(argv[1]));
}
