// Shared pieces of the end-to-end tests: verdict texts, fixture contents and
// the case tables' row type.
#pragma once

#include "scratch.h"
#include "spawn.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <type_traits>

using namespace std::string_literals;

inline const std::string abc = "abcdefghijklmnopqrstuvwxyz";
inline const std::string zyx = "zyxwvutsrqponmlkjihgfedcba";

inline std::string accepted(const std::string &score = "100") { return score + "\nAccepted\n"; }
inline const std::string wrong_answer = "0\nWrong answer\n";
inline std::string unrecognized(unsigned char c) {
  return "0\nWrong dictionary - unrecognized letter "s + static_cast<char>(c) + "\n";
}
inline std::string not_ordered(long i, long j) {
  return "0\nWrong answer - words " + std::to_string(i) + " and " + std::to_string(j) +
         " are not ordered\n";
}

inline std::string times(const std::string &s, std::size_t k) {
  std::string r;
  r.reserve(s.size() * k);
  for (std::size_t i = 0; i < k; i++)
    r += s;
  return r;
}

// A fixture's bytes: a literal, or a function that makes them when the case
// runs, so that big fixtures cost nothing until then.
class bytes {
public:
  bytes(const char *s) : bytes(std::string(s)) {}
  bytes(std::string s) : make_([s = std::move(s)] { return s; }) {}
  template <class F, class = std::enable_if_t<std::is_invocable_r_v<std::string, F>>>
  bytes(F f) : make_(std::move(f)) {}
  std::string operator()() const { return make_(); }

private:
  std::function<std::string()> make_;
};

struct verdict_case {
  const char *name;
  bytes input, output, answer;
  std::string score;
  bytes expected;
};

inline void PrintTo(out_to o, std::ostream *os) {
  static const char *const names[] = {"capture", "closed_pipe", "dev_full", "nothing"};
  *os << names[static_cast<int>(o)];
}

inline void PrintTo(const verdict_case &c, std::ostream *os) { *os << c.name; }

inline std::string case_name(const testing::TestParamInfo<verdict_case> &info) {
  return info.param.name;
}

// The run ended normally with status 0, wrote exactly want and nothing on
// standard error.
inline void expect_verdict(const run_result &r, const std::string &want) {
  ASSERT_TRUE(r.setup_failed.empty()) << describe(r);
  EXPECT_TRUE(r.exited && r.status == 0) << describe(r);
  EXPECT_EQ(r.out, want);
  EXPECT_EQ(r.err, "");
}

// Writes the case's three files into dir and judges them.
inline run_result judge(const scratch_dir &dir, const verdict_case &c,
                        const run_options &opts = {}) {
  return run_checker({dir.put("input", c.input()), dir.put("output", c.output()),
                      dir.put("answer", c.answer()), c.score},
                     opts);
}

inline void expect_case(const verdict_case &c) {
  scratch_dir dir;
  expect_verdict(judge(dir, c), c.expected());
}
