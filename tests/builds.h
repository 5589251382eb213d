// The builds of frame/builds.txt as the tests and the fuzz harness read
// them: each judge's calls of a build, and for each outcome the exit status
// and the texts the build must then write, whatever the case.
#pragma once

#include <string>
#include <vector>

enum class kind { accepted, rejected, judge_error };

// Where a text goes: "out", "err", a file of the run's folder DIR as
// "DIR/name", or a fresh file's word of the call (REPORT).
struct target {
  std::string where, text; // text holds {score}, {message} and the like
};

struct form {
  int status;
  std::vector<target> targets;
};

struct build_info;

struct call {
  const build_info *build;
  std::vector<std::string> words;
  form forms[3];             // by kind
  std::string shown() const; // the build's name and the call's words
};

struct build_info {
  std::string name, binary, front;
  std::vector<call> calls; // the first is the build's main call
};

// Every build, in the list's order; read once, from the list beside the
// sources. The classic build is the first.
const std::vector<build_info> &all_builds();
const build_info &find_build(const std::string &name);

// A fresh file's word, as the file's name in DIR: REPORT is report.
bool is_fresh_file(const std::string &word);
std::string fresh_file_name(const std::string &word);

// The name in DIR of the file that a target names; "" for out and err.
std::string target_file(const std::string &where);

// How a call starts on the test's files (paths), its score text and DIR,
// which is also its working folder.
struct invocation {
  std::vector<std::string> args;                          // after argv[0]
  std::string stdin_path;                                 // the file on standard input; "" for none
  std::vector<std::string> env;                           // NAME=VALUE to add
  std::vector<std::pair<std::string, std::string>> links; // in DIR: name, the path it links to
};

invocation invoke(const call &c, const std::string &input, const std::string &output,
                  const std::string &answer, const std::string &score, const std::string &dir);

// The classic message as the judge builds write it: the letter of the two
// dictionary messages, their last byte, as \xhh outside '!' to '~'.
std::string escaped_letter(const std::string &message);

// A target's text for an outcome. message is the classic message, reason
// the judge error's.
std::string render(const std::string &text, const std::string &score, const std::string &message,
                   const std::string &reason);
