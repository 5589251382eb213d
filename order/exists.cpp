#include "exists.h"

#include "../frame/scan.h"
#include "../frame/view.h"
#include "alphabet.h"
#include "words.h"

#include <algorithm>
#include <cstring>

namespace {

// forced[x][y]: the first i whose words i and i + 1 put letter x before
// letter y; 0 when none does.
int forced[26][26];

// The first i whose words i and i + 1 are out of order whatever the
// alphabet, 0 when none are; what puts them so; and, for two bytes that are
// not both letters, where the words first differ, from 1.
int unorderable_pair;
unordered pair_fault;
std::size_t differ_at;

// Where a byte can rank: a letter anywhere within 'a' to 'z', any other
// byte as itself.
bool surely_after(unsigned char x, unsigned char y) {
  if (is_letter(x))
    return y < 'a';
  if (is_letter(y))
    return x > 'z';
  return x > y;
}

// Words i and i + 1; false when no alphabet orders them.
bool settle(view a, view b, int i) {
  std::size_t p = first_difference(a, b);
  if (p == b.size()) {
    if (p == a.size())
      return true;
    pair_fault = unordered::prefix;
  } else if (p == a.size()) {
    return true;
  } else {
    auto x = static_cast<unsigned char>(a[p]), y = static_cast<unsigned char>(b[p]);
    if (is_letter(x) && is_letter(y)) {
      int &first = forced[x - 'a'][y - 'a'];
      if (!first)
        first = i;
      return true;
    }
    if (!surely_after(x, y))
      return true;
    pair_fault = unordered::bytes;
    differ_at = p + 1;
  }
  unorderable_pair = i;
  return false;
}

// Takes the letters in order, each time the lowest whose forced
// predecessors are all taken. left[x] tells the letters never taken: each
// of them has a forced predecessor among them.
std::string take_letters(bool left[26]) {
  std::string order;
  std::fill(left, left + 26, true);
  for (bool took = true; took;) {
    took = false;
    for (int y = 0; y < 26 && !took; y++) {
      bool free = left[y];
      for (int x = 0; x < 26 && free; x++)
        free = !(left[x] && forced[x][y]);
      if (free) {
        left[y] = false;
        order += static_cast<char>('a' + y);
        took = true;
      }
    }
  }
  return order;
}

// A cycle among the letters left, lowest letter first, as its length.
int find_cycle(const bool left[26], int cycle[26]) {
  // Walk back along forced predecessors, lowest first, from the lowest
  // letter left, until a letter comes again.
  int seen[26], back[26], steps = 0, at = 0;
  std::fill(seen, seen + 26, -1);
  while (!left[at])
    ++at;
  while (seen[at] < 0) {
    seen[at] = steps;
    back[steps++] = at;
    int x = 0;
    while (!(left[x] && forced[x][at]))
      ++x;
    at = x;
  }
  // Forwards: at, then back[steps - 1] down to back[seen[at] + 1].
  int len = 0;
  cycle[len++] = at;
  for (int k = steps - 1; k > seen[at]; k--)
    cycle[len++] = back[k];
  std::rotate(cycle, std::min_element(cycle, cycle + len), cycle + len);
  return len;
}

// The cycle that keeps every alphabet out, as its length; 0 when none does.
int any_cycle(int cycle[26]) {
  bool left[26];
  if (take_letters(left).size() == 26)
    return 0;
  return find_cycle(left, cycle);
}

} // namespace

void decide_order() {
  std::memset(forced, 0, sizeof forced);
  unorderable_pair = 0;
  view rest = words, prev, word;
  int m = 0; // words taken from the file
  while (m < n && !(word = next_token(rest)).empty()) {
    ++m;
    if (m > 1 && !settle(prev, word, m - 1))
      return;
    prev = word;
  }
  // The words after m are missing, so empty: a proper prefix of word m.
  if (m > 0 && m < n) {
    unorderable_pair = m;
    pair_fault = unordered::missing;
  }
}

std::string some_alphabet() {
  bool left[26];
  std::string order = take_letters(left);
  return !unorderable_pair && order.size() == 26 ? order : "";
}

no_order why_no_alphabet() {
  if (unorderable_pair)
    return {pair_fault, unorderable_pair, unorderable_pair + 1};
  int cycle[26];
  if (!any_cycle(cycle))
    return {unordered::none, 0, 0};
  int first = forced[cycle[0]][cycle[1]];
  return {unordered::cycle, first, first + 1};
}

std::string no_alphabet_proof() {
  std::string i = std::to_string(unorderable_pair), j = std::to_string(unorderable_pair + 1);
  if (unorderable_pair && pair_fault == unordered::prefix)
    return "word " + j + " is a proper prefix of word " + i;
  if (unorderable_pair && pair_fault == unordered::missing)
    return "word " + j + " is missing, so empty, a proper prefix of word " + i;
  if (unorderable_pair)
    return "words " + i + " and " + j + " first differ at character " + std::to_string(differ_at) +
           ", not both letters, in the wrong order whatever the alphabet";
  int cycle[26];
  int len = any_cycle(cycle);
  if (!len)
    return "";
  std::string proof;
  for (int k = 0; k < len; k++) {
    int x = cycle[k], y = cycle[(k + 1) % len];
    proof += (k ? ", words " : "words ") + std::to_string(forced[x][y]) + " and " +
             std::to_string(forced[x][y] + 1) + " put " + static_cast<char>('a' + x) + " before " +
             static_cast<char>('a' + y);
  }
  return proof;
}

bool dict_orders() {
  if (unorderable_pair)
    return false;
  for (int x = 0; x < 26; x++)
    for (int y = 0; y < 26; y++)
      if (forced[x][y] && dict[x] >= dict[y])
        return false;
  return true;
}
