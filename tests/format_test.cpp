// The input validators end to end: each case's input on the standard input
// of both builds, through a file and through a pipe, each run checked byte
// for byte in its build's convention: the exit status, stdout, stderr, and
// nothing left in its working folder.
#include "builds.h"
#include "scratch.h"
#include "spawn.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// The validators of the list, each with how its judge calls it and what it
// gives for each outcome; every case runs through each.
const std::vector<std::reference_wrapper<const build_info>> &all = validators();

// The usage line that ends a reason for arguments that cannot be read.
std::string usage(const build_info &v) {
  // OIOIOI's names the test's file first.
  std::string name = v.binary == "validator-oioioi" ? " [NAME.in]" : "";
  return "usage: " + v.binary + name + " [--min-words N] [--max-words N] [--max-length N] < INPUT";
}

enum class outcome { valid, invalid, judge_error };

struct expected {
  outcome k;
  std::string text;   // the fault's line, or the reason
  bool usage = false; // the reason goes on with "; " and the build's usage line
};

expected valid() { return {outcome::valid, ""}; }
expected invalid(const std::string &line) { return {outcome::invalid, line}; }
expected bad_flags(const std::string &reason) { return {outcome::judge_error, reason}; }
expected bad_usage(const std::string &what) { return {outcome::judge_error, what, true}; }

bool empty_folder(const std::string &path) {
  DIR *d = opendir(path.c_str());
  if (!d)
    return false;
  int entries = 0;
  while (readdir(d))
    entries++;
  closedir(d);
  return entries == 2;
}

// Runs the binary at path on args, in a fresh working folder, with opts
// for standard input, and checks what it did against what v's call must
// give for want: the exit status, stdout and stderr, and no file written.
void expect_run(const build_info &v, const std::string &path, const std::vector<std::string> &args,
                run_options opts, const expected &want) {
  scratch_dir dir;
  opts.cwd = dir.path();
  run_result r = run_program(path, args, opts);
  ASSERT_TRUE(r.setup_failed.empty() && !r.timed_out) << describe(r);
  std::string text = want.usage ? want.text + "; " + usage(v) : want.text;
  kind k = want.k == outcome::valid     ? kind::accepted
           : want.k == outcome::invalid ? kind::rejected
                                        : kind::judge_error;
  const form &f = v.calls[0].forms[static_cast<int>(k)];
  std::string out, err;
  for (const target &t : f.targets) {
    std::string rendered =
        render(t.text, "", k == kind::rejected ? text : "", k == kind::judge_error ? text : "");
    ASSERT_TRUE(t.where == "out" || t.where == "err") << "a validator writes no file";
    (t.where == "out" ? out : err) = rendered;
  }
  EXPECT_TRUE(r.exited && r.status == f.status) << describe(r) << ", want " << f.status;
  EXPECT_EQ(r.out, out);
  EXPECT_EQ(r.err, err);
  EXPECT_TRUE(empty_folder(dir.path())) << "the validator wrote in its working folder";
}

// The input through a file and through a pipe, which hands it over in
// pieces of its own.
void expect_input(const build_info &v, const std::string &path, const std::string &input,
                  const std::vector<std::string> &args, const expected &want) {
  scratch_dir dir;
  run_options file;
  file.in = in_from::file;
  file.in_path = dir.put("input", input);
  {
    SCOPED_TRACE("input from a file");
    expect_run(v, path, args, file, want);
  }
  run_options pipe;
  pipe.in = in_from::pipe;
  pipe.in_bytes = input;
  SCOPED_TRACE("input through a pipe");
  expect_run(v, path, args, pipe, want);
}

struct format_case {
  const char *name;
  std::string input;
  std::vector<std::string> flags;
  expected want;
};

void PrintTo(const format_case &c, std::ostream *os) { *os << c.name; }

std::string case_name(const testing::TestParamInfo<format_case> &info) { return info.param.name; }

// n lines of one letter each.
std::string lines(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; i++)
    s += "a\n";
  return s;
}

// n words of one letter each, after their count.
std::string words(std::size_t n) { return std::to_string(n) + "\n" + lines(n); }

