// Judges one test as a QDUOJ special judge: checker-qduoj INPUT OUTPUT, with
// the input on stdin too. QDUOJ keeps no answer file, so the answer's one
// fact, the verdict token that claims an alphabet, is given when the build
// is made (CHECKER_YES). Exit 0 accepted, 1 rejected, 2 a judge error, which
// QDUOJ shows as a system error. Nothing is written anywhere: QDUOJ throws
// the checker's output away, and its sandbox ends a run that opens a file
// for writing, duplicates a descriptor or sets a signal handler.
#include "../frame/guard.h"
#include "../frame/sys.h"
#include "../frame/verdict.h"

#ifndef CHECKER_YES
#error "checker-qduoj needs its verdict token: -DCHECKER_YES='\"Yes\"' (tools/single-source --yes)"
#endif

namespace {

// A token: some bytes, none of them whitespace, and not "No".
constexpr bool token_ok(const char *s) {
  int n = 0;
  for (; s[n]; n++)
    if (s[n] == ' ' || (s[n] >= '\t' && s[n] <= '\r'))
      return false;
  return n > 0 && !(n == 2 && s[0] == 'N' && s[1] == 'o');
}
static_assert(token_ok(CHECKER_YES), "CHECKER_YES must be one token, and not No");

int told(bool accepted, view, view) { return accepted ? 0 : 1; }

int failed(view) { return 2; }

const convention qduoj = {true, told, failed, true};

} // namespace

int main(int argc, char **argv) {
  speak(qduoj);
  start_process(argc, argv);
  if (argc < 3)
    judge_error("usage: checker-qduoj INPUT OUTPUT");
  judge_unanswered(argv[1], argv[2], CHECKER_YES);
}
