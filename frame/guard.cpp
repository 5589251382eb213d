#include "guard.h"

#include "../order/alphabet.h"
#include "../order/exists.h"
#include "../order/words.h"
#include "input.h"
#include "sys.h"
#include "verdict.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// A setter's file: fd open on it, or -1 with errno set; path its name, null
// for a descriptor that the judge gave open. A judge error unless it can be
// read.
int setter_file(int fd, const char *path, const char *role) {
  int error = errno;
  struct stat st;
  bool known = fd >= 0 && fstat(fd, &st) == 0;
  if (!path && !known)
    error = EBADF;
  // Windows cannot open a folder at all.
  if (known ? S_ISDIR(st.st_mode) : path && is_folder(path))
    judge_error(std::string("the ") + role + " file is a directory");
  if (fd < 0 || (!path && !known))
    judge_error(std::string("cannot open the ") + role + " file: " + std::strerror(error));
  return fd;
}

int setter_file(const char *path, const char *role) {
  return setter_file(open_read(path), path, role);
}

// The alphabet that the current file gives next, on the input's words,
// which are read again only to name a pair out of order.
void check_alphabet() {
  fill_dict();
  check_dict();
  if (!dict_orders())
    check_order();
}

// The answer's verdict token as a reason shows it, cut short when long.
std::string said(const std::string &token) {
  constexpr std::size_t most = 40;
  if (token.size() <= most)
    return shown(token);
  return shown(view(token).substr(0, most)) + "...";
}

// Once the words are held and the answer is the file read.
[[noreturn]] void judge_answer_and_output(int output) {
  std::string expected = read_token();
  if (expected.empty())
    judge_error("the answer file holds no token");
  bool no = expected == "No";
  decide_order();
  if (!no && more_tokens()) {
    rejections(rejection::answer_fault);
    check_alphabet();
    rejections(rejection::verdict);
  }
  std::string alphabet = some_alphabet();
  if (no && !alphabet.empty())
    judge_error("the answer says No, but the alphabet " + alphabet + " orders the words");
  if (!no && alphabet.empty())
    judge_error("the answer says " + said(expected) +
                ", but no alphabet orders the words: " + no_alphabet_proof());
  switch_input(output);
  if (!match_token(expected))
    reject(wrong_answer);
  if (!no)
    check_alphabet();
  accept("");
}

// Whether the words are broken themselves: a word missing, or bytes outside
// the letters in the wrong order.
bool broken_words() {
  unordered kind = why_no_alphabet().kind;
  return kind == unordered::missing || kind == unordered::bytes;
}

} // namespace

void load_input(const char *input) { load_words(setter_file(input, "input")); }

void judge_guarded(const char *input, const char *answer, int output) {
  // The words are read once, first, and stay while the other files are read.
  load_input(input);
  switch_input(setter_file(answer, "answer"));
  judge_answer_and_output(output);
}

void judge_guarded_fds(int input, int answer, int output) {
  load_words(setter_file(input, nullptr, "input"));
  switch_input(setter_file(answer, nullptr, "answer"));
  judge_answer_and_output(output);
}

void judge_unanswered(const char *input, const char *output, const char *yes) {
  close(0);
  load_input(input);
  decide_order();
  std::string alphabet = some_alphabet();
  if (alphabet.empty() && broken_words())
    judge_error("no alphabet orders the input's words: " + no_alphabet_proof());
  // The held words outlive the descriptor.
  switch_input(output);
  if (!match_token(alphabet.empty() ? "No" : yes))
    reject(wrong_answer);
  if (!alphabet.empty())
    check_alphabet();
  accept("");
}