// The validators read by blocks of 64 KiB: faults and line ends at their
// edges.
const std::size_t block = 1 << 16;
const std::string nines(block + 10, '9');

const format_case format_cases[] = {
    // Valid.
    {"one_letter", "1\na\n", {}, valid()},
    {"most_words", words(100), {}, valid()},
    {"every_letter_any_order", "3\nzyx\nabcdefghijklmnopqrstuvwxyz\nzyx\n", {}, valid()},
    {"no_words_when_allowed", "0\n", {"--min-words", "0"}, valid()},
    {"word_at_most_length", "2\nabcd\na\n", {"--max-length", "4"}, valid()},
    {"count_at_both_limits", words(3), {"--min-words", "3", "--max-words", "3"}, valid()},
    {"more_words_when_allowed", words(1000), {"--max-words", "1000"}, valid()},
    {"no_count_limit", words(101), {"--max-words", "0"}, valid()},
    {"line_end_at_block_edge", "1\n" + std::string(block - 3, 'q') + "\n", {}, valid()},
    {"word_across_block_edge", "1\n" + std::string(block + 5, 'q') + "\n", {}, valid()},

    // The count.
    {"empty_file", "", {}, invalid("line 1: the file is empty")},
    {"plus_sign", "+1\na\n", {}, invalid("line 1: a sign before the count")},
    {"minus_sign", "-1\na\n", {}, invalid("line 1: a sign before the count")},
    {"minus_zero", "-0\n", {"--min-words", "0"}, invalid("line 1: a sign before the count")},
    {"leading_zero", "01\na\n", {}, invalid("line 1: a leading zero in the count")},
    {"zero_zero", "00\n", {"--min-words", "0"}, invalid("line 1: a leading zero in the count")},
    {"zero_below_least", "0\n", {}, invalid("line 1: the count 0 is below the least allowed, 1")},
    {"above_most", words(101), {}, invalid("line 1: the count 101 is above the most allowed, 100")},
    {"huge_count",
     "99999999999999999999\na\n",
     {},
     invalid("line 1: the count 99999999999999999999 is above the most allowed, 100")},
    {"huge_count_no_limit",
     "99999999999999999999\na\n",
     {"--max-words", "0"},
     invalid("line 3: the file ends where word 2 of 99999999999999999999 must be")},
    {"count_longer_than_a_block",
     nines + "\na\n",
     {"--max-words", "0"},
     invalid("line 3: the file ends where word 2 of " + nines.substr(0, 40) + "... must be")},
    {"count_longer_than_a_block_above_most",
     nines + "\na\n",
     {},
     invalid("line 1: the count " + nines.substr(0, 40) + "... is above the most allowed, 100")},
    {"no_count", "\n1\na\n", {}, invalid("line 1: the byte 0x0a where the count must be")},
    {"space_before_count", " 1\na\n", {}, invalid("line 1: the byte 0x20 where the count must be")},
    {"word_for_count", "a\n", {}, invalid("line 1: the byte 0x61 where the count must be")},
    {"space_after_count",
     "1 \na\n",
     {},
     invalid("line 1: the byte 0x20 where a digit or the line end must be")},
    {"count_then_word",
     "1 a\n",
     {},
     invalid("line 1: the byte 0x20 where a digit or the line end must be")},
    {"crlf_after_count",
     "1\r\na\r\n",
     {},
     invalid("line 1: the byte 0x0d where a digit or the line end must be")},
    {"letter_in_count",
     "1a\na\n",
     {},
     invalid("line 1: the byte 0x61 where a digit or the line end must be")},
    {"count_without_line_end", "1", {}, invalid("line 1: the file ends before its line end")},
    // ':' and '/', the bytes beside the digits.
    {"colon_for_count", ":\n", {}, invalid("line 1: the byte 0x3a where the count must be")},
    {"colon_in_count",
     "1:\na\n",
     {},
     invalid("line 1: the byte 0x3a where a digit or the line end must be")},
    {"slash_in_count",
     "1/\na\n",
     {},
     invalid("line 1: the byte 0x2f where a digit or the line end must be")},
    // A count past 10^18 is held as 10^18: read whole, 2^64 + 1 would wrap
    // to 1.
    {"count_wraps_past_64_bits",
     "18446744073709551617\na\n",
     {"--max-words", "0"},
     invalid("line 3: the file ends where word 2 of 18446744073709551617 must be")},
    {"count_past_the_most_limit",
     "1000000000000000001\n",
     {"--max-words", "999999999999999999"},
     invalid("line 1: the count 1000000000000000001 is above the most allowed, "
             "999999999999999999")},

    // The lines of the words.
    {"too_few_words", "3\na\nb\n", {}, invalid("line 4: the file ends where word 3 of 3 must be")},
    {"count_alone", "2\n", {}, invalid("line 2: the file ends where word 1 of 2 must be")},
    {"too_many_words", "1\na\nb\n", {}, invalid("line 3: more after the last word")},
    {"blank_line_after_last", "1\na\n\n", {}, invalid("line 3: more after the last word")},
    {"space_after_last", "1\na\n ", {}, invalid("line 3: more after the last word")},
    {"more_after_no_words",
     "0\na\n",
     {"--min-words", "0"},
     invalid("line 2: more after the count 0")},
    {"empty_word", "3\na\n\nb\n", {}, invalid("line 3: an empty word")},
    {"word_too_long",
     "2\nab\nabcde\n",
     {"--max-length", "4"},
     invalid("line 3: the word is longer than the most allowed, 4")},
    {"too_long_before_bad_byte",
     "1\nabcdeF\n",
     {"--max-length", "4"},
     invalid("line 2: the word is longer than the most allowed, 4")},
    {"bad_byte_before_too_long",
     "1\nabCdef\n",
     {"--max-length", "4"},
     invalid("line 2: the byte 0x43 where a lowercase letter or the line end must be")},
    {"too_long_across_block_edge",
     "1\n" + std::string(block + 5, 'q') + "\n",
     {"--max-length", std::to_string(block)},
     invalid("line 2: the word is longer than the most allowed, 65536")},
    {"upper_case_inside",
     "2\nab\naBc\n",
     {},
     invalid("line 3: the byte 0x42 where a lowercase letter or the line end must be")},
    {"upper_case_first",
     "1\nA\n",
     {},
     invalid("line 2: the byte 0x41 where a lowercase letter must be")},
    {"digit_in_word",
     "1\na1\n",
     {},
     invalid("line 2: the byte 0x31 where a lowercase letter or the line end must be")},
    {"space_inside",
     "1\na b\n",
     {},
     invalid("line 2: the byte 0x20 where a lowercase letter or the line end must be")},
    {"space_first",
     "1\n a\n",
     {},
     invalid("line 2: the byte 0x20 where a lowercase letter must be")},
    {"trailing_space",
     "2\nab \nc\n",
     {},
     invalid("line 2: the byte 0x20 where a lowercase letter or the line end must be")},
    {"crlf",
     "2\na\r\nb\r\n",
     {},
     invalid("line 2: the byte 0x0d where a lowercase letter or the line end must be")},
    {"cr_alone", "1\n\r\n", {}, invalid("line 2: the byte 0x0d where a lowercase letter must be")},
    {"tab_first",
     "1\n\tab\n",
     {},
     invalid("line 2: the byte 0x09 where a lowercase letter must be")},
    {"tab_inside",
     "1\na\tb\n",
     {},
     invalid("line 2: the byte 0x09 where a lowercase letter or the line end must be")},
    {"nul",
     "1\na"s + '\0' + "b\n",
     {},
     invalid("line 2: the byte 0x00 where a lowercase letter or the line end must be")},
    // '{' and '`', the bytes beside the letters.
    {"brace_after_z",
     "1\nz{\n",
     {},
     invalid("line 2: the byte 0x7b where a lowercase letter or the line end must be")},
    {"brace_first",
     "1\n{\n",
     {},
     invalid("line 2: the byte 0x7b where a lowercase letter must be")},
    {"backquote_first",
     "1\n`\n",
     {},
     invalid("line 2: the byte 0x60 where a lowercase letter must be")},
    {"byte_0x80",
     "1\n\x80\n",
     {},
     invalid("line 2: the byte 0x80 where a lowercase letter must be")},
    {"byte_0xff",
     "1\nab\xff\n",
     {},
     invalid("line 2: the byte 0xff where a lowercase letter or the line end must be")},
    {"utf8_letter",
     "1\n\xc3\xa9\n",
     {},
     invalid("line 2: the byte 0xc3 where a lowercase letter must be")},
    {"no_final_line_end", "2\na\nb", {}, invalid("line 3: the file ends before its line end")},
    {"bad_byte_at_block_edge",
     "1\n" + std::string(block - 2, 'q') + "Q\n",
     {},
     invalid("line 2: the byte 0x51 where a lowercase letter or the line end must be")},
    {"end_at_block_edge",
     "1\n" + std::string(block - 2, 'q'),
     {},
     invalid("line 2: the file ends before its line end")},
    {"fault_on_a_late_line",
     "100\n" + lines(99),
     {},
     invalid("line 101: the file ends where word 100 of 100 must be")},

    // The flags, in both forms; the last one given wins.
    {"max_words_flag",
     words(3),
     {"--max-words", "2"},
     invalid("line 1: the count 3 is above the most allowed, 2")},
    {"max_words_joined",
     words(3),
     {"--max-words=2"},
     invalid("line 1: the count 3 is above the most allowed, 2")},
    {"min_words_flag",
     "1\na\n",
     {"--min-words", "2"},
     invalid("line 1: the count 1 is below the least allowed, 2")},
    {"min_words_joined",
     "1\na\n",
     {"--min-words=2"},
     invalid("line 1: the count 1 is below the least allowed, 2")},
    {"max_length_joined",
     "1\nabcd\n",
     {"--max-length=3"},
     invalid("line 2: the word is longer than the most allowed, 3")},
    {"max_length_zero_no_limit", "1\nabcd\n", {"--max-length", "0"}, valid()},
    {"leading_zeros_in_a_flag", words(7), {"--max-words", "007"}, valid()},
    {"last_flag_wins", words(3), {"--max-words", "1", "--max-words=3"}, valid()},
    {"least_above_default_most_without_limit",
     words(150),
     {"--min-words", "150", "--max-words", "0"},
     valid()},

    // Bad flags: a judge error, whatever the input.
    {"unknown_flag", "", {"--foo"}, bad_usage("an unknown argument \"--foo\"")},
    {"unknown_argument",
     "1\na\n",
     {"--max-words", "5", "words.txt"},
     bad_usage("an unknown argument \"words.txt\"")},
    {"flag_with_more_letters",
     "1\na\n",
     {"--max-wordss", "3"},
     bad_usage("an unknown argument \"--max-wordss\"")},
    {"single_dash", "1\na\n", {"-max-words", "3"}, bad_usage("an unknown argument \"-max-words\"")},
    {"flag_without_value", "1\na\n", {"--max-words"}, bad_usage("--max-words without its value")},
    {"value_not_a_number",
     "1\na\n",
     {"--max-words", "abc"},
     bad_flags("--max-words: \"abc\" is not a number from 0 to 999999999999999999")},
    {"negative_value",
     "1\na\n",
     {"--min-words", "-1"},
     bad_flags("--min-words: \"-1\" is not a number from 0 to 999999999999999999")},
    {"signed_value",
     "1\na\n",
     {"--max-length=+3"},
     bad_flags("--max-length: \"+3\" is not a number from 0 to 999999999999999999")},
    {"empty_value",
     "1\na\n",
     {"--max-words="},
     bad_flags("--max-words: \"\" is not a number from 0 to 999999999999999999")},
    {"odd_bytes_in_value",
     "1\na\n",
     {"--max-words", "1 \x01\xff"},
     bad_flags("--max-words: \"1\\x20\\x01\\xff\" is not a number from 0 to 999999999999999999")},
    {"colon_in_value",
     "1\na\n",
     {"--max-words", "1:"},
     bad_flags("--max-words: \"1:\" is not a number from 0 to 999999999999999999")},
    {"colon_in_least",
     "1\na\n",
     {"--min-words=:"},
     bad_flags("--min-words: \":\" is not a number from 0 to 999999999999999999")},
    {"slash_in_length",
     "1\na\n",
     {"--max-length", "/"},
     bad_flags("--max-length: \"/\" is not a number from 0 to 999999999999999999")},
    {"value_of_19_digits",
     "1\na\n",
     {"--max-words", "1000000000000000000"},
     bad_flags("--max-words: \"1000000000000000000\" is not a number from 0 to "
               "999999999999999999")},
    {"value_of_18_digits", "1\na\n", {"--max-length", "999999999999999999"}, valid()},
    {"least_above_most",
     "1\na\n",
     {"--min-words", "5", "--max-words", "3"},
     bad_flags("min-words 5 is above max-words 3")},
    {"least_above_default_most",
     "1\na\n",
     {"--min-words", "101"},
     bad_flags("min-words 101 is above max-words 100")},
};

