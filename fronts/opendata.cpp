// Judges one test as a Pisek opendata-v2 judge: checker-opendata TEST SEED
// < OUTPUT, with the input and the answer named by TEST_INPUT and
// TEST_OUTPUT, which Pisek sets under judge_needs_in and judge_needs_out.
// Exit 42 accepted, 43 rejected, with "Accepted" or the message as the one
// line of stderr; a judge error: exit 1, the reason on stderr, which Pisek
// shows as the judge's failure. Nothing on stdout.
#include "../frame/guard.h"
#include "../frame/put.h"
#include "../frame/sys.h"
#include "../frame/verdict.h"

#include <cstdlib>
#include <string>

namespace {

int told(bool accepted, view, view message) {
  // One line: Pisek fails a judge for any further line but KEY=value.
  put(2, {accepted ? "Accepted" : message, "\n"});
  return accepted ? 42 : 43;
}

int failed(view reason) {
  put(2, {reason, "\n"});
  return 1;
}

const convention opendata = {true, told, failed};

const char *named(const char *variable, const char *setting) {
  const char *path = std::getenv(variable);
  if (!path)
    judge_error(std::string(variable) + " is not set: the task's config needs " + setting + "=1");
  return path;
}

} // namespace

int main(int argc, char **argv) {
  speak(opendata);
  start_process(argc, argv);
  if (argc < 3)
    judge_error("usage: checker-opendata TEST SEED < OUTPUT, with TEST_INPUT and TEST_OUTPUT set");
  const char *input = named("TEST_INPUT", "judge_needs_in");
  const char *answer = named("TEST_OUTPUT", "judge_needs_out");
  // Standard input is where every file is read; the output is kept aside.
  judge_guarded(input, answer, dup(0));
}
