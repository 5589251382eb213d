// Judges one test as testlib's checkers do, for Polygon, Codeforces and the
// judges that run them: checker-testlib INPUT OUTPUT ANSWER [REPORT [-appes]].
// Exit 0 accepted, 1 rejected, 3 a judge error ("fail"). Without REPORT,
// stderr holds "ok ", "wrong answer " or "FAIL " and the text; with it,
// REPORT holds the text alone, or with -appes testlib's XML result. Polygon's
// --testset X and --group Y may stand anywhere; either flag without its
// value is the usage, on stderr. Under ejudge (EJUDGE in the environment)
// the fourth argument is ejudge's own file, never written.
#include "../frame/guard.h"
#include "../frame/put.h"
#include "../frame/sys.h"
#include "../frame/verdict.h"

#include <cstdlib>
#include <cstring>

namespace {

const char *report_file; // stderr when null
bool xml;

// text with & < > " as entities and bytes below 0x20 as '.', testlib's own
// rules, in a buffer of its own: nothing is allocated here.
view xml_safe(view text) {
  static char buffer[1 << 14];
  std::size_t len = 0;
  for (unsigned char c : text) {
    const char *entity = c == '&'   ? "&amp;"
                         : c == '<' ? "&lt;"
                         : c == '>' ? "&gt;"
                         : c == '"' ? "&quot;"
                                    : nullptr;
    std::size_t size = entity ? std::strlen(entity) : 1;
    if (len + size > sizeof buffer)
      break;
    if (entity)
      std::memcpy(buffer + len, entity, size);
    else
      buffer[len] = c < 0x20 ? '.' : static_cast<char>(c);
    len += size;
  }
  return {buffer, len};
}

int tell(int status, const char *prefix, const char *outcome, view text) {
  if (!report_file)
    put(2, {prefix, text, "\n"});
  else if (!xml)
    put_file(report_file, {text, "\n"});
  else
    put_file(report_file, {"<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = \"",
                           outcome, "\">", xml_safe(text), "</result>\n"});
  return status;
}

int told(bool accepted, view, view message) {
  return accepted ? tell(0, "ok ", "accepted", "Accepted")
                  : tell(1, "wrong answer ", "wrong-answer", message);
}

int failed(view reason) { return tell(3, "FAIL ", "fail", reason); }

const convention testlib = {true, told, failed};

// Drops every --testset X and --group Y; returns the arguments left, or 0
// for a flag with no value after it, which no call of Polygon's has.
int drop_polygon_flags(int argc, char **argv) {
  int kept = 1;
  for (int i = 1; i < argc; i++) {
    if (!std::strcmp(argv[i], "--testset") || !std::strcmp(argv[i], "--group")) {
      if (++i == argc)
        return 0;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argv[kept] = nullptr;
  return kept;
}

} // namespace

int main(int argc, char **argv) {
  speak(testlib);
  start_process(argc, argv);
  argc = drop_polygon_flags(argc, argv);
  report_file = argc > 4 && !std::getenv("EJUDGE") ? argv[4] : nullptr;
  xml = report_file && argc > 5 &&
        (!std::strcmp(argv[5], "-appes") || !std::strcmp(argv[5], "-APPES"));
  if (argc < 4)
    judge_error("usage: checker-testlib INPUT OUTPUT ANSWER [REPORT [-appes]]");
  judge_guarded(argv[1], argv[3], open_read(argv[2]));
}
