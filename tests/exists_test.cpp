// Whether any alphabet orders the words, on its own and against the order
// check itself: every alphabet it gives passes check_order, and its quick
// check of an alphabet agrees with check_order on every alphabet tried.
#include "frame/end.h"
#include "frame/verdict.h"
#include "order/alphabet.h"
#include "order/exists.h"
#include "order/words.h"
#include "scratch.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

using namespace std::string_literals;

struct run_ended {
  int status;
};

void end_run(int status) { throw run_ended{status}; }

namespace {

std::string verdict; // the message of the last rejection, "" when none

int told(bool accepted, view, view message) {
  verdict = accepted ? "" : std::string(message.data(), message.size());
  return 0;
}

int failed(view reason) {
  verdict = "judge error: " + std::string(reason.data(), reason.size());
  return 1;
}

const convention caught = {false, told, failed};

class Exists : public testing::Test {
protected:
  scratch_dir dir;
  int files = 0;

  void SetUp() override { speak(caught); }

  void load(const std::string &input) {
    load_words(dir.put("input" + std::to_string(files++), input).c_str());
    decide_order();
  }

  // What check_order says under an alphabet: "" when it passes.
  static std::string order_under(const std::string &alphabet) {
    std::memset(dict, 0, sizeof dict);
    for (std::size_t p = 0; p < alphabet.size(); p++)
      dict[alphabet[p] - 'a'] = static_cast<unsigned char>('a' + p);
    verdict.clear();
    try {
      check_order();
    } catch (const run_ended &) {
      return verdict;
    }
    return "";
  }
};

const std::string abc = "abcdefghijklmnopqrstuvwxyz";

std::string pair(int i, char x, char y) {
  return "words " + std::to_string(i) + " and " + std::to_string(i + 1) + " put " + x + " before " +
         y;
}

// why_no_alphabet() as "KIND FIRST SECOND".
std::string why() {
  static const char *const kinds[] = {"none", "cycle", "prefix", "missing", "bytes"};
  no_order w = why_no_alphabet();
  return std::string(kinds[static_cast<int>(w.kind)]) + " " + std::to_string(w.first) + " " +
         std::to_string(w.second);
}

struct found_case {
  const char *name;
  std::string input, alphabet;
};

// Words that some alphabet orders: the first of them, lowest letter first.
const found_case found_cases[] = {
    {"no_words", "0\n", "abcdefghijklmnopqrstuvwxyz"},
    {"negative_count", "-5\nb\na\n", "abcdefghijklmnopqrstuvwxyz"},
    {"one_word", "1\nzyx\n", "abcdefghijklmnopqrstuvwxyz"},
    {"count_without_words", "3\n", "abcdefghijklmnopqrstuvwxyz"},
    {"equal_words", "3\nq\nq\nq\n", "abcdefghijklmnopqrstuvwxyz"},
    {"prefix_first", "2\nab\nabc\n", "abcdefghijklmnopqrstuvwxyz"},
    {"reversed_pair", "2\nb\na\n", "bacdefghijklmnopqrstuvwxyz"},
    {"lowest_free_first", "3\nz\ny\nx\n", "abcdefghijklmnopqrstuvwzyx"},
    {"chain", "4\nc\nb\nb\na\n", "cbadefghijklmnopqrstuvwxyz"},
    {"first_difference_only", "2\nab\nba\n", "abcdefghijklmnopqrstuvwxyz"},
    {"later_letters_free", "2\nax\nay\n", "abcdefghijklmnopqrstuvwxyz"},
    {"words_past_count_unread", "2\na\nb\na\n", "abcdefghijklmnopqrstuvwxyz"},
    {"foreign_bytes_in_order", "4\nA\na\n{\n\x80\n", "abcdefghijklmnopqrstuvwxyz"},
    {"foreign_after_letters", "3\nbz\nb\x80\nc\n", "abcdefghijklmnopqrstuvwxyz"},
    {"same_foreign_byte_then_letters", "2\n#b\n#a\n", "bacdefghijklmnopqrstuvwxyz"},
    {"nul_after_prefix", "2\na\na\0\n"s, "abcdefghijklmnopqrstuvwxyz"},
    {"the_examples_words", "4\nzebra\nzoo\napple\nape\n", "bcdfghijklmnpeoqrstuvwxyza"},
};

TEST_F(Exists, FindsTheFirstAlphabet) {
  for (const auto &c : found_cases) {
    SCOPED_TRACE(c.name);
    load(c.input);
    EXPECT_EQ(some_alphabet(), c.alphabet);
    EXPECT_EQ(no_alphabet_proof(), "");
    EXPECT_EQ(why(), "none 0 0");
    EXPECT_EQ(order_under(some_alphabet()), "");
  }
}

// Words that no alphabet orders, and why: the proof, and its kind and pair.
TEST_F(Exists, ProvesThatNoneExists) {
  const struct {
    const char *name;
    std::string input, proof, why;
  } cases[] = {
      {"prefix_after", "2\nabc\nab\n", "word 2 is a proper prefix of word 1", "prefix 1 2"},
      {"nul_extends", "2\na\0\na\n"s, "word 2 is a proper prefix of word 1", "prefix 1 2"},
      {"first_fault_reported", "4\nb\na\nba\nb\n", "word 4 is a proper prefix of word 3",
       "prefix 3 4"},
      {"missing_words", "3\nab\nac\n", "word 3 is missing, so empty, a proper prefix of word 2",
       "missing 2 3"},
      {"count_max", "2147483647\na\nb\nc\n",
       "word 4 is missing, so empty, a proper prefix of word 3", "missing 3 4"},
      {"letter_before_lower_byte", "2\na\nA\n",
       "words 1 and 2 first differ at character 1, not both letters, in the wrong order whatever "
       "the alphabet",
       "bytes 1 2"},
      {"higher_byte_before_letter", "2\nx{\nxa\n",
       "words 1 and 2 first differ at character 2, not both letters, in the wrong order whatever "
       "the alphabet",
       "bytes 1 2"},
      {"bytes_unsigned", "3\na\n\xff\n\x80\n",
       "words 2 and 3 first differ at character 1, not both letters, in the wrong order whatever "
       "the alphabet",
       "bytes 2 3"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    load(c.input);
    EXPECT_EQ(some_alphabet(), "");
    EXPECT_EQ(no_alphabet_proof(), c.proof);
    EXPECT_EQ(why(), c.why);
  }
}

// A cycle: each of its steps forced by the first pair of words that forces
// it, the lowest letter first.
TEST_F(Exists, ProvesACycle) {
  const struct {
    const char *name, *input;
    std::string proof, why;
  } cases[] = {
      {"two_letters", "4\nd\nc\nc\nd\n", pair(3, 'c', 'd') + ", " + pair(1, 'd', 'c'), "cycle 3 4"},
      {"three_letters", "5\nb\na\nc\nb\nazz\n",
       pair(2, 'a', 'c') + ", " + pair(3, 'c', 'b') + ", " + pair(1, 'b', 'a'), "cycle 2 3"},
      {"first_pair_names_the_step", "5\nab\nba\nab\nba\nab\n",
       pair(1, 'a', 'b') + ", " + pair(2, 'b', 'a'), "cycle 1 2"},
      {"letters_past_the_cycle_free", "4\nzx\nzy\nzy\nzx\n",
       pair(1, 'x', 'y') + ", " + pair(3, 'y', 'x'), "cycle 1 2"},
      // m before n before m, b after n, and a free of them all: the walk
      // back from b, the lowest letter left, meets the cycle at n, and the
      // proof starts at the cycle's own lowest letter, m.
      {"cycle_above_free_letters", "5\nn\nb\nbm\nbn\nbm\n",
       pair(3, 'm', 'n') + ", " + pair(4, 'n', 'm'), "cycle 3 4"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    load(c.input);
    EXPECT_EQ(some_alphabet(), "");
    EXPECT_EQ(no_alphabet_proof(), c.proof);
    EXPECT_EQ(why(), c.why);
  }
}

// A count far past the words is decided by the words in the file alone.
TEST_F(Exists, HugeCountDecidedAtOnce) {
  load("2147483647\nb\n");
  EXPECT_EQ(no_alphabet_proof(), "word 2 is missing, so empty, a proper prefix of word 1");
  load("2147483647\n");
  EXPECT_EQ(some_alphabet(), abc);
}

// On random words of a few letters and other bytes: an alphabet given passes
// check_order, and for random alphabets dict_orders agrees with check_order.
TEST_F(Exists, AgreesWithTheOrderCheck) {
  std::mt19937 gen(20261218);
  auto pick = [&](unsigned k) { return static_cast<unsigned>(gen() % k); };
  const std::string letters = "abcdq", odd = "A{\x80\xff#"s + '\0';
  for (int round = 0; round < 3000; round++) {
    int count = static_cast<int>(pick(8));
    std::string input = std::to_string(count + static_cast<int>(pick(3)) - 1) + "\n";
    for (int w = 0; w < count; w++) {
      std::string word(1 + pick(3), 'a');
      for (auto &ch : word)
        ch = pick(10) ? letters[pick(letters.size())] : odd[pick(odd.size())];
      input += word + "\n";
    }
    SCOPED_TRACE("input:\n" + input);
    load(input);
    std::string found = some_alphabet();
    if (!found.empty()) {
      ASSERT_EQ(order_under(found), "");
      ASSERT_EQ(no_alphabet_proof(), "");
      ASSERT_EQ(why(), "none 0 0");
    } else {
      ASSERT_NE(no_alphabet_proof(), "");
      ASSERT_NE(why(), "none 0 0");
    }
    for (int k = 0; k < 4; k++) {
      std::string alphabet = abc;
      std::shuffle(alphabet.begin(), alphabet.end(), gen);
      std::string said = order_under(alphabet);
      ASSERT_EQ(dict_orders(), said.empty()) << alphabet << ": " << said;
      if (!found.empty())
        continue;
      ASSERT_NE(said, "") << "no alphabet orders the words, but " << alphabet << " does";
    }
  }
}

} // namespace
