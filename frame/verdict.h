// Verdict report: every run ends in exactly one verdict, a score line and a
// message line on standard output, and exit status 0. Nothing else is written.
#pragma once

#include <string_view>

extern const char wrong_answer[];        // no placeholder
extern const char unrecognized_letter[]; // one byte
extern const char duplicate_letter[];    // one byte
extern const char not_ordered[];         // two word numbers

[[noreturn]] void accept(std::string_view score);
[[noreturn]] void reject(const char *text);
[[noreturn]] void reject(const char *text, unsigned char c);
[[noreturn]] void reject(const char *text, int i, int j);

// Ends the run once the verdict is written; a build may link its own.
[[noreturn]] void end_run();
