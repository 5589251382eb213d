// The run of the builds that tell a setter's broken test from a contestant's
// wrong answer: the classic checks, after the answer and the input have been
// checked themselves. Each of these is a judge error, in this order:
// 1. the input file or the answer file cannot be opened, or is a directory;
// 2. the answer file holds no token;
// 3. the answer's verdict token is not "No" and an alphabet follows it that
//    fails the checks a contestant's alphabet must pass on the input's words;
// 4. the answer's verdict token is "No" while some alphabet orders the
//    words, or another token while none does; the reason holds the proof.
#pragma once

// Holds the input file's words, as load_words does; a judge error when the
// file cannot be opened or is a directory.
void load_input(const char *input);

// output: the contestant's file, open; -1 reads as empty.
[[noreturn]] void judge_guarded(const char *input, const char *answer, int output);

// The same on files that the judge gives open, as descriptors that may be
// pipes; one that is not open cannot be opened.
[[noreturn]] void judge_guarded_fds(int input, int answer, int output);

// For a judge that keeps no answer: yes is the verdict token that claims an
// alphabet, known when the build was made. The words decide the answer: yes
// when some alphabet orders them, "No" when none does. That none does is a
// judge error when the words are broken themselves, a word missing from the
// file or two that differ at a byte outside 'a' to 'z' in the wrong order;
// a cycle of letters, or a word before its own proper prefix, is a fair No.
// Each file is opened where descriptor 0 was: nothing is duplicated.
[[noreturn]] void judge_unanswered(const char *input, const char *output, const char *yes);
