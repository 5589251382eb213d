// The alphabet table: each letter's rank letter, 'a' plus (in 8 bits) the last
// position at which the letter stands in the alphabet token, 0 when unnamed.
// Once check_dict has returned, the 26 entries are 'a' to 'z', each once.
// In a token longer than 26 letters the entries are exact for the letters
// that check_dict can reach before it rejects.
#pragma once

extern unsigned char dict[26];

// Streams the alphabet token, the output file's next token, into dict. A byte
// outside 'a' to 'z' rejects the answer at once, with that byte.
void fill_dict();

// Rejects the first letter, from 'a' on, that is unnamed or whose last
// position is 26 or more, with its entry; then any two equal entries.
void check_dict();
