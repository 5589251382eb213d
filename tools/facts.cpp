// The facts of an input that the setter's tools need, so that none of them
// reads a build's message text: facts INPUT prints one line, exit 0:
//   alphabet LETTERS   the alphabet that orders the words, lowest letter first
//   none KIND I J      why none does (cycle, prefix, missing or bytes), and
//                      the pair of words its proof starts from
// An input that cannot be opened, or is a directory: exit 1, the builds'
// reason on stderr. Read as the checkers read it. For the tools alone, never
// installed.
#include "../frame/guard.h"
#include "../frame/put.h"
#include "../frame/sys.h"
#include "../frame/verdict.h"
#include "../order/exists.h"

#include <cstdlib>
#include <string>

namespace {

int told(bool, view, view) { return 0; }

int failed(view reason) {
  put(2, {reason, "\n"});
  return 1;
}

const convention facts = {false, told, failed};

const char *name(unordered kind) {
  switch (kind) {
  case unordered::cycle:
    return "cycle";
  case unordered::prefix:
    return "prefix";
  case unordered::missing:
    return "missing";
  case unordered::bytes:
    return "bytes";
  case unordered::none:
    break;
  }
  return "none";
}

} // namespace

int main(int argc, char **argv) {
  speak(facts);
  start_process(argc, argv);
  if (argc != 2) {
    put(2, {"usage: facts INPUT\n"});
    return 2;
  }
  load_input(argv[1]);
  decide_order();
  std::string alphabet = some_alphabet();
  if (!alphabet.empty()) {
    put(1, {"alphabet ", alphabet, "\n"});
    return 0;
  }
  no_order why = why_no_alphabet();
  put(1, {"none ", name(why.kind), " ", std::to_string(why.first), " ", std::to_string(why.second),
          "\n"});
  return 0;
}
