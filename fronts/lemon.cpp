// Judges one test as a LemonLime special judge:
// checker-lemon INPUT OUTPUT ANSWER FULL SCOREFILE MSGFILE. Exit 0, with
// SCOREFILE holding FULL (accepted) or 0, and MSGFILE the message; a judge
// error: exit 1, SCOREFILE empty, the reason in MSGFILE and on stderr.
// LemonLime reads the verdict from the two files alone, so a verdict that
// cannot be written there whole is a judge error that says why: a file left
// as it was could hold an earlier run's verdict.
#include "../frame/guard.h"
#include "../frame/put.h"
#include "../frame/sys.h"
#include "../frame/verdict.h"

namespace {

const char *full, *score_file, *message_file; // null without them all

int failed(view reason) {
  put(2, {reason, "\n"});
  if (score_file) {
    put_file(score_file, {});
    put_file(message_file, {reason, "\n"});
  }
  return 1;
}

int told(bool accepted, view, view message) {
  if (!put_file(score_file, {accepted ? full : "0", "\n"}))
    return failed(cannot_write("score"));
  if (!put_file(message_file, {accepted ? "Accepted" : message, "\n"}))
    return failed(cannot_write("message"));
  return 0;
}

const convention lemon = {true, told, failed};

} // namespace

int main(int argc, char **argv) {
  speak(lemon);
  start_process(argc, argv);
  bool named = argc >= 7;
  full = named ? argv[4] : nullptr;
  score_file = named ? argv[5] : nullptr;
  message_file = named ? argv[6] : nullptr;
  if (!named)
    judge_error("usage: checker-lemon INPUT OUTPUT ANSWER FULL SCOREFILE MSGFILE");
  judge_guarded(argv[1], argv[3], open_read(argv[2]));
}
