// Judges one test as a LemonLime special judge:
// checker-lemon INPUT OUTPUT ANSWER FULL SCOREFILE MSGFILE. Exit 0, with
// SCOREFILE holding FULL (accepted) or 0, and MSGFILE the message; a judge
// error: exit 1, SCOREFILE empty, the reason in MSGFILE and on stderr.
#include "guard.h"
#include "put.h"
#include "sys.h"
#include "verdict.h"

#include <new>

namespace {

const char *full, *score_file, *message_file; // null before the arguments are known

int told(bool accepted, std::string_view, std::string_view message) {
  put_file(score_file, {accepted ? full : "0", "\n"});
  put_file(message_file, {accepted ? "Accepted" : message, "\n"});
  return 0;
}

int failed(std::string_view reason) {
  put(2, {reason, "\n"});
  if (score_file) {
    put_file(score_file, {});
    put_file(message_file, {reason, "\n"});
  }
  return 1;
}

const convention lemon = {true, told, failed};

} // namespace

int main(int argc, char **argv) {
  std::set_new_handler(out_of_memory);
  speak(lemon);
  binary_streams();
  if (argc < 7)
    judge_error("usage: checker-lemon INPUT OUTPUT ANSWER FULL SCOREFILE MSGFILE");
  full = argv[4];
  score_file = argv[5];
  message_file = argv[6];
  judge_guarded(argv[1], argv[3], open_read(argv[2]));
}
