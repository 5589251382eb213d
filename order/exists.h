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

// Why no alphabet orders the words, by word numbers: a cycle of letters, a
// pair that is out of order whatever the alphabet, or a word before its own
// proper prefix. "" when an alphabet does.
std::string no_alphabet_proof();

// Whether the checked dict orders the words, without reading them again.
bool dict_orders();
