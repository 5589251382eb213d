#include "alphabet.h"

#include "../frame/input.h"
#include "../frame/scan.h"
#include "../frame/verdict.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

unsigned char dict[26];

namespace {

std::uint64_t last[26]; // last position + 1 of each letter; 0 when unnamed
std::uint64_t taken;    // bytes of the token before the current piece
int low;                // the lowest letter standing at position 26 or more

// The last index in p[0] to p[len - 1] of a byte at most t, or len when
// there is none. Strides of 256 bytes without one go by in a loop the
// compiler vectorises.
std::size_t last_at_most(const unsigned char *p, std::size_t len, unsigned char t) {
  std::size_t i = len;
  for (; i >= 256; i -= 256) {
    unsigned char any = 0;
    for (int k = 0; k < 256; k++)
      any |= p[i - 256 + k] <= t;
    if (any)
      break;
  }
  while (i > 0)
    if (p[--i] <= t)
      return i;
  return len;
}

bool take(const unsigned char *piece, std::size_t len, bool letters) {
  if (!letters && !all_letters(piece, piece + len))
    for (std::size_t i = 0; i < len; i++)
      if (!is_letter(piece[i]))
        reject(unrecognized_letter, piece[i]);
  // Positions 0 to 25 can rank a letter: each is recorded.
  std::size_t head = taken < 26 ? std::min<std::size_t>(len, 26 - taken) : 0;
  for (std::size_t i = 0; i < head; i++)
    last[piece[i] - 'a'] = taken + i + 1;
  // A letter standing past them fails, and check_dict reports only the lowest
  // failing letter, so past them only the lowest letter is followed; letters
  // above it may keep an earlier entry, which is never read. Walking back,
  // each lower letter found is the last of its kind, and the walk ends at 'a'.
  const unsigned char *rest = piece + head;
  std::size_t end = len - head;
  for (unsigned char t = static_cast<unsigned char>('a' + low); t >= 'a';) {
    std::size_t i = last_at_most(rest, end, t);
    if (i == end)
      break;
    low = rest[i] - 'a';
    last[low] = taken + head + i + 1;
    end = i;
    t = static_cast<unsigned char>(rest[i] - 1);
  }
  taken += len;
  return true;
}

} // namespace

void fill_dict() {
  std::memset(dict, 0, sizeof dict);
  std::memset(last, 0, sizeof last);
  taken = 0;
  low = 26;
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
