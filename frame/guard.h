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

// output: the contestant's file, open; -1 reads as empty.
[[noreturn]] void judge_guarded(const char *input, const char *answer, int output);