class Format : public testing::TestWithParam<format_case> {};

TEST_P(Format, EveryValidator) {
  const format_case &c = GetParam();
  for (const build_info &v : all) {
    SCOPED_TRACE(v.binary);
    expect_input(v, checker_path(v), c.input, c.flags, c.want);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Format, testing::ValuesIn(format_cases), case_name);

// testlib's own flags, each with its value, dropped wherever they stand;
// to the other build they are unknown arguments. The outcomes are the
// testlib build's.
const format_case testlib_cases[] = {
    {"testset_and_group", "1\na\n", {"--testset", "tests", "--group", "1"}, valid()},
    {"every_flag",
     "1\na\n",
     {"--testOverviewLogFileName", "overview.log", "--testMarkupFileName", "markup", "--testCase",
      "3", "--testCaseFileName", "03"},
     valid()},
    {"among_our_flags",
     words(3),
     {"--group", "1", "--max-words", "2", "--testset", "tests"},
     invalid("line 1: the count 3 is above the most allowed, 2")},
    {"value_that_looks_like_a_flag",
     words(2),
     {"--group", "--max-words", "1"},
     bad_usage("an unknown argument \"1\"")},
    {"invalid_input_still_invalid",
     "1\nA\n",
     {"--testset", "tests"},
     invalid("line 2: the byte 0x41 where a lowercase letter must be")},
    {"last_without_value",
     "1\na\n",
     {"--testset", "tests", "--group"},
     bad_usage("--group without its value")},
    {"alone_without_value", "1\na\n", {"--testCase"}, bad_usage("--testCase without its value")},
};

class TestlibFlags : public testing::TestWithParam<format_case> {};

TEST_P(TestlibFlags, DroppedByTestlibOnly) {
  const format_case &c = GetParam();
  const build_info &testlib = find_build("validator-testlib"), &icpc = find_build("validator-icpc");
  {
    SCOPED_TRACE(testlib.binary);
    expect_input(testlib, checker_path(testlib), c.input, c.flags, c.want);
  }
  SCOPED_TRACE(icpc.binary);
  expect_input(icpc, checker_path(icpc), c.input, c.flags,
               bad_usage("an unknown argument \"" + c.flags[0] + "\""));
}

INSTANTIATE_TEST_SUITE_P(Cases, TestlibFlags, testing::ValuesIn(testlib_cases), case_name);

// OIOIOI's validator takes the test's file name first, and only there.
const format_case name_cases[] = {
    {"name_alone", "1\na\n", {"abc1a.in"}, valid()},
    {"name_then_flags", words(101), {"abc1a.in", "--max-words", "0"}, valid()},
    {"name_then_invalid",
     "1\nA\n",
     {"abc1a.in"},
     invalid("line 2: the byte 0x41 where a lowercase letter must be")},
    {"two_names",
     "1\na\n",
     {"abc1a.in", "abc1b.in"},
     bad_usage("an unknown argument \"abc1b.in\"")},
    {"name_after_flags",
     "1\na\n",
     {"--max-words", "5", "abc1a.in"},
     bad_usage("an unknown argument \"abc1a.in\"")},
};

class TestName : public testing::TestWithParam<format_case> {};

TEST_P(TestName, TakenByOioioiOnly) {
  const format_case &c = GetParam();
  const build_info &oioioi = find_build("validator-oioioi");
  expect_input(oioioi, checker_path(oioioi), c.input, c.flags, c.want);
}

INSTANTIATE_TEST_SUITE_P(Cases, TestName, testing::ValuesIn(name_cases), case_name);

// Each validator built here with other limits: min-words 2, max-words 3,
// max-length 4; and with a built-in max-words that is not a number, which
// is a judge error whatever the flags.
const format_case built_in_cases[] = {
    {"within", "2\nabcd\nab\n", {}, valid()},
    {"below_least", "1\na\n", {}, invalid("line 1: the count 1 is below the least allowed, 2")},
    {"above_most", words(4), {}, invalid("line 1: the count 4 is above the most allowed, 3")},
    {"too_long",
     "2\nab\nabcde\n",
     {},
     invalid("line 3: the word is longer than the most allowed, 4")},
    {"flag_lowers_least", "1\na\n", {"--min-words", "1"}, valid()},
    {"flag_lifts_most", words(4), {"--max-words=0"}, valid()},
    {"flag_lifts_length", "2\nab\nabcde\n", {"--max-length", "0"}, valid()},
    {"flag_least_above_built_in_most",
     words(4),
     {"--min-words", "4"},
     bad_flags("min-words 4 is above max-words 3")},
};

const std::string bad_built_in =
    "CHECKER_MAX_WORDS: \"1x\" is not a number from 0 to 999999999999999999";

class BuiltIn : public testing::TestWithParam<format_case> {};

TEST_P(BuiltIn, FlagsOverBuiltInLimits) {
  const format_case &c = GetParam();
  for (const build_info &v : all) {
    std::string limits = LIMITS_DIR "/" + v.binary + "-limits";
    std::string bad = LIMITS_DIR "/" + v.binary + "-bad-limit";
    {
      SCOPED_TRACE(limits);
      expect_input(v, limits, c.input, c.flags, c.want);
    }
    SCOPED_TRACE(bad);
    expect_input(v, bad, c.input, c.flags, bad_flags(bad_built_in));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BuiltIn, testing::ValuesIn(built_in_cases), case_name);

// Standard input that cannot be read is invalid; a closed one reads as
// empty.
TEST(FormatInput, UnreadableOrClosed) {
  scratch_dir dir;
  std::string file = dir.put("input", "1\na\n");
  struct {
    in_from in;
    std::string path, line;
  } const cases[] = {
      {in_from::write_only, file, "line 1: the input cannot be read: Bad file descriptor"},
      {in_from::file, dir.path(), "line 1: the input cannot be read: Is a directory"},
      {in_from::closed, "", "line 1: the file is empty"},
  };
  for (const build_info &v : all)
    for (const auto &c : cases) {
      SCOPED_TRACE(v.binary + " on " + (c.path.empty() ? "a closed stdin" : c.path));
      run_options opts;
      opts.in = c.in;
      opts.in_path = c.path;
      expect_run(v, checker_path(v), {}, opts, invalid(c.line));
    }
}

// Sanitizer builds cannot start in a small address space, and the
// validators under test are built as this test is.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

// A word of 10^7 letters and a million words, each read in an address space
// smaller than the input; in sanitizer builds, without that limit.
TEST(FormatInput, LargeInputInBoundedMemory) {
  run_options opts;
  opts.address_space = sanitized ? 0 : 8 << 20;
  opts.in = in_from::pipe;
  const std::string word(10000000, 'q');
  const struct {
    std::string input;
    std::vector<std::string> flags;
    expected want;
  } cases[] = {
      {"1\n" + word + "\n", {"--max-length", "0"}, valid()},
      {"1\n" + word + "Q\n",
       {"--max-length", "0"},
       invalid("line 2: the byte 0x51 where a lowercase letter or the line end must be")},
      {"2\n" + word + "\n" + word + "\n", {"--max-length", "10000000"}, valid()},
      {"1\n" + word + "q\n",
       {"--max-length", "10000000"},
       invalid("line 2: the word is longer than the most allowed, 10000000")},
      {words(1000000), {"--max-words", "0"}, valid()},
  };
  for (const build_info &v : all)
    for (const auto &c : cases) {
      SCOPED_TRACE(v.binary + ", " + std::to_string(c.input.size()) + " bytes");
      opts.in_bytes = c.input;
      expect_run(v, checker_path(v), c.flags, opts, c.want);
    }
}

} // namespace
