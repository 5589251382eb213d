// Judges one test as an Arbiter special judge (NOI Linux 2.0), which Arbiter
// runs as checker-arbiter INPUT OUTPUT ANSWER and reads from
// /tmp/_eval.score: one info line, then the score out of 10. A fourth
// argument names that file in its place, for a run by hand or a test.
// Exit 0, with "Accepted" and 10, or the message and 0. Arbiter has no
// judge error: exit 1, as CPLib's initializer gives one, with the reason as
// the info line and 0, and the whole reason on stderr. The info line holds
// no { or } and at most 100 bytes, which is what Arbiter shows.
#include "../frame/guard.h"
#include "../frame/put.h"
#include "../frame/sys.h"
#include "../frame/verdict.h"

#include <cstring>

namespace {

const char *score_file; // null without the three arguments

// text as an info line, in a buffer of its own: { } and the bytes outside
// ' ' to '~' as \xhh, cut at 100 bytes between escapes. Nothing is
// allocated here.
view info_line(view text) {
  static char buffer[100];
  static const char hex[] = "0123456789abcdef";
  std::size_t len = 0;
  for (unsigned char c : text) {
    bool plain = c >= 0x20 && c <= 0x7E && c != '{' && c != '}';
    std::size_t size = plain ? 1 : 4;
    if (len + size > sizeof buffer)
      break;
    if (plain) {
      buffer[len] = static_cast<char>(c);
    } else {
      const char escape[4] = {'\\', 'x', hex[c >> 4], hex[c & 15]};
      std::memcpy(buffer + len, escape, 4);
    }
    len += size;
  }
  return {buffer, len};
}

int failed(view reason) {
  put(2, {reason, "\n"});
  if (score_file)
    put_file(score_file, {info_line(reason), "\n0\n"});
  return 1;
}

int told(bool accepted, view, view message) {
  if (put_file(score_file,
               {accepted ? "Accepted" : info_line(message), accepted ? "\n10\n" : "\n0\n"}))
    return 0;
  return failed(cannot_write("score"));
}

const convention arbiter = {true, told, failed};

} // namespace

int main(int argc, char **argv) {
  speak(arbiter);
  start_process(argc, argv);
  if (argc >= 4)
    score_file = argc > 4 ? argv[4] : "/tmp/_eval.score";
  if (!score_file)
    judge_error("usage: checker-arbiter INPUT OUTPUT ANSWER [SCOREFILE]");
  judge_guarded(argv[1], argv[3], open_read(argv[2]));
}
