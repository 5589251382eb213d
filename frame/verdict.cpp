#include "verdict.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <string>
#include <unistd.h>

const char wrong_answer[] = "0\nWrong answer";
const char unrecognized_letter[] = "0\nWrong dictionary - unrecognized letter %c\n";
const char duplicate_letter[] = "0\nWrong dictionary - duplicate letter %c\n";
const char not_ordered[] = "0\nWrong answer - words %d and %d are not ordered\n";
static const char accepted[] = "%s\nAccepted\n";

// Fills %s with score, %c with c, the first %d with i and the second with j.
[[noreturn]] static void report(const char *text, std::string_view score, unsigned char c, int i,
                                int j) {
  std::string out;
  for (const char *t = text; *t; t++) {
    if (t[0] != '%') {
      out += t[0];
      continue;
    }
    ++t;
    if (*t == 's') {
      out += score;
    } else if (*t == 'c') {
      out += static_cast<char>(c);
    } else {
      char digits[12];
      out.append(digits, std::to_chars(digits, digits + sizeof digits, i).ptr);
      i = j;
    }
  }
  if (out.back() != '\n')
    out += '\n';

  // The outcome of the write is not looked at, but a closed pipe must not kill us.
  std::signal(SIGPIPE, SIG_IGN);
  for (std::size_t done = 0; done < out.size();) {
    ssize_t put = write(1, out.data() + done, out.size() - done);
    if (put < 0 && errno == EINTR)
      continue;
    if (put <= 0)
      break;
    done += static_cast<std::size_t>(put);
  }
  end_run();
}

void accept(std::string_view score) { report(accepted, score, 0, 0, 0); }
void reject(const char *text) { report(text, {}, 0, 0, 0); }
void reject(const char *text, unsigned char c) { report(text, {}, c, 0, 0); }
void reject(const char *text, int i, int j) { report(text, {}, 0, i, j); }
