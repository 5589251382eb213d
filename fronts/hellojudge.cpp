// Judges one test as a HelloJudge special judge: checker-hellojudge, with no
// arguments, in a folder that holds input, user_out and answer. Exit 0, with
// the file score holding 100 or 0 and the file message "Accepted" or the
// message; a judge error: exit 1, the reason on stderr and in message, and
// no score. HelloJudge reads the verdict from the two files alone, and keeps
// the folder from one test to the next, so a verdict that cannot be written
// there whole is a judge error that says why.
#include "../frame/guard.h"
#include "../frame/put.h"
#include "../frame/sys.h"
#include "../frame/verdict.h"

namespace {

int failed(view reason) {
  put(2, {reason, "\n"});
  put_file("message", {reason, "\n"});
  // An earlier test's score, or a score cut short, must not stand.
  unlink("score");
  return 1;
}

int told(bool accepted, view, view message) {
  if (!put_file("message", {accepted ? "Accepted" : message, "\n"}))
    return failed(cannot_write("message"));
  if (!put_file("score", {accepted ? "100\n" : "0\n"}))
    return failed(cannot_write("score"));
  return 0;
}

const convention hellojudge = {true, told, failed};

} // namespace

int main(int argc, char **argv) {
  speak(hellojudge);
  start_process(argc, argv);
  // A missing user_out is an empty output, as any unreadable output is.
  judge_guarded("input", "answer", open_read("user_out"));
}
