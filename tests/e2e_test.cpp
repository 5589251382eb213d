// End to end: every build on fixture files, each judged in its convention by
// what the classic build's stdout (and, for the others, a judge error's
// reason) says.
#include "e2e.h"

#include <algorithm>
#include <dirent.h>
#include <random>
#include <sys/stat.h>
#include <vector>

namespace {

// Each row of the tables below becomes one test of this fixture: INSTANTIATE_TEST_SUITE_P hands
// the row over as the parameter, case_name names the test, and expect_case runs and judges it. A
// new case therefore needs only a new row. The row's fields are, in order, its name, the input,
// output and answer files, the score, the classic stdout and, where there is one, the reason the
// other builds give.
class Verdict : public testing::TestWithParam<verdict_case> {};
TEST_P(Verdict, Exact) { expect_case(GetParam()); }

// Builds an output file that says Yes and then gives its alphabet as the second token. Rows that
// test other spacing or a missing final newline spell the text out instead.
std::string out(const std::string &alphabet) { return "Yes\n" + alphabet + "\n"; }

const std::string no_token = "the answer file holds no token";

// The whole sequence: verdict tokens, the "No" path, what is never read, and
// how the three files are laid out.
const verdict_case driver_cases[] = {
    {"no_leaves_input_unread", "3\nb\nc\na\n", "No\n", "No\n", "100", "100\nAccepted\n"s,
     wrong_no("bca" + abc.substr(3))},
    {"no_then_junk_tokens", none, "No\n#?! 12\n", "No\n", "100", accepted()},
    {"no_against_yes", "1\na\n", "No\n", "Yes\n", "100", "0\nWrong answer\n"s},
    {"yes_against_no", "1\na\n", out(abc), "No\n", "100", wrong_answer, wrong_no(abc)},
    {"lower_case_no", none, "no\n", "No\n", "100", wrong_answer},
    {"upper_case_no", none, "NO\n", "No\n", "100", wrong_answer},
    {"trailing_byte", none, "No.\n", "No\n", "100", wrong_answer},
    {"prefix_of_answer", "", "Ye " + abc, "Yes\n", "100", wrong_answer},
    {"answer_is_prefix", "", "Yess " + abc, "Yes\n", "100", wrong_answer},
    {"any_common_token_checks_alphabet", "2\nb a\n", "Possible\n" + abc, "Possible\n", "100",
     not_ordered(1, 2)},
    {"upper_no_is_not_no", "2\nb a\n", "NO\n" + abc, "NO\n", "100", not_ordered(1, 2)},
    {"lower_no_is_not_no", "2\nb a\n", "no\n" + abc, "no\n", "100", not_ordered(1, 2)},
    {"answer_tokens_after_first_unread", "1\na\n", out(abc), "Yes\nNo\nzzz\n", "100", accepted(),
     "the answer's alphabet: Wrong dictionary - unrecognized letter N"},
    {"output_tokens_after_alphabet_unread", "2\na\nb\n", out(abc) + zyx + " #\n", "Yes\n", "100",
     accepted()},
    {"both_empty_reach_alphabet", "1\na\n", "", "", "100",
     "0\nWrong dictionary - unrecognized letter \0\n"s, no_token},
    {"both_blank_reach_alphabet", "1\na\n", " \r\n\t", "\n\n", "100", unrecognized(0), no_token},
    {"empty_answer", "1\na\n", out(abc), "", "100", wrong_answer, no_token},
    {"empty_output", "1\na\n", "", "Yes\n", "100", wrong_answer},
    {"no_final_newlines", "2\na b", "Yes\n" + abc, "Yes", "100", accepted()},
    {"words_read_after_unterminated_alphabet", "2\nb a", "Yes " + abc, "Yes", "100",
     not_ordered(1, 2)},
    {"crlf_no", none, "No\r\n", "No\r\n", "100", accepted()},
    {"crlf_answer_plain_output", none, "No\n", "No\r\n", "100", accepted()},
    {"crlf_everywhere", "3\r\na\r\nb\r\nc\r\n", "Yes\r\n" + abc + "\r\n", "Yes\r\n", "100",
     accepted()},
    {"crlf_words_unsorted", "3\r\na\r\nc\r\nb\r\n", "Yes\r\n" + abc + "\r\n", "Yes\r\n", "100",
     not_ordered(2, 3)},
    {"bom_in_answer", "", "No\n", "\xEF\xBB\xBFNo\n", "100", wrong_answer},
    {"bom_in_both_is_not_no", "1\na\n", "\xEF\xBB\xBFNo\n", "\xEF\xBB\xBFNo\n", "100",
     unrecognized(0)},
    {"bom_before_count",
     "\xEF\xBB\xBF"
     "2\nb\na\n",
     out(abc), "Yes\n", "100", accepted()},
    {"mixed_whitespace", "\v3\f\fc\t\t\n\nb\r\n a", " \t Yes\v\f" + abc + "\n\n", "\n\nYes\t",
     "100", not_ordered(1, 2)},
    {"all_on_one_line", "3 a b c", "Yes " + abc, "Yes", "100", accepted()},
};
INSTANTIATE_TEST_SUITE_P(Driver, Verdict, testing::ValuesIn(driver_cases), case_name);

// A letter's rank is 'a' plus its last position, and 0 if it is not named; the lowest letter whose
// rank falls outside a to z is reported by that rank's low byte. In extra_a the second 'a' stands
// at 26, and 97 + 26 = 123 is '{'. With 256 letters 'z' ends at 255, and 352 - 256 = 96 is '`'. At
// 256 the low byte is 'a' again, yet the letter must still be rejected. A byte that is no letter
// is reported as itself, ahead of any rank.
const verdict_case alphabet_cases[] = {
    {"plain", "2\nab\nba\n", out(abc), "Yes\n", "100", accepted()},
    {"reversed", "3\nc\nb\na\n", out(zyx), "Yes\n", "100", accepted()},
    {"reversed_rejects_plain_order", "2\na\nb\n", out(zyx), "Yes\n", "100", not_ordered(1, 2)},
    {"swapped_ba_ab", "2\nba\nab\n", out("bacdefghijklmnopqrstuvwxyz"), "Yes\n", "100", accepted()},
    {"swapped_ab_ba", "2\nab\nba\n", out("bacdefghijklmnopqrstuvwxyz"), "Yes\n", "100",
     not_ordered(1, 2)},
    {"rotated", "4\nm\nz\na\nl\n", out("mnopqrstuvwxyzabcdefghijkl"), "Yes\n", "100", accepted()},
    {"rotated_rejects", "2\na\nm\n", out("mnopqrstuvwxyzabcdefghijkl"), "Yes\n", "100",
     not_ordered(1, 2)},
    {"missing", "1\na\n", "Yes\n", "Yes\n", "100", unrecognized(0)},
    {"a_to_y", "1\na\n", out(abc.substr(0, 25)), "Yes\n", "100", unrecognized(0)},
    {"b_to_z", "1\na\n", out(abc.substr(1)), "Yes\n", "100", unrecognized(0)},
    {"letter_twice_in_26", "1\na\n", out(abc.substr(0, 25) + "a"), "Yes\n", "100", unrecognized(0)},
    {"extra_a", "1\na\n", out(abc + "a"), "Yes\n", "100", unrecognized('{')},
    {"extra_m", "1\na\n", out(abc + "m"), "Yes\n", "100", unrecognized('{')},
    {"failing_letter_nearest_a_decides", "1\na\n", out(abc + "zm"), "Yes\n", "100",
     unrecognized('|')},
    {"rank_0x7f", "1\na\n", out(a_at(30)), "Yes\n", "100", unrecognized(0x7F)},
    {"rank_0x80", "1\na\n", out(a_at(31)), "Yes\n", "100", unrecognized(0x80)},
    {"rank_0xff", "1\na\n", out(a_at(158)), "Yes\n", "100", unrecognized(0xFF)},
    {"rank_0x00", "1\na\n", out(a_at(159)), "Yes\n", "100", unrecognized(0)},
    {"rank_newline", "1\na\n", out(a_at(169)), "Yes\n", "100",
     "0\nWrong dictionary - unrecognized letter \n\n"s},
    {"256_letters", "1\na\n", out(abc + std::string(230, 'z')), "Yes\n", "100", unrecognized('`')},
    {"257_letters_do_not_wrap", "1\na\n", out(abc + std::string(231, 'z')), "Yes\n", "100",
     unrecognized('a')},
    {"a_at_256_does_not_wrap", "1\na\n", out(abc + std::string(231, 'a')), "Yes\n", "100",
     unrecognized('a')},
    {"256_then_reversed", "1\na\n", out(std::string(256, 'q') + zyx), "Yes\n", "100",
     unrecognized('z')},
    {"256_then_plain", "1\na\n", out(std::string(256, 'q') + abc), "Yes\n", "100",
     unrecognized('a')},
    {"rank_space", "1\na\n", out(a_at(191)), "Yes\n", "100", unrecognized(' ')},
    {"capitals", "1\na\n", out("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "Yes\n", "100", unrecognized('A')},
    {"capital_first", "1\na\n", out("A" + abc.substr(1)), "Yes\n", "100", unrecognized('A')},
    {"hash_after_26", "1\na\n", out(abc + "#"), "Yes\n", "100", unrecognized('#')},
    {"foreign_alone", "1\na\n", out("#"), "Yes\n", "100", unrecognized('#')},
    {"first_foreign_decides", "1\na\n", out("ab#C" + abc), "Yes\n", "100", unrecognized('#')},
    {"digit", "1\na\n", out("a1" + abc.substr(1)), "Yes\n", "100", unrecognized('1')},
    // The lowest byte the other builds write as itself, and their escape byte.
    {"bang", "1\na\n", out("abc!" + abc.substr(3)), "Yes\n", "100", unrecognized('!')},
    {"backslash", "1\na\n", out("abc\\" + abc.substr(3)), "Yes\n", "100", unrecognized('\\')},
    {"just_below_a", "1\na\n", out(abc.substr(0, 13) + "`" + abc.substr(13)), "Yes\n", "100",
     unrecognized('`')},
    {"just_above_z", "1\na\n", out(abc.substr(0, 13) + "{" + abc.substr(13)), "Yes\n", "100",
     unrecognized('{')},
    // Were the NUL passed over, 'z' would stand at 26 and fail with '{'.
    {"nul_inside", "1\na\n", out(abc.substr(0, 13) + "\0"s + abc.substr(13)), "Yes\n", "100",
     unrecognized(0)},
    {"nul_after_26", "1\na\n", out(abc + "\0"s), "Yes\n", "100", unrecognized(0)},
    // The information separators split nothing.
    {"byte_0x1c", "1\na\n", out(abc.substr(0, 13) + "\x1C" + abc.substr(13)), "Yes\n", "100",
     unrecognized(0x1C)},
    {"byte_0x1f", "1\na\n", out(abc.substr(0, 13) + "\x1F" + abc.substr(13)), "Yes\n", "100",
     unrecognized(0x1F)},
    {"byte_0x80", "1\na\n", out(abc.substr(0, 5) + "\x80" + abc.substr(5)), "Yes\n", "100",
     unrecognized(0x80)},
    {"byte_0xff", "1\na\n", out(abc.substr(0, 5) + "\xFF" + abc.substr(5)), "Yes\n", "100",
     unrecognized(0xFF)},
    {"utf8", "1\na\n", out("\xC3\xA9" + abc), "Yes\n", "100", unrecognized(0xC3)},
    // Past the first stride of letters, and deep inside a long one.
    {"foreign_after_300", "1\na\n", out(std::string(300, 'a') + "#"), "Yes\n", "100",
     unrecognized('#')},
    {"foreign_deep_inside", "1\na\n", out(std::string(1000, 'b') + "{" + std::string(1000, 'c')),
     "Yes\n", "100", unrecognized('{')},
    {"foreign_at_stride_end", "1\na\n", out(std::string(255, 'b') + "~" + abc), "Yes\n", "100",
     unrecognized('~')},
    {"split_by_space", "1\na\n", out("abcdefghijklm nopqrstuvwxyz"), "Yes\n", "100",
     unrecognized(0)},
    {"cut_short", "1\na\n", "Yes\nabcdefghijklm", "Yes\n", "100", unrecognized(0)},
    {"same_line_as_verdict", "1\na\n", "Yes " + abc, "Yes\n", "100", accepted()},
};
INSTANTIATE_TEST_SUITE_P(Alphabet, Verdict, testing::ValuesIn(alphabet_cases), case_name);

// Long tokens read in several pieces: the lowest letter past position 25
// decides, with its last position, wherever the pieces break.
unsigned char rank_at(std::size_t p) { return static_cast<unsigned char>('a' + p); }
// Filler that is itself out of range past position 25 but lies above 'a' and 'b', so a single 'a'
// or 'b' among it still decides the message.
std::string cs(std::size_t k) { return std::string(k, 'c'); }

// The large files come from lambdas rather than ready strings. In the first row 'b' is last seen
// at 26 + 5000 = 5026, so the byte reported is (97 + 5026) mod 256 = 3, although the 'c' run goes
// on for another 100000 letters. An implementation that kept only the last piece's findings, or
// only the last bad letter, would report something else.
const verdict_case long_alphabet_cases[] = {
    {"lowest_last_in_an_earlier_piece", "1\na\n",
     [] { return out(abc + cs(5000) + "b" + cs(100000)); }, "Yes\n", "100",
     unrecognized(rank_at(26 + 5000))},
    {"lower_letter_in_a_later_piece", "1\na\n",
     [] { return out(abc + cs(5000) + "b" + cs(20000) + "a" + cs(50000)); }, "Yes\n", "100",
     unrecognized(rank_at(26 + 5000 + 1 + 20000))},
    {"lowest_again_in_a_later_piece", "1\na\n",
     [] { return out(abc + std::string(100, 'b') + cs(30000) + "b" + cs(5)); }, "Yes\n", "100",
     unrecognized(rank_at(26 + 100 + 30000))},
    // "Yes\n" takes 4 bytes, so this 'b' is the first byte of the second read.
    {"lowest_at_a_piece_start", "1\na\n", [] { return out(abc + cs(4092 - 26) + "b" + cs(10000)); },
     "Yes\n", "100", unrecognized(rank_at(4092))},
    {"unnamed_letter_below_the_lowest", "1\na\n", [] { return out(abc.substr(1) + cs(100000)); },
     "Yes\n", "100", unrecognized(0)},
    {"one_letter_repeated", "1\na\n", [] { return out(abc + std::string(300000, 'a')); }, "Yes\n",
     "100", unrecognized(rank_at(26 + 300000 - 1))},
};
INSTANTIATE_TEST_SUITE_P(LongAlphabet, Verdict, testing::ValuesIn(long_alphabet_cases), case_name);

// Fixed-width base-26 numerals: plain byte order is numeric order.
std::string numeral(long v) {
  // Five digits reach 26^5 = 11881376, well above the 2000000 that million_words needs. Starting
  // from all 'a', the zero digit, pads small values, and without equal widths byte order would no
  // longer match numeric order.
  std::string s(5, 'a');
  // Digits are filled from the last to the first: 27 gives 27 % 26 = 1, then 27 / 26 = 1, so
  // "aaabb".
  for (int i = 4; i >= 0; i--, v /= 26)
    s[i] = static_cast<char>('a' + v % 26);
  return s;
}

// Word k is the even number 2k, so the list rises strictly. The misplaced word is 600001 instead,
// which fits only between words 300000 and 300001. Put at 700000, it is smaller than word 300001
// and everything after it up to there, hence the pair (300001, 700000). Passing 0 misplaces
// nothing, since k starts at 1.
std::string million_words(long misplaced) {
  std::string s = "1000000\n";
  // The count line takes 8 bytes and each word 6 with its line feed, 6000008 in all, so the string
  // grows without reallocating.
  s.reserve(6'100'000);
  for (long k = 1; k <= 1'000'000; k++)
    s += numeral(k == misplaced ? 2 * 300'000 + 1 : 2 * k) + "\n";
  return s;
}

// These must stay above the tables that use them: globals in one source file are initialized in
// order of definition, and a table built earlier would copy strings not yet constructed.
const std::string plain = out(abc), reversed = out(zyx);

// The pair expected is the first word that is greater than some later word, with the first such
// later word. In equal_ends_skipped word 1 equals word 5, which is no fault, so 'b' at 2 against
// 'a' at 5 decides. Words the count promises but the file lacks are empty and so smaller than any
// real word: with count 3 and words b and c, the pair is (1, 3). The last field is given where no
// alphabet at all could order the words, so that the answer's Yes is itself wrong.
const verdict_case word_cases[] = {
    {"b_c_a", "3\nb\nc\na\n", plain, "Yes\n", "100", not_ordered(1, 3)},
    {"a_c_b", "3\na\nc\nb\n", plain, "Yes\n", "100", not_ordered(2, 3)},
    {"c_b_a", "3\nc\nb\na\n", plain, "Yes\n", "100", not_ordered(1, 2)},
    {"equal_ends_skipped", "5\na\nb\nc\nd\na\n", plain, "Yes\n", "100", not_ordered(2, 5),
     wrong_yes(puts(1, 'a', 'b') + ", " + puts(2, 'b', 'c') + ", " + puts(3, 'c', 'd') + ", " +
               puts(4, 'd', 'a'))},
    {"duplicates", "3\na\na\nb\n", plain, "Yes\n", "100", accepted()},
    {"word_then_prefix", "2\nab\na\n", plain, "Yes\n", "100", not_ordered(1, 2),
     wrong_yes(proper_prefix(1))},
    {"prefix_then_word", "2\na\nab\n", plain, "Yes\n", "100", accepted()},
    {"two_digit_numbers", "10\na\nb\nc\nd\ne\nf\ng\nh\ny\nx\n", plain, "Yes\n", "100",
     not_ordered(9, 10)},
    {"count_one", "1\nz\n", plain, "Yes\n", "100", accepted()},
    {"count_zero", "0\nb\na\n", plain, "Yes\n", "100", accepted()},
    {"count_negative", "-2\nb\na\n", plain, "Yes\n", "100", accepted()},
    {"count_min", "-2147483648\nb\na\n", plain, "Yes\n", "100", accepted()},
    {"fewer_words_than_count", "3\nb\nc\n", plain, "Yes\n", "100", not_ordered(1, 3),
     wrong_yes(missing_after(2))},
    {"count_without_words", "2\n", plain, "Yes\n", "100", accepted()},
    {"more_words_than_count", "3\na\nb\nc\na\n", plain, "Yes\n", "100", accepted()},
    {"count_max_three_words", "2147483647\na\nb\nc\n", plain, "Yes\n", "100", not_ordered(1, 4),
     wrong_yes(missing_after(3))},
    {"count_max_three_words_unsorted", "2147483647\nc\nb\na\n", plain, "Yes\n", "100",
     not_ordered(1, 2), wrong_yes(missing_after(3))},
    {"count_max_no_words", "2147483647\n", plain, "Yes\n", "100", accepted()},
    {"count_beyond_max_reads_nothing_more", "2147483648\nb\na\n", plain, "Yes\n", "100",
     accepted()},
    {"count_twelve_nines", "999999999999\nb\na\n", plain, "Yes\n", "100", accepted()},
    {"count_below_min", "-2147483649\nb\na\n", plain, "Yes\n", "100", accepted()},
    {"count_plus", "+3\nc\nb\na\n", plain, "Yes\n", "100", not_ordered(1, 2)},
    {"count_leading_zeros", "007\na\nb\nc\nd\ne\nf\na\n", plain, "Yes\n", "100", not_ordered(2, 7),
     wrong_yes(puts(1, 'a', 'b') + ", " + puts(2, 'b', 'c') + ", " + puts(3, 'c', 'd') + ", " +
               puts(4, 'd', 'e') + ", " + puts(5, 'e', 'f') + ", " + puts(6, 'f', 'a'))},
    {"count_runs_into_word", "12abc\nb\n", plain, "Yes\n", "100", not_ordered(1, 3),
     wrong_yes(missing_after(2))},
    // The bytes just past '9' and just below '0' end the count: word 1 is ":"
    // or "/", before "b". Read as digits they would make the count 40 or 29.
    {"count_then_colon", "3:\nb\na\n", plain, "Yes\n", "100", not_ordered(2, 3)},
    {"count_then_slash", "3/\nb\na\n", plain, "Yes\n", "100", not_ordered(2, 3)},
    {"count_decimal_point", "3.5\nb\na\n", plain, "Yes\n", "100", not_ordered(2, 3)},
    {"count_hex", "0x10\nb\na\n", plain, "Yes\n", "100", accepted()},
    {"count_sign_then_space", "- 5\nb\na\n", plain, "Yes\n", "100", accepted()},
    {"count_letters", "abc\nb\na\n", plain, "Yes\n", "100", accepted()},
    {"hundred_equal", "100\n" + times("qq\n", 100), plain, "Yes\n", "100", accepted()},
    {"past_a_hundred", "101\n" + times("b\n", 100) + "a\n", plain, "Yes\n", "100",
     not_ordered(1, 101)},
    {"prefix_reversed", "2\nba\nb\n", reversed, "Yes\n", "100", not_ordered(1, 2),
     wrong_yes(proper_prefix(1))},
    {"foreign_kept_reversed", "2\nb#\na#\n", reversed, "Yes\n", "100", accepted()},
    {"foreign_kept_reversed_rejects", "2\na#\nb#\n", reversed, "Yes\n", "100", not_ordered(1, 2)},
    // Raw bytes would put "aA" first; translated it is "zA", after "a{".
    {"foreign_among_translated", "3\nzA\nz{\naA\n", reversed, "Yes\n", "100", accepted()},
    {"capital_before_letter", "2\nA\na\n", plain, "Yes\n", "100", accepted()},
    {"letter_before_capital", "2\na\nA\n", plain, "Yes\n", "100", not_ordered(1, 2),
     wrong_yes(wrong_bytes(1, 1))},
    {"high_byte_after_letters", "2\nz\n\x80\n", plain, "Yes\n", "100", accepted()},
    {"high_byte_unsigned", "2\n\x80\nz\n", plain, "Yes\n", "100", not_ordered(1, 2),
     wrong_yes(wrong_bytes(1, 1))},
    {"high_bytes_ordered", "2\n\xFF\n\x80\n", plain, "Yes\n", "100", not_ordered(1, 2),
     wrong_yes(wrong_bytes(1, 1))},
    {"nul_in_word", "2\na\0b\nab\n"s, plain, "Yes\n", "100", accepted()},
    {"nul_extends_prefix", "2\na\0\na\n"s, plain, "Yes\n", "100", not_ordered(1, 2),
     wrong_yes(proper_prefix(1))},
    {"long_words",
     [] { return "2\n" + std::string(999'999, 'a') + "b\n" + std::string(1'000'000, 'a'); }, plain,
     "Yes\n", "100", not_ordered(1, 2)},
    {"long_words_on_one_line", "2 " + std::string(300, 'a') + " " + std::string(300, 'b'), plain,
     "Yes\n", "100", accepted()},
    {"million_sorted", [] { return million_words(0); }, plain, "Yes\n", "100", accepted()},
    {"million_one_misplaced", [] { return million_words(700'000); }, plain, "Yes\n", "100",
     not_ordered(300'001, 700'000),
     wrong_yes(puts(700'000, 'b', 'd') + ", " + puts(699'999, 'd', 'b'))},
};
INSTANTIATE_TEST_SUITE_P(Words, Verdict, testing::ValuesIn(word_cases), case_name);

// The score is printed byte for byte on a line of its own before "Accepted", so directives and
// backslashes must come out as they went in, and an empty score leaves an empty line. The rows
// named unused check that a rejection prints no score.
const verdict_case score_cases[] = {
    {"empty", none, "No\n", "No\n", "", "\nAccepted\n"s},
    {"printf_directives", none, "No\n", "No\n", "%s%d%c%%n%", accepted("%s%d%c%%n%")},
    {"backslashes", none, "No\n", "No\n", "\\n\\t\\\\", accepted("\\n\\t\\\\")},
    {"words", none, "No\n", "No\n", "full marks: 100 %", accepted("full marks: 100 %")},
    {"newline_inside", none, "No\n", "No\n", "1\n2", "1\n2\nAccepted\n"s},
    {"high_bytes", none, "No\n", "No\n", "\xC2\xBD", accepted("\xC2\xBD")},
    {"alphabet_path", "2\na\nb\n", plain, "Yes\n", "7.5", accepted("7.5")},
    {"unused_on_wrong_answer", "", "No\n", "Yes\n", "100", wrong_answer},
    {"unused_on_letter", "1\na\n", "Yes\n", "Yes\n", "%s", unrecognized(0)},
    {"unused_on_order", "2\nb\na\n", plain, "Yes\n", "%s", not_ordered(1, 2)},
};
INSTANTIATE_TEST_SUITE_P(Score, Verdict, testing::ValuesIn(score_cases), case_name);

TEST(Arguments, FewerThanFourPrintUsage) {
  scratch_dir dir;
  std::string no = dir.put("no", "No\n");
  // Every argument given names a file that exists, so the argument count is what the run is judged
  // on, not a failed open.
  const std::vector<std::vector<std::string>> short_lines = {{}, {no}, {no, no}, {no, no, no}};
  for (const auto &args : short_lines) {
    SCOPED_TRACE(args.size());
    run_result r = run_checker(find_build("classic"), args);
    // A run that could not be set up says nothing about the checker, so the test stops here rather
    // than compare its empty results.
    ASSERT_TRUE(r.setup_failed.empty()) << describe(r);
    EXPECT_TRUE(r.exited && r.status == 2) << describe(r);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "usage: checker INPUT OUTPUT ANSWER SCORE\n");
  }
}

// The words of a call that are arguments: not <FILE, N<FILE or N>WORD.
std::size_t argument_count(const call &c) {
  // Counts what a shell would pass on as arguments. Besides redirections, words that start with
  // ENV: or hold an '=' are left out.
  std::size_t k = 0;
  for (const std::string &w : c.words) {
    std::size_t arrow = w.find_first_of("<>");
    // A redirection has its arrow first, as in "<FILE", or after one digit, as in "2>FILE". An
    // arrow further in, or after another character, belongs to an ordinary word.
    bool redirect = arrow == 0 || (arrow == 1 && w[0] >= '0' && w[0] <= '9');
    k += !redirect && w.compare(0, 4, "ENV:") != 0 && w.find('=') == std::string::npos;
  }
  return k;
}

// The other builds, short of their main call's arguments, give a judge error
// whose reason is their usage line, where their judge reads errors but in no
// file, since the arguments name none; one whose judge reads no reason writes
// nothing. checker-icpc has its output on stdin all the same.
TEST(Arguments, FewerAreAJudgeError) {
  scratch_dir dir;
  std::string no = dir.put("no", "No\n");
  run_options opts;
  opts.in = in_from::file;
  opts.in_path = no;
  for (const build_info &b : checkers()) {
    if (is_classic(b))
      continue;
    // The main call's own form for a judge error supplies the exit status and the places where
    // text must appear; forms is indexed by the numeric value of kind.
    const form &error = b.calls[0].forms[static_cast<int>(kind::judge_error)];
    for (std::size_t k = 0; k < argument_count(b.calls[0]); k++) {
      // Arbiter's own call, three arguments, writes its score in /tmp.
      if (b.name == "arbiter" && k == 3)
        continue;
      SCOPED_TRACE(b.name + " with " + std::to_string(k) + " arguments");
      run_result r = run_checker(b, std::vector<std::string>(k, no), opts);
      ASSERT_TRUE(r.setup_failed.empty()) << describe(r);
      EXPECT_TRUE(r.exited && r.status == error.status) << describe(r);
      std::string usage = "usage: " + b.binary + " ";
      std::size_t at = r.err.find(usage);
      bool shown = false;
      // Tells whether this judge is shown a reason at all. If it is not, no usage line is required
      // and the reason stays empty.
      for (const target &t : error.targets)
        shown = shown || t.text.find("{reason}") != std::string::npos;
      // This must come before the substr below, which throws when the usage line was not found and
      // at is npos.
      ASSERT_TRUE(!shown || at != std::string::npos) << r.err;
      // The reason is cut from the run's own stderr, up to the end of that line, so the test fixes
      // how the line starts and where it is written, but not the list of arguments it goes on
      // with.
      std::string reason = shown ? r.err.substr(at, r.err.find('\n', at) - at) : "";
      // A stream that no target names keeps its empty string, so the comparisons below also demand
      // silence there. Targets that are files are passed over.
      std::string out, err;
      for (const target &t : error.targets)
        if (t.where == "out" || t.where == "err")
          (t.where == "out" ? out : err) = render(t.text, "", "", reason);
      EXPECT_EQ(r.out, out);
      EXPECT_EQ(r.err, err);
    }
  }
}

// Past a build's words, anything.
TEST(Arguments, ExtraIgnored) {
  // One accepted and one rejected list, so that extra arguments are shown to change neither kind
  // of verdict.
  const verdict_case cases[] = {
      {"accepted", "2\na\nb\n", plain, "Yes\n", "9", accepted("9")},
      {"not_ordered", "2\nb\na\n", plain, "Yes\n", "9", not_ordered(1, 2)},
  };
  for (const auto &c : cases) {
    scratch_dir dir;
    files f = put_files(dir, c);
    // The second set mixes what a careless parser might react to: an empty argument, a file that
    // exists, something that looks like an option, and a directory.
    for (const std::vector<std::string> &extra :
         {std::vector<std::string>{"x"}, {"", f.output, "-h", dir.path()}})
      for (const build_info &b : checkers()) {
        // The call with the most words: after a shorter one, an extra
        // argument may be one that a longer call names.
        const call *longest = &b.calls[0];
        // The strict comparison keeps the earliest call among those of equal length.
        for (const call &other : b.calls)
          if (other.words.size() > longest->words.size())
            longest = &other;
        const call &cl = *longest;
        SCOPED_TRACE(std::string(c.name) + ", " + cl.shown() + " with " +
                     std::to_string(extra.size()) + " more");
        setup s;
        s.extra = extra;
        // The expected outcome is worked out before the run because run_call needs its kind too.
        outcome want = outcome_of(b, c);
        expect_outcome(cl, run_call(cl, dir, f, c.score, s, want.k), want, c.score, s);
      }
  }
}

// Each byte's rank under an alphabet: a letter 'a' plus its position, any
// other byte itself.
std::string translated(const std::string &alphabet, const std::string &w) {
  // The table starts as the identity, so bytes the alphabet does not name keep their value. The
  // loop after it overwrites the 26 letters and relies on alphabet holding at least 26 bytes.
  // Under "bac" and the rest in order, 'b' becomes 'a' and 'a' becomes 'b', so "ab" turns into
  // "ba".
  unsigned char rank[256];
  for (int c = 0; c < 256; c++)
    rank[c] = static_cast<unsigned char>(c);
  for (int p = 0; p < 26; p++)
    rank[static_cast<unsigned char>(alphabet[p])] = static_cast<unsigned char>('a' + p);
  std::string t;
  // Taking each byte as unsigned char keeps the index within 0 to 255; a signed 0x80 would index
  // before the table.
  for (unsigned char c : w)
    t += static_cast<char>(rank[c]);
  return t;
}

// The arguments go in swapped, because a is greater exactly when b comes before it. Equal words
// are not greater, and a word is greater than its own proper prefix. The casts matter where char
// is signed: without them 0x80 would compare below 'z'.
bool greater(const std::string &a, const std::string &b) {
  return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

// The pairwise loop's verdict on words 1 to n (missing ones empty).
std::string pairwise(const std::string &alphabet, const std::vector<std::string> &file_words,
                     int n) {
  // Index 0 is unused so that words keep their numbers from 1. The max keeps a negative count from
  // becoming a huge size.
  std::vector<std::string> t(std::max(n, 0) + 1);
  // Stops at whichever ends first, the count or the file. Entries past the file's words stay
  // empty, and words past the count are ignored.
  for (int i = 1; i <= n && i <= static_cast<int>(file_words.size()); i++)
    t[i] = translated(alphabet, file_words[i - 1]);
  // Trying i and then j in rising order makes the first hit the pair with the lowest first word
  // and, for it, the lowest second one. For b, c, a that is (1, 3), not (2, 3). A count below 2
  // compares nothing and is accepted.
  for (int i = 1; i < n; i++)
    for (int j = i + 1; j <= n; j++)
      if (greater(t[i], t[j]))
        return not_ordered(i, j);
  return accepted();
}

// The first alphabet, lowest letter first, that orders words that use only
// the letters of few, or "" for none: each order of those letters merged,
// lowest first, with the others, the least of those that order the words.
std::string first_alphabet(std::string few, const std::vector<std::string> &file_words, int n) {
  // next_permutation visits every order only when it starts from the sorted one; for three letters
  // that makes six rounds.
  std::sort(few.begin(), few.end());
  std::string best;
  do {
    std::string alphabet;
    std::size_t next = 0;
    // Merges one order of few with the remaining letters, taking from few whenever its next letter
    // is lower. For the order "da" it writes b and c, then d and a before e, giving "bcdaefg" and
    // so on, the least alphabet that puts d before a.
    for (char c : abc) {
      if (few.find(c) != std::string::npos)
        continue;
      while (next < few.size() && few[next] < c)
        alphabet += few[next++];
      alphabet += c;
    }
    // Letters of few that no remaining letter exceeded are still waiting here. A 'z' among them
    // always is, along with whatever follows it in this order.
    alphabet += few.substr(next);
    // Orders are not visited in the order of their merged alphabets, so each one that passes is
    // compared with the best so far instead of stopping at the first.
    if (pairwise(alphabet, file_words, n) == accepted() && (best.empty() || alphabet < best))
      best = alphabet;
  } while (std::next_permutation(few.begin(), few.end()));
  return best;
}

// Against the pairwise loop under the output's alphabet, and whether any
// alphabet orders the words against every order of the letters they use,
// on many small random lists; split in parts that run side by side.
class WordOrder : public testing::TestWithParam<int> {};

TEST_P(WordOrder, MatchesPairwiseLoop) {
  // A fixed seed plus the part's number gives each part its own lists and the same ones on every
  // run, so a failing round can be repeated.
  std::mt19937 gen(20240611 + GetParam());
  // A plain remainder is used because the standard fixes the output of mt19937 but not that of its
  // distributions. k must not be 0.
  auto pick = [&](unsigned k) { return static_cast<unsigned>(gen() % k); };
  // Bytes that are neither small letters nor whitespace, so none of them can split a word. They
  // lie below the letters, just above 'z' and in the high range. The NUL is appended as a
  // character.
  const std::string odd = "A{\x80\xFF#0"s + '\0';
  for (int round = 0; round < 50; round++) {
    std::string alphabet = abc;
    // A Fisher-Yates shuffle: position i swaps with one of 0 to i, so the alphabet remains a
    // permutation of the 26 letters.
    for (int i = 25; i > 0; i--)
      std::swap(alphabet[i], alphabet[pick(i + 1)]);

    std::vector<std::string> file_words(pick(12));
    for (auto &w : file_words) {
      // Words have 1 to 3 bytes and are never empty: an empty one would vanish between its
      // separators and shift the numbers of those after it. Their letters come from the first
      // three of the shuffled alphabet, which makes equal words and prefixes common and leaves
      // first_alphabet just six orders to try.
      w.resize(1 + pick(3));
      for (auto &c : w)
        c = pick(8) ? alphabet[pick(3)] : odd[pick(odd.size())];
    }
    // Half the lists sorted, some of those with one word moved: the pair
    // then lies anywhere, not only at the front.
    if (pick(2) && !file_words.empty()) {
      // The order is the one under the output's alphabet, not byte order, so a sorted list starts
      // out acceptable. Both sides are translated before they are compared.
      std::sort(file_words.begin(), file_words.end(),
                [&](const std::string &a, const std::string &b) {
                  return greater(translated(alphabet, b), translated(alphabet, a));
                });
      // The two positions may coincide, in which case the list stays sorted.
      if (pick(2))
        std::swap(file_words[pick(file_words.size())], file_words[pick(file_words.size())]);
    }
    std::string input;
    for (const auto &w : file_words)
      input += w + (pick(2) ? "\n" : " \t");
    // The count runs from two below the number of words to three above it, which covers unread
    // words, an exact count and missing words. For a list of none or one it can be negative.
    int n = static_cast<int>(file_words.size()) + static_cast<int>(pick(6)) - 2;
    input = std::to_string(n) + "\n" + input;
    std::string want = pairwise(alphabet, file_words, n);
    std::string first = first_alphabet(alphabet.substr(0, 3), file_words, n);

    SCOPED_TRACE("round " + std::to_string(round) + ", input:\n" + input);
    setup s;
    // The low bit and the rest of the round number set the two options, so rounds 0 and 1 share a
    // pick and differ in pipe, and so on for each following pair.
    s.pipe = round & 1;
    s.pick = round / 2;
    // An answer of Yes is checked by the judge builds too, and No with it.
    if (!first.empty())
      expect_case({"", input, out(alphabet), "Yes\n", "100", want}, s);
    // The output says Yes against an answer of No, so the classic build finds a wrong answer
    // whatever the words are. Where some alphabet does order them, the answer itself is wrong, and
    // the other builds must name the first such alphabet.
    expect_case({"", input, out(alphabet), "No\n", "100", wrong_answer,
                 first.empty() ? "" : wrong_no(first)},
                s);
    // With no alphabet possible, an answer of Yes is false, and builds that check the answer would
    // object to it. Only the classic build is therefore run on this one, and it must still report
    // the pair from the pairwise loop.
    if (first.empty()) {
      scratch_dir dir;
      const call &classic = find_build("classic").calls[0];
      verdict_case c{"", input, out(alphabet), "Yes\n", "100", want};
      outcome o = outcome_of(*classic.build, c);
      expect_outcome(classic, run_call(classic, dir, put_files(dir, c), "100", s, o.k), o, "100",
                     s);
    }
    // Stops at the first failing round, since its trace already holds the input that matters.
    if (HasFailure())
      break;
  }
}

// Eight parts of 50 rounds make 400 lists, with 0 to 7 added to the seed.
INSTANTIATE_TEST_SUITE_P(Random, WordOrder, testing::Range(0, 8));

// Each example under every build: expected holds the classic stdout, and an
// optional judge-error the reason that the other builds give instead.
TEST(Examples, EachGivesItsExpectedVerdict) {
  std::vector<std::string> names;
  DIR *d = opendir(EXAMPLES_DIR);
  ASSERT_NE(d, nullptr) << EXAMPLES_DIR;
  while (dirent *e = readdir(d)) {
    std::string name = e->d_name;
    struct stat st;
    // Skips hidden entries, among them "." and "..", and plain files that lie beside the example
    // directories.
    if (name[0] != '.' && stat((EXAMPLES_DIR "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      names.push_back(name);
  }
  closedir(d);
  // readdir promises no order, so sorting keeps the run and its messages the same from one machine
  // to another.
  std::sort(names.begin(), names.end());
  // Guards against a directory that opens but holds few or no examples, where the loop below would
  // pass without testing anything.
  EXPECT_GE(names.size(), 5u);
  scratch_dir dir;
  for (const auto &example : names) {
    SCOPED_TRACE(example);
    std::string at = EXAMPLES_DIR "/" + example + "/";
    verdict_case c{
        "",    read_file(at + "input"),   read_file(at + "output"), read_file(at + "answer"),
        "100", read_file(at + "expected")};
    struct stat st;
    // The file is optional. Without it the reason stays empty and the other builds are expected to
    // agree with the classic verdict.
    if (stat((at + "judge-error").c_str(), &st) == 0) {
      std::string line = read_file(at + "judge-error");
      // The first line feed must also be the last byte, which rules out a second line as well as a
      // missing end, and the size check rules out an empty line.
      ASSERT_TRUE(line.size() > 1 && line.find('\n') == line.size() - 1)
          << "judge-error holds one line, ended by a line feed";
      c.reason = line.substr(0, line.size() - 1);
    }
    // The examples are read where they lie instead of being copied; the scratch directory serves
    // what the calls themselves need.
    files f{at + "input", at + "output", at + "answer"};
    for (const build_info &b : checkers())
      for (const call &cl : b.calls) {
        SCOPED_TRACE(cl.shown());
        outcome want = outcome_of(b, c);
        expect_outcome(cl, run_call(cl, dir, f, c.score, {}, want.k), want, c.score);
      }
  }
}

} // namespace
