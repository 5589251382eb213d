// Eight bytes as one integer, for scans that test a word of bytes at once.
#pragma once

#include <cstdint>
#include <cstring>

inline std::uint64_t load8(const void *p) {
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  return x;
}

// The byte of a nonzero mask that comes first in memory: its lowest nonzero
// lane on a little-endian machine. -1 where that is not known; callers then
// look byte by byte.
inline int first_lane(std::uint64_t mask) {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  return __builtin_ctzll(mask) / 8;
#else
  (void)mask;
  return -1;
#endif
}
