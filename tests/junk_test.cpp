// Contestant outputs that are not what the task asks for, and the same junk
// where the input file's word count should be: each gets its exact verdict.
#include "e2e.h"

#include <random>
#include <stdexcept>

namespace {

class Junk : public testing::TestWithParam<verdict_case> {};
TEST_P(Junk, Exact) { expect_case(GetParam()); }

// mt19937 output is fixed by the standard, so these bytes are the same everywhere.
std::string random_kib() {
  std::mt19937 gen(4);
  std::string s(1024, '\0');
  for (auto &c : s)
    c = static_cast<char>(gen() & 0xFF);
  return s;
}

bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The random bytes as an alphabet token: rejected at its first foreign byte.
std::string random_as_alphabet() {
  std::string r = random_kib();
  std::size_t p = 0;
  while (p < r.size() && is_space(r[p]))
    ++p;
  for (; p < r.size() && !is_space(r[p]); ++p)
    if (r[p] < 'a' || r[p] > 'z')
      return unrecognized(r[p]);
  throw std::logic_error("the random token is all letters");
}

// The random bytes as a count; they must not begin with a number.
std::string random_as_count() {
  std::string r = random_kib();
  std::size_t p = 0;
  while (p < r.size() && is_space(r[p]))
    ++p;
  if (r[p] == '+' || r[p] == '-' || (r[p] >= '0' && r[p] <= '9'))
    throw std::logic_error("the random bytes begin with a number");
  return r + "\nb\na\n";
}

// The letters cycling from 'a'; a length past 26 fails at 'a', whose last
// position is the greatest multiple of 26 below the length.
unsigned char last_a_rank(std::size_t len) {
  return static_cast<unsigned char>('a' + (len - 1) / 26 * 26);
}

std::string letters(std::size_t len) {
  std::string s(len, 'a');
  for (std::size_t i = 0; i < len; i++)
    s[i] = abc[i % 26];
  return s;
}

// Every byte that is no whitespace, over and over: each piece of a verdict
// token read must be matched against its own place in the answer's.
std::string varied(std::size_t len) {
  std::string s;
  for (int c = 0; s.size() < len; c = (c + 1) % 256)
    if (!is_space(c))
      s += static_cast<char>(c);
  return s;
}

std::string varied_late_byte_differs(std::size_t len) {
  std::string s = varied(len);
  s[len - 1000] = s[len - 1000] == 'x' ? 'y' : 'x';
  return s;
}

const std::string yes = "Yes\n", sorted = "2\na\nb\n", plain = "Yes\n" + abc + "\n";
const std::string ten_million(10'000'000, 'Y');

const verdict_case output_cases[] = {
    {"empty", sorted, "", yes, "100", wrong_answer},
    {"whitespace_only", sorted, times(" \t\n\v\f\r", 100), yes, "100", wrong_answer},
    {"random_kib", sorted, random_kib, yes, "100", wrong_answer},
    {"random_kib_as_alphabet", sorted, [] { return yes + random_kib(); }, yes, "100",
     random_as_alphabet},
    {"nul_inside_verdict", sorted, "Ye\0s\n"s + abc, yes, "100", wrong_answer},
    {"nul_after_verdict", sorted, "Yes\0\n"s + abc, yes, "100", wrong_answer},
    {"nul_only", sorted, "\0\0\0"s, yes, "100", wrong_answer},
    {"nul_inside_alphabet", sorted, yes + "abc\0"s + abc.substr(3), yes, "100", unrecognized(0)},
    {"nul_right_after_alphabet", sorted, yes + abc + "\0"s, yes, "100", unrecognized(0)},
    {"nul_tokens_after_alphabet", sorted, plain + "\0\0 \0"s, yes, "100", accepted()},
    {"separators_after_verdict", sorted, "Yes\x1C\x1D\x1E\x1F\n" + abc, yes, "100", wrong_answer},
    {"high_bytes_as_verdict", sorted, "\x80\xFF\n" + abc, yes, "100", wrong_answer},
    {"high_bytes_as_alphabet", sorted, yes + "\xFF\xFE" + abc, yes, "100", unrecognized(0xFF)},
    {"bom_before_verdict", sorted, "\xEF\xBB\xBFYes\n" + abc, yes, "100", wrong_answer},
    {"bom_before_alphabet", sorted, yes + "\xEF\xBB\xBF" + abc, yes, "100", unrecognized(0xEF)},
    {"crlf", sorted, "Yes\r\n" + abc + "\r\n", yes, "100", accepted()},
    {"no_final_newline", sorted, yes + abc, yes, "100", accepted()},
    {"cut_inside_alphabet", sorted, yes + "abcdefghijkl", yes, "100", unrecognized(0)},
    {"letters_25", sorted, yes + letters(25), yes, "100", unrecognized(0)},
    {"letters_27", sorted, yes + letters(27), yes, "100", unrecognized(last_a_rank(27))},
    {"letters_256", sorted, yes + letters(256), yes, "100", unrecognized(last_a_rank(256))},
    {"letters_257", sorted, yes + letters(257), yes, "100", unrecognized(last_a_rank(257))},
    {"letters_million", sorted, [] { return yes + letters(1'000'000); }, yes, "100",
     unrecognized(last_a_rank(1'000'000))},
    {"letters_million_then_hash", sorted, [] { return yes + letters(1'000'000) + "#"; }, yes, "100",
     unrecognized('#')},
    {"capitalised_alphabet", sorted, yes + "Abcdefghijklmnopqrstuvwxyz", yes, "100",
     unrecognized('A')},
    {"capitalised_verdict", sorted, "YES\n" + abc, yes, "100", wrong_answer},
    {"alphabet_split_by_space", sorted, yes + "abcdefghijklm nopqrstuvwxyz", yes, "100",
     unrecognized(0)},
    {"million_newlines", sorted, std::string(1'000'000, '\n'), yes, "100", wrong_answer},
    {"million_newlines_then_answer", sorted, [] { return std::string(1'000'000, '\n') + plain; },
     yes, "100", accepted()},
    {"verdict_of_ten_million", sorted, [] { return ten_million + "\n" + abc; }, yes, "100",
     wrong_answer},
    {"answer_prefix_then_ten_million", sorted, [] { return "Yes" + ten_million + "\n" + abc; }, yes,
     "100", wrong_answer},
    {"ten_million_matching", sorted, [] { return ten_million + "\n" + abc; },
     [] { return ten_million; }, "100", accepted()},
    {"ten_million_one_short", sorted, [] { return ten_million.substr(1) + "\n" + abc; },
     [] { return ten_million; }, "100", wrong_answer},
    {"ten_million_one_long", sorted, [] { return ten_million + "Y\n" + abc; },
     [] { return ten_million; }, "100", wrong_answer},
    {"ten_million_last_differs", sorted, [] { return ten_million.substr(1) + "y\n" + abc; },
     [] { return ten_million; }, "100", wrong_answer},
    // Across the first read of 4 KiB and the doubled ones after it.
    {"varied_matching", sorted, [] { return varied(20000) + "\n" + abc; },
     [] { return varied(20000); }, "100", accepted()},
    {"varied_late_byte_differs", sorted,
     [] { return varied_late_byte_differs(20000) + "\n" + abc; }, [] { return varied(20000); },
     "100", wrong_answer},
    {"int_max_plus_one", sorted, "2147483648\n" + abc, yes, "100", wrong_answer},
    {"int64_max_plus_one", sorted, "9223372036854775808\n" + abc, yes, "100", wrong_answer},
    {"googol", sorted, "1" + std::string(100, '0') + "\n" + abc, yes, "100", wrong_answer},
    {"minus_zero", sorted, "-0\n" + abc, yes, "100", wrong_answer},
    {"nan", sorted, "NaN\n" + abc, yes, "100", wrong_answer},
    {"inf", sorted, "inf\n" + abc, yes, "100", wrong_answer},
    // Verdict tokens are bytes, never numbers.
    {"minus_zero_against_zero", sorted, "-0\n" + abc, "0\n", "100", wrong_answer},
    {"plus_one_against_one", sorted, "+1\n" + abc, "1\n", "100", wrong_answer},
    {"huge_number_matching", sorted, "9223372036854775808\n" + abc, "9223372036854775808\n", "100",
     accepted()},
    {"nan_matching", sorted, "NaN\n" + abc, "NaN\n", "100", accepted()},
    {"number_as_alphabet", sorted, yes + "2147483648", yes, "100", unrecognized('2')},
};
INSTANTIATE_TEST_SUITE_P(Output, Junk, testing::ValuesIn(output_cases), case_name);

// Words b, a follow most counts: read, they are out of order.
const verdict_case count_cases[] = {
    {"empty", "", plain, yes, "100", accepted()},
    {"whitespace_only", times(" \t\n\v\f\r", 100), plain, yes, "100", accepted()},
    {"random_kib", random_as_count, plain, yes, "100", accepted()},
    {"nul_before", "\0 2\nb\na\n"s, plain, yes, "100", accepted()},
    {"nul_right_after", "3\0 b\na\n"s, plain, yes, "100", not_ordered(2, 3)},
    {"high_byte_before", "\x80 2\nb\na\n", plain, yes, "100", accepted()},
    {"high_byte_right_after", "3\x80\na\nb\n", plain, yes, "100", not_ordered(1, 2),
     wrong_yes(wrong_bytes(1, 1))},
    {"bom",
     "\xEF\xBB\xBF"
     "2\nb\na\n",
     plain, yes, "100", accepted()},
    {"crlf", "2\r\nb\r\na\r\n", plain, yes, "100", not_ordered(1, 2)},
    {"no_final_newline", "2\nb\na", plain, yes, "100", not_ordered(1, 2)},
    {"cut_inside_words", "5\na\nb\nc", plain, yes, "100", not_ordered(1, 4),
     wrong_yes(missing_after(3))},
    {"letters_million", [] { return letters(1'000'000) + "\n2\nb\na\n"; }, plain, yes, "100",
     accepted()},
    {"capitalised", "ABC 2\nb\na\n", plain, yes, "100", accepted()},
    {"million_newlines", std::string(1'000'000, '\n'), plain, yes, "100", accepted()},
    {"million_newlines_then_count", [] { return std::string(1'000'000, '\n') + "2\nb\na\n"; },
     plain, yes, "100", not_ordered(1, 2)},
    {"ten_million_ones", [] { return std::string(10'000'000, '1') + "\nb\na\n"; }, plain, yes,
     "100", accepted()},
    {"ten_million_zeros_then_two", [] { return std::string(10'000'000, '0') + "2\nb\na\n"; }, plain,
     yes, "100", not_ordered(1, 2)},
    {"minus_ten_million_zeros_then_int_max",
     [] { return std::string("-").append(10'000'000, '0') + "2147483647\nc\nb\na\n"; }, plain, yes,
     "100", accepted()},
    {"int_max_plus_one", "2147483648\nb\na\n", plain, yes, "100", accepted()},
    {"int64_max_plus_one", "9223372036854775808\nb\na\n", plain, yes, "100", accepted()},
    // 2^64 + 2: a count that wraps round would read the two words.
    {"two_to_the_64_plus_two", "18446744073709551618\nb\na\n", plain, yes, "100", accepted()},
    {"int64_min_minus_one", "-9223372036854775809\nb\na\n", plain, yes, "100", accepted()},
    {"googol", "1" + std::string(100, '0') + "\nb\na\n", plain, yes, "100", accepted()},
    {"minus_zero", "-0\nb\na\n", plain, yes, "100", accepted()},
    {"nan", "NaN\nb\na\n", plain, yes, "100", accepted()},
    {"inf", "inf\nb\na\n", plain, yes, "100", accepted()},
};
INSTANTIATE_TEST_SUITE_P(Count, Junk, testing::ValuesIn(count_cases), case_name);

} // namespace
