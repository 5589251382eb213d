// Judges one test as a SPOJ judge (CodeChef's too, by one account): no
// arguments, the input on descriptor 0, the contestant's output on 3 and the
// answer on 4, each maybe a pipe. Exit 0 accepted; 1 rejected, with the
// message on descriptor 6, the setter's, where it is open; a judge error:
// exit 2, the reason on stderr. Nothing goes to stdout, which SPOJ reads as
// the score of a challenge problem.
#include "../frame/guard.h"
#include "../frame/put.h"
#include "../frame/sys.h"
#include "../frame/verdict.h"

namespace {

bool info_open;

int told(bool accepted, view, view message) {
  if (accepted)
    return 0;
  if (info_open)
    put(6, {message, "\n"});
  return 1;
}

int failed(view reason) {
  put(2, {reason, "\n"});
  return 2;
}

const convention spoj = {true, told, failed};

// fd when it is open, else -1.
int given(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 ? fd : -1;
}

} // namespace

int main(int argc, char **argv) {
  speak(spoj);
  // Before start_process, which puts /dev/null where a standard descriptor
  // is closed: a closed input cannot be read.
  int input = given(0), output = given(3), answer = given(4);
  info_open = given(6) >= 0;
  start_process(argc, argv);
  judge_guarded_fds(input, answer, output);
}
