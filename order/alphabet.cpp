#include "alphabet.h"

#include "../frame/input.h"
#include "../frame/scan.h"
#include "../frame/verdict.h"

#include <cstdint>
#include <cstring>

unsigned char dict[26];

namespace {

std::uint64_t last[26]; // last position + 1 of each letter; 0 when unnamed
std::uint64_t taken;    // bytes of the token before the current piece

bool take(const unsigned char *piece, std::size_t len, bool letters) {
  if (!letters && !all_letters(piece, piece + len))
    for (std::size_t i = 0; i < len; i++)
      if (!is_letter(piece[i]))
        reject(unrecognized_letter, piece[i]);
  // Walking back, a letter's first sight is its last position in the piece;
  // once all 26 are seen nothing earlier can matter.
  const std::uint32_t all = (1u << 26) - 1;
  std::uint32_t seen = 0;
  for (std::size_t i = len; i-- > 0 && seen != all;) {
    unsigned letter = piece[i] - 'a';
    if (!(seen >> letter & 1)) {
      seen |= 1u << letter;
      last[letter] = taken + i + 1;
    }
  }
  taken += len;
  return true;
}

} // namespace

void fill_dict() {
  std::memset(dict, 0, sizeof dict);
  std::memset(last, 0, sizeof last);
  taken = 0;
  stream_token(take);
  for (int i = 0; i < 26; i++)
    if (last[i])
      dict[i] = static_cast<unsigned char>('a' + (last[i] - 1));
}

void check_dict() {
  // A position of 26 or more is never a rank, even where 8 bits wrap it
  // round into 'a' to 'z'.
  for (int i = 0; i < 26; i++)
    if (dict[i] < 'a' || dict[i] > 'z' || last[i] > 26)
      reject(unrecognized_letter, dict[i]);
  // Unreachable after the entry check; kept as the guard of the one-to-one
  // table that the word order relies on.
  for (int i = 0; i < 26; i++)
    for (int j = i + 1; j < 26; j++)
      if (dict[i] == dict[j])
        reject(duplicate_letter, dict[i]);
}
