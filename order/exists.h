// Whether any alphabet puts the words in non-decreasing order, decided from
// the words that load_words holds, read as check_order reads them: words
// missing from the file are empty, and a byte outside 'a' to 'z' stands for
// itself, below or above every letter whatever the alphabet. One pass over
// neighbouring words; what it keeps is, for each ordered pair of letters,
// the first pair of words that puts one before the other.
#pragma once

#include <string>

// Reads the words once. Needs load_words.
void decide_order();

// The alphabet that orders the words, lowest free letter first, or "" when
// none does.
std::string some_alphabet();

// Why no alphabet orders the words: a cycle of letters; a word before its
// own proper prefix; a word missing from the file, so empty; or two words
// that first differ at bytes not both letters, in the wrong order whatever
// the alphabet. The last two are the words broken themselves.
enum class unordered { none, cycle, prefix, missing, bytes };

// The kind, and the pair of neighbouring words the proof starts from, first
// and first + 1 (for a cycle, its first link's); none with 0 0 when an
// alphabet orders the words.
struct no_order {
  unordered kind;
  int first, second;
};
no_order why_no_alphabet();

// The same as a proof by word numbers. "" when an alphabet does.
std::string no_alphabet_proof();

// Whether the checked dict orders the words, without reading them again.
bool dict_orders();
