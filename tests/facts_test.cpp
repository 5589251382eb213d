// tools/facts, which the setter's tools ask in place of reading a build's
// message: each form of its line, byte for byte, and an input it cannot read.
#include "scratch.h"
#include "spawn.h"

#include <gtest/gtest.h>
#include <string>

using namespace std::string_literals;

namespace {

TEST(Facts, OneLinePerInput) {
  const struct {
    const char *name;
    std::string input, line;
  } cases[] = {
      {"ordered", "2\nb\na\n", "alphabet bacdefghijklmnopqrstuvwxyz\n"},
      {"no_words", "0\n", "alphabet abcdefghijklmnopqrstuvwxyz\n"},
      {"empty_file", "", "alphabet abcdefghijklmnopqrstuvwxyz\n"},
      {"cycle_first_link", "5\nb\na\nc\nb\nazz\n", "none cycle 2 3\n"},
      {"prefix", "3\na\nabc\nab\n", "none prefix 2 3\n"},
      {"missing", "3\nab\nac\n", "none missing 2 3\n"},
      {"bytes", "3\na\n\xff\n\x80\n", "none bytes 2 3\n"},
      {"nul_is_a_byte", "2\na\0\na\n"s, "none prefix 1 2\n"},
  };
  scratch_dir dir;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    run_result r = run_program(FACTS_PATH, {dir.put(c.name, c.input)});
    EXPECT_TRUE(r.exited && r.status == 0) << describe(r);
    EXPECT_EQ(r.out, c.line);
    EXPECT_EQ(r.err, "");
  }
}

TEST(Facts, UnreadableInput) {
  scratch_dir dir;
  const struct {
    std::string path, reason;
  } cases[] = {
      {dir.at("absent"), "cannot open the input file: No such file or directory\n"},
      {dir.path(), "the input file is a directory\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    run_result r = run_program(FACTS_PATH, {c.path});
    EXPECT_TRUE(r.exited && r.status == 1) << describe(r);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.reason);
  }
}

} // namespace
