// Faults around the checkers: where their verdicts go, files that cannot be
// read, one file in every role, an output left unread in a pipe, and a small
// address space.
#include "e2e.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string yes = "Yes\n", plain = "Yes\n" + abc + "\n";
const std::string no_token = "the answer file holds no token";

// One run down each path to a verdict, and to a judge error.
const verdict_case each_verdict[] = {
    {"accepted_no", none, "No\n", "No\n", "100", accepted()},
    {"accepted_alphabet", "2\na\nb\n", plain, yes, "100", accepted()},
    {"wrong_answer", "", "No\n", yes, "100", wrong_answer},
    {"unrecognized_letter", "", yes, yes, "100", unrecognized(0)},
    {"not_ordered", "2\nb\na\n", plain, yes, "100", not_ordered(1, 2)},
    {"judge_error", "", yes, "", "100", wrong_answer, no_token},
};

// LemonLime, CCR-Plus and HelloJudge read a verdict from files alone: one
// that cannot be written there whole is a judge error, which names the
// first file that failed (file) and why. Other outcomes stand.
outcome files_alone_outcome(const build_info &b, const verdict_case &c, const char *file,
                            int error) {
  outcome want = outcome_of(b, c);
  bool files_alone =
      b.name == "lemon" || b.name == "ccr" || b.name == "hellojudge" || b.name == "arbiter";
  if (files_alone && want.k != kind::judge_error)
    want = {kind::judge_error,
            std::string("cannot write the ") + file + " file: " + std::strerror(error)};
  return want;
}

// Root may write anywhere and read anything: such a run drops to nobody,
// who must reach the rest of the folder.
bool drop_to_nobody(const scratch_dir &dir, setup &s) {
  if (geteuid() != 0)
    return false;
  s.opts.as_nobody = true;
  return chmod(dir.path().c_str(), 0755) == 0;
}

// Nobody reads stdout, and then stderr too: the exit status stays, and so
// does every message that goes elsewhere.
class LostVerdict : public testing::TestWithParam<out_to> {};

TEST_P(LostVerdict, ExitStatusStays) {
  for (const auto &c : each_verdict)
    for (const build_info &b : checkers())
      for (bool both : {false, true}) {
        const call &cl = b.calls[0];
        SCOPED_TRACE(std::string(c.name) + ", " + cl.shown() + (both ? ", stderr lost too" : ""));
        scratch_dir dir;
        setup s;
        s.opts.out = GetParam();
        if (both)
          s.opts.err = GetParam();
        outcome want = outcome_of(b, c);
        expect_outcome(cl, run_call(cl, dir, put_files(dir, c), c.score, s, want.k), want, c.score,
                       s);
      }
}

std::string stream_name(const testing::TestParamInfo<out_to> &info) {
  switch (info.param) {
  case out_to::capture:
    return "read";
  case out_to::closed_pipe:
    return "closed_pipe";
  case out_to::dev_full:
    return "dev_full";
  default:
    return "closed";
  }
}

INSTANTIATE_TEST_SUITE_P(Stdout, LostVerdict,
                         testing::Values(out_to::closed_pipe, out_to::dev_full, out_to::nothing),
                         stream_name);

// A file's bytes; "(missing)" when there is none.
std::string written(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? read_file(path) : "(missing)";
}

// A judge may cap the size of the files a checker writes. Past the cap a
// write fails and the rest of its text is lost, never the exit status: the
// signal that the cap sends by default would read as a crash of the checker.
// Each call with stdout a pipe, then a file.
TEST(FileSizeLimit, ExitStatusStays) {
  const std::size_t cap = 8;
  for (const auto &c : each_verdict)
    for (const build_info &b : checkers())
      for (const call &cl : b.calls)
        for (bool out_file : {false, true}) {
          SCOPED_TRACE(cl.shown() + ", " + c.name + (out_file ? ", stdout a file" : ""));
          scratch_dir dir;
          setup s;
          s.opts.file_size = cap;
          if (out_file)
            s.opts.out_file = dir.at("stdout");
          // Each message file, CCR-Plus's result file, Arbiter's score file
          // and each message is longer than the cap.
          const char *first = b.name == "ccr"       ? "result"
                              : b.name == "arbiter" ? "score"
                                                    : "message";
          outcome want = files_alone_outcome(b, c, first, EFBIG);
          judged j = run_call(cl, dir, put_files(dir, c), c.score, s, want.k);
          ASSERT_TRUE(j.run.setup_failed.empty()) << describe(j.run);
          const form &f = cl.forms[static_cast<int>(want.k)];
          EXPECT_TRUE(j.run.exited && j.run.status == f.status)
              << describe(j.run) << ", want exit status " << f.status;
          std::string out, err;
          for (const target &t : f.targets) {
            std::string text = render(t.text, c.score, want.k == kind::rejected ? want.text : "",
                                      want.k == kind::judge_error ? want.text : "");
            if (t.where == "out")
              out = text;
            else if (t.where == "err")
              err = text;
            else
              EXPECT_EQ(written(target_path(t.where, j.dir)), text.substr(0, cap)) << t.where;
          }
          EXPECT_EQ(out_file ? written(s.opts.out_file) : j.run.out,
                    out_file ? out.substr(0, cap) : out);
          EXPECT_EQ(j.run.err, err);
        }
}

// The classic build's usage, where nobody reads stderr, and stdout too:
// exit status 2 still, and nothing on stdout.
class LostUsage : public testing::TestWithParam<out_to> {};

TEST_P(LostUsage, ExitStatusStays) {
  const std::vector<std::string> calls[] = {{}, {"input"}, {"input", "output", "answer"}};
  for (const auto &args : calls)
    for (bool both : {false, true}) {
      SCOPED_TRACE(std::to_string(args.size()) + " arguments" + (both ? ", stdout too" : ""));
      run_options opts;
      opts.err = GetParam();
      if (both)
        opts.out = GetParam();
      run_result r = run_checker(find_build("classic"), args, opts);
      EXPECT_TRUE(r.exited && r.status == 2) << describe(r);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err,
                GetParam() == out_to::capture ? "usage: checker INPUT OUTPUT ANSWER SCORE\n" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Stderr, LostUsage,
                         testing::Values(out_to::capture, out_to::closed_pipe, out_to::dev_full,
                                         out_to::nothing),
                         stream_name);

// Whether a call writes files in DIR for some outcome.
bool writes_files(const call &c) {
  for (const form &f : c.forms)
    for (const target &t : f.targets)
      if (t.where != "out" && t.where != "err")
        return true;
  return false;
}

// Files left by an earlier run, longer than what replaces them.
TEST(Place, StaleFilesReplaced) {
  setup stale;
  stale.stale = true;
  for (const build_info &b : checkers())
    for (const call &cl : b.calls) {
      if (!writes_files(cl))
        continue;
      for (const auto &c : each_verdict) {
        SCOPED_TRACE(cl.shown() + ", " + c.name);
        scratch_dir dir;
        outcome want = outcome_of(b, c);
        expect_outcome(cl, run_call(cl, dir, put_files(dir, c), c.score, stale, want.k), want,
                       c.score, stale);
      }
    }
}

// Whether the call's arguments name where its files go: DIR, or a fresh
// file. The others write in their working folder (judges_test).
bool placed_by_arguments(const call &c) {
  for (const std::string &w : c.words)
    if (w == "DIR" || w == "DIR/" || is_fresh_file(w))
      return true;
  return false;
}

// A DIR that cannot be written loses the files, never the exit status, and
// nothing is written elsewhere in their stead.
TEST(Place, CannotBeWritten) {
  enum { missing, not_a_folder, unwritable };
  for (int kind : {missing, not_a_folder, unwritable})
    for (const build_info &b : checkers())
      for (const call &cl : b.calls) {
        if (!writes_files(cl) || !placed_by_arguments(cl))
          continue;
        for (const auto &c : each_verdict) {
          SCOPED_TRACE(std::string(kind == missing        ? "missing folder"
                                   : kind == not_a_folder ? "a file for the folder"
                                                          : "unwritable folder") +
                       ", " + cl.shown() + ", " + c.name);
          scratch_dir dir;
          files f = put_files(dir, c);
          setup s;
          std::string folder = dir.at("place");
          if (kind == not_a_folder)
            write_file(folder, "");
          if (kind == unwritable) {
            ASSERT_EQ(mkdir(folder.c_str(), 0555), 0);
            ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
            if (geteuid() == 0) {
              ASSERT_TRUE(drop_to_nobody(dir, s));
            }
          }
          s.place = folder;
          outcome want = files_alone_outcome(b, c, "score",
                                             kind == missing        ? ENOENT
                                             : kind == not_a_folder ? ENOTDIR
                                                                    : EACCES);
          judged j = run_call(cl, dir, f, c.score, s, want.k);
          if (s.opts.as_nobody && !j.run.setup_failed.empty())
            GTEST_SKIP() << "cannot run as nobody: " << describe(j.run);
          // Windows names a path through a file as missing, which POSIX
          // calls no folder: the system's text is the one a build gives.
          outcome windows = files_alone_outcome(b, c, "score", ENOENT);
          if (kind == not_a_folder && j.run.err == windows.text + "\n")
            want = windows;
          expect_outcome(cl, j, want, c.score, s);
          struct stat st;
          if (kind == missing) {
            EXPECT_NE(stat(folder.c_str(), &st), 0);
          } else if (kind == not_a_folder) {
            EXPECT_EQ(read_file(folder), "");
          } else {
            EXPECT_EQ(folder_files(folder), std::vector<std::string>{});
          }
        }
      }
}

// LemonLime's files left read-only by an earlier accepted run, one or both:
// a verdict is a judge error, and the earlier run's files stay as they were;
// a file that can be written holds the judge error's text.
TEST(Place, LemonFilesReadOnly) {
  const build_info &lemon = find_build("lemon");
  const call &cl = lemon.calls[0];
  const struct {
    bool score, message; // read-only
  } which[] = {{true, false}, {false, true}, {true, true}};
  for (const auto &w : which)
    for (const auto &c : each_verdict) {
      SCOPED_TRACE(std::string(c.name) + (w.score ? ", score file read-only" : "") +
                   (w.message ? ", message file read-only" : ""));
      scratch_dir dir;
      files f = put_files(dir, c);
      setup s;
      s.place = dir.at("place");
      ASSERT_EQ(mkdir(s.place.c_str(), 0777), 0);
      ASSERT_EQ(chmod(s.place.c_str(), 0777), 0);
      std::string score = s.place + "/scorefile", message = s.place + "/msgfile";
      write_file(score, "7\n");
      write_file(message, "Accepted\n");
      ASSERT_EQ(chmod(score.c_str(), w.score ? 0444 : 0666), 0);
      ASSERT_EQ(chmod(message.c_str(), w.message ? 0444 : 0666), 0);
      if (geteuid() == 0) {
        ASSERT_TRUE(drop_to_nobody(dir, s));
      }
      outcome want = files_alone_outcome(lemon, c, w.score ? "score" : "message", EACCES);
      judged j = run_call(cl, dir, f, c.score, s, want.k);
      if (s.opts.as_nobody && !j.run.setup_failed.empty())
        GTEST_SKIP() << "cannot run as nobody: " << describe(j.run);
      expect_outcome(cl, j, want, c.score, s);
      EXPECT_EQ(read_file(score), w.score ? "7\n" : "");
      EXPECT_EQ(read_file(message), w.message ? "Accepted\n" : want.text + "\n");
    }
}

// A build that reads the output on standard input stops once the verdict is
// settled: the rest of a long output left in the pipe neither hangs the run
// nor ends it badly.
TEST(OutputPipe, LeftUnread) {
  const std::string ten_million(10'000'000, 'Y');
  const verdict_case cases[] = {
      {"settled_by_the_first_bytes", "2\na\nb\n", ten_million + "\n" + abc, yes, "100",
       wrong_answer},
      {"no_then_megabytes", none, "No\n" + ten_million, "No\n", "100", accepted()},
      {"never_read", "", ten_million, "", "100", wrong_answer, no_token},
  };
  setup s;
  s.pipe = true;
  for (const build_info &b : checkers())
    for (const call &cl : b.calls) {
      if (std::find(cl.words.begin(), cl.words.end(), "<OUTPUT") == cl.words.end())
        continue;
      for (const auto &c : cases) {
        SCOPED_TRACE(cl.shown() + ", " + c.name);
        scratch_dir dir;
        outcome want = outcome_of(b, c);
        expect_outcome(cl, run_call(cl, dir, put_files(dir, c), c.score, s, want.k), want, c.score,
                       s);
      }
    }
}

// locked: a folder of mode 000, which only root could open.
enum class bad { none, missing, empty_path, directory, locked, unreadable };

// Each file of a test may be bad; the case's files stand for the good ones.
struct bad_path_case {
  const char *name;
  bad input, output, answer;
  verdict_case files;
};

void PrintTo(const bad_path_case &c, std::ostream *os) { *os << c.name; }

std::string cannot_open(const char *role, int error) {
  return std::string("cannot open the ") + role + " file: " + std::strerror(error);
}
const std::string input_folder = "the input file is a directory",
                  answer_folder = "the answer file is a directory";

// Read, the input file's words would be out of order, and the output file's
// and the answer file's tokens would match: each bad file shows in the
// classic verdict, where it reads as empty. The other builds read only the
// output so; a bad input or answer is a judge error, the input's first.
verdict_case base(std::string expected, std::string reason = "", std::string out = plain,
                  std::string ans = yes) {
  return {"", "2\nb\na\n", out, ans, "100", expected, reason};
}

constexpr bad ok = bad::none, missing = bad::missing, empty_path = bad::empty_path,
              folder = bad::directory, locked = bad::locked, unreadable = bad::unreadable;

const bad_path_case bad_path_cases[] = {
    {"missing_input", missing, ok, ok, base(accepted(), cannot_open("input", ENOENT))},
    {"missing_output", ok, missing, ok, base(wrong_answer)},
    {"missing_answer", ok, ok, missing, base(wrong_answer, cannot_open("answer", ENOENT))},
    {"missing_output_empty_answer", ok, missing, ok, base(unrecognized(0), no_token, plain, "")},
    {"missing_answer_empty_output", ok, ok, missing,
     base(unrecognized(0), cannot_open("answer", ENOENT), "\n", yes)},
    {"missing_input_no", missing, ok, ok,
     base(accepted(), cannot_open("input", ENOENT), "No\n", "No\n")},
    {"empty_path_input", empty_path, ok, ok, base(accepted(), cannot_open("input", ENOENT))},
    {"empty_path_output", ok, empty_path, ok, base(wrong_answer)},
    {"empty_path_answer", ok, ok, empty_path, base(wrong_answer, cannot_open("answer", ENOENT))},
    {"directory_input", folder, ok, ok, base(accepted(), input_folder)},
    {"directory_output", ok, folder, ok, base(wrong_answer)},
    {"directory_answer", ok, ok, folder, base(wrong_answer, answer_folder)},
    {"directory_answer_empty_output", ok, ok, folder,
     base(unrecognized(0), answer_folder, "", yes)},
    // Opening it fails as for an unreadable file; it is named a folder still.
    {"locked_directory_input", locked, ok, ok, base(accepted(), input_folder)},
    {"locked_directory_answer", ok, ok, locked, base(wrong_answer, answer_folder)},
    {"unreadable_input", unreadable, ok, ok, base(accepted(), cannot_open("input", EACCES))},
    {"unreadable_output", ok, unreadable, ok, base(wrong_answer)},
    {"unreadable_answer", ok, ok, unreadable, base(wrong_answer, cannot_open("answer", EACCES))},
    {"unreadable_output_empty_answer", ok, unreadable, ok,
     base(unrecognized(0), no_token, plain, "")},
    // Two faults at once: the first in order of the checks stands.
    {"missing_input_empty_answer", missing, ok, ok,
     base(wrong_answer, cannot_open("input", ENOENT), plain, "")},
    {"missing_input_missing_answer", missing, ok, missing,
     base(wrong_answer, cannot_open("input", ENOENT))},
    {"directory_input_unreadable_answer", folder, ok, unreadable, base(wrong_answer, input_folder)},
    {"unreadable_input_directory_answer", unreadable, ok, folder,
     base(wrong_answer, cannot_open("input", EACCES))},
    {"directory_input_answer_alphabet_fails", folder, ok, ok,
     base(accepted(), input_folder, plain, "Yes\n#\n")},
    {"missing_output_and_answer", ok, missing, missing,
     base(unrecognized(0), cannot_open("answer", ENOENT))},
};

class BadPath : public testing::TestWithParam<bad_path_case> {};

TEST_P(BadPath, Exact) {
  const bad_path_case &c = GetParam();
  scratch_dir dir;
  files f = put_files(dir, c.files);
  setup s;
  const std::pair<bad, std::string *> roles[] = {
      {c.input, &f.input}, {c.output, &f.output}, {c.answer, &f.answer}};
  const char *const words[] = {"INPUT", "OUTPUT", "ANSWER"};
  int k = 0;
  for (auto [kind, path] : roles) {
    std::string other = dir.at("bad-" + std::to_string(k++));
    switch (kind) {
    case bad::none:
      break;
    case bad::missing:
      *path = other;
      break;
    case bad::empty_path:
      *path = "";
      break;
    case bad::directory:
      *path = other;
      ASSERT_EQ(mkdir(path->c_str(), 0755), 0);
      break;
    case bad::locked:
      *path = other;
      ASSERT_EQ(mkdir(path->c_str(), 0755), 0);
      ASSERT_EQ(chmod(path->c_str(), 0), 0);
      drop_to_nobody(dir, s);
      break;
    case bad::unreadable:
      ASSERT_EQ(chmod(path->c_str(), 0), 0);
      drop_to_nobody(dir, s);
      break;
    }
  }
  for (const build_info &b : checkers())
    for (const call &cl : b.calls) {
      SCOPED_TRACE(cl.shown());
      setup bs = s;
      bool on_descriptor = false;
      for (int r = 0; r < 3; r++) {
        if (roles[r].first == bad::none)
          continue;
        std::string word = words[r];
        bool on_stdin = false, named = false;
        for (const std::string &w : cl.words) {
          on_stdin = on_stdin || w == "<" + word;
          named = named || w == word ||
                  (w.size() > word.size() && w.find("=" + word) == w.size() - word.size() - 1);
          on_descriptor = on_descriptor || (w.size() == word.size() + 2 && w[1] == '<' &&
                                            w.compare(2, std::string::npos, word) == 0);
        }
        // A setter's file that comes on standard input alone: judges_test.
        on_descriptor = on_descriptor || (on_stdin && !named && word != "OUTPUT");
        if (!on_stdin)
          continue;
        // A file on standard input: for a missing one none at all, for an
        // unreadable one a descriptor open for writing only.
        bad kind = roles[r].first;
        bs.opts.in = kind == bad::missing || kind == bad::empty_path ? in_from::closed
                     : kind == bad::unreadable                       ? in_from::write_only
                                                                     : in_from::file;
        bs.opts.in_path = *roles[r].second;
      }
      // A file on another descriptor: judges_test.
      if (on_descriptor)
        continue;
      outcome want = outcome_of(b, c.files);
      judged j = run_call(cl, dir, f, c.files.score, bs, want.k);
      if (bs.opts.as_nobody && !j.run.setup_failed.empty())
        GTEST_SKIP() << "cannot run the checker as nobody: " << describe(j.run);
      expect_outcome(cl, j, want, c.files.score, bs);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BadPath, testing::ValuesIn(bad_path_cases),
                         [](const testing::TestParamInfo<bad_path_case> &info) {
                           return info.param.name;
                         });

// A judge's sandbox may give every file read-only: each is opened for
// reading alone, and the verdict stands. Run as nobody when root, who could
// write them all the same.
TEST(ReadOnly, EveryFileOpenedForReading) {
  for (const auto &c : each_verdict)
    for (const build_info &b : checkers())
      for (const call &cl : b.calls) {
        SCOPED_TRACE(cl.shown() + ", " + c.name);
        scratch_dir dir;
        files f = put_files(dir, c);
        for (const std::string *path : {&f.input, &f.output, &f.answer})
          ASSERT_EQ(chmod(path->c_str(), 0444), 0);
        setup s;
        if (geteuid() == 0) {
          ASSERT_TRUE(drop_to_nobody(dir, s));
        }
        outcome want = outcome_of(b, c);
        judged j = run_call(cl, dir, f, c.score, s, want.k);
        if (s.opts.as_nobody && !j.run.setup_failed.empty())
          GTEST_SKIP() << "cannot run as nobody: " << describe(j.run);
        expect_outcome(cl, j, want, c.score, s);
      }
}

// A judge may start a checker with its standard input closed: the next file
// opened would take its place, where the reader reads. The verdict stands.
TEST(ClosedStdin, VerdictStands) {
  for (const auto &c : each_verdict)
    for (const build_info &b : checkers())
      for (const call &cl : b.calls) {
        if (std::find(cl.words.begin(), cl.words.end(), "<OUTPUT") != cl.words.end())
          continue; // its output is standard input: missing, as BadPath tells
        if (std::find(cl.words.begin(), cl.words.end(), "<INPUT") != cl.words.end() &&
            std::find(cl.words.begin(), cl.words.end(), "INPUT") == cl.words.end())
          continue; // its input is standard input alone: judges_test tells
        SCOPED_TRACE(cl.shown() + ", " + c.name);
        scratch_dir dir;
        setup s;
        s.opts.in = in_from::closed;
        outcome want = outcome_of(b, c);
        expect_outcome(cl, run_call(cl, dir, put_files(dir, c), c.score, s, want.k), want, c.score,
                       s);
      }
}

// A judge may give the output on standard input open for reading and
// writing, with stderr closed, stdout too, in a sandbox with /dev/null or
// without: descriptors 1 and 2 stay taken, or the reason of a judge error
// would be written into the contestant's file, which the front keeps on the
// lowest descriptor free. The file is left as it was, and the run gives what
// its call says.
void output_on_stdin_left_alone(bool without_dev, bool out_closed) {
  std::vector<verdict_case> cases(std::begin(each_verdict), std::end(each_verdict));
  cases.push_back(
      {"missing_input", "", plain, yes, "100", accepted(), cannot_open("input", ENOENT)});
  for (const auto &c : cases)
    for (const build_info &b : checkers())
      for (const call &cl : b.calls) {
        if (std::find(cl.words.begin(), cl.words.end(), "<OUTPUT") == cl.words.end())
          continue;
        SCOPED_TRACE(cl.shown() + ", " + c.name + (out_closed ? ", stdout closed" : "") +
                     (without_dev ? ", without /dev" : ""));
        scratch_dir dir;
        files f = put_files(dir, c);
        if (std::string(c.name) == "missing_input")
          f.input = dir.at("missing");
        setup s;
        s.opts.in = in_from::read_write;
        s.opts.in_path = f.output;
        s.opts.err = out_to::nothing;
        if (out_closed)
          s.opts.out = out_to::nothing;
        s.opts.without_dev = without_dev;
        outcome want = outcome_of(b, c);
        judged j = run_call(cl, dir, f, c.score, s, want.k);
        if (j.run.setup_failed == "namespace")
          GTEST_SKIP() << "cannot hide /dev/null here: " << describe(j.run);
        expect_outcome(cl, j, want, c.score, s);
        EXPECT_EQ(read_file(f.output), c.output());
      }
}

TEST(ClosedStderr, OutputOnStdinLeftAlone) { output_on_stdin_left_alone(false, false); }

// Its own name, as Wine hands a program with stdout closed a descriptor of
// its own there.
TEST(ClosedStdout, OutputOnStdinLeftAlone) { output_on_stdin_left_alone(false, true); }

TEST(WithoutDevNull, OutputOnStdinLeftAlone) {
  for (bool out_closed : {false, true})
    output_on_stdin_left_alone(true, out_closed);
}

// A sandbox without /dev, a chroot say, has no /dev/null to take a closed
// standard descriptor's place: each stays taken all the same, or the next
// file opened would become stdin, where the files are read, or stdout or
// stderr, where a verdict is written. The verdict stands.
TEST(WithoutDevNull, ClosedDescriptorsStayTaken) {
  const struct {
    bool in, out, err; // closed
  } closings[] = {{true, false, false}, {false, true, false}, {false, false, true},
                  {true, true, false},  {false, true, true},  {true, true, true}};
  for (const auto &closed : closings)
    for (const auto &c : each_verdict)
      for (const build_info &b : checkers())
        for (const call &cl : b.calls) {
          if (closed.in && std::find_if(cl.words.begin(), cl.words.end(), [](const std::string &w) {
                             return w[0] == '<';
                           }) != cl.words.end())
            continue; // a file on standard input: missing, as BadPath and judges_test tell
          SCOPED_TRACE(cl.shown() + ", " + c.name + ", closed:" + (closed.in ? " stdin" : "") +
                       (closed.out ? " stdout" : "") + (closed.err ? " stderr" : ""));
          scratch_dir dir;
          setup s;
          s.opts.without_dev = true;
          if (closed.in)
            s.opts.in = in_from::closed;
          if (closed.out)
            s.opts.out = out_to::nothing;
          if (closed.err)
            s.opts.err = out_to::nothing;
          outcome want = outcome_of(b, c);
          judged j = run_call(cl, dir, put_files(dir, c), c.score, s, want.k);
          if (j.run.setup_failed == "namespace")
            GTEST_SKIP() << "cannot hide /dev/null here: " << describe(j.run);
          expect_outcome(cl, j, want, c.score, s);
        }
}

// Each file is read from its first byte, whatever role it had before.
TEST(SamePath, AllThreeRoles) {
  const verdict_case cases[] = {
      // Count "No" reads as 0: no words, which any alphabet orders.
      {"no", "No\nb\na\n", "No\nb\na\n", "No\nb\na\n", "100", accepted(), wrong_no(abc)},
      // Count "Yes" reads as 0.
      {"alphabet", "Yes " + abc + "\nb a\n", "Yes " + abc + "\nb a\n", "Yes " + abc + "\nb a\n",
       "100", accepted()},
      // Count 3: the alphabet, b, a; the answer's alphabet fails on them.
      {"count", "3 " + abc + " b a\n", "3 " + abc + " b a\n", "3 " + abc + " b a\n", "100",
       not_ordered(1, 3), "the answer's alphabet: Wrong answer - words 1 and 3 are not ordered"},
  };
  for (const auto &c : cases) {
    scratch_dir dir;
    std::string path = dir.put("all", c.input());
    for (const build_info &b : checkers()) {
      const call &cl = b.calls[0];
      SCOPED_TRACE(std::string(c.name) + ", " + cl.shown());
      outcome want = outcome_of(b, c);
      expect_outcome(cl, run_call(cl, dir, {path, path, path}, c.score, {}, want.k), want, c.score);
    }
  }
}

// Whether the builds are sanitizer builds, which cannot start in a small
// address space (they reserve terabytes) and have nothing to show there;
// the others must judge a small test in it.
bool sanitizer_builds(const setup &s) {
  for (const build_info &b : checkers()) {
    const call &cl = b.calls[0];
    SCOPED_TRACE(cl.shown());
    scratch_dir dir;
    judged j = run_call(cl, dir, put_files(dir, each_verdict[1]), "100", s);
    if (j.run.err.find("Sanitizer") != std::string::npos)
      return true;
    expect_outcome(cl, j, outcome_of(b, each_verdict[1]), "100", s);
  }
  return false;
}

// Writes head, then size bytes of fill, then tail, a mebibyte at a time.
void write_big(const std::string &path, const std::string &head, char fill, std::size_t size,
               const std::string &tail) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  const std::string block(1 << 20, fill);
  bool ok = write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size());
  for (std::size_t done = 0; ok && done < size; done += block.size())
    ok = write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size());
  ok = ok && write(fd, tail.data(), tail.size()) == static_cast<ssize_t>(tail.size());
  ok = close(fd) == 0 && ok;
  ASSERT_TRUE(ok) << "cannot write " << path;
}

// Runs in a 64 MiB address space, which sanitizer builds cannot start in.
class Memory : public testing::Test {
protected:
  setup s;
  void SetUp() override {
    s.opts.address_space = 64 << 20;
    if (sanitizer_builds(s))
      GTEST_SKIP() << "the checkers are sanitizer builds";
    ASSERT_FALSE(HasFailure());
  }
};

// A contestant's output of 1 GiB in one token, judged in a 64 MiB address
// space: 'z' everywhere and the letters in order at the end, so that each
// letter's last position lies past 2^30 while 8 bits of it would pass.
TEST_F(Memory, GibibyteOutputInSmallAddressSpace) {
  scratch_dir dir;
  files f{dir.put("input", "1\na\n"), dir.at("output"), dir.put("answer", yes)};
  write_big(f.output, "Yes\n", 'z', std::size_t{1} << 30, abc);
  ASSERT_FALSE(HasFatalFailure());
  // The same file where the answer expects another token: nothing more is read.
  files other = f;
  other.answer = dir.put("answer2", "Ye");
  for (const build_info &b : checkers()) {
    const call &cl = b.calls[0];
    SCOPED_TRACE(cl.shown());
    expect_outcome(cl, run_call(cl, dir, f, "100", s, kind::rejected),
                   classic_outcome(unrecognized('a'), "100"), "100", s);
    expect_outcome(cl, run_call(cl, dir, other, "100", s, kind::rejected),
                   classic_outcome(wrong_answer, "100"), "100", s);
  }
  unlink(f.output.c_str());
}

// A setter's file that cannot be held in a 64 MiB address space: an input of
// 128 MiB, which cannot be mapped there and so is read whole, and an answer
// whose verdict token is 128 MiB. Every build gives the judge error.
TEST_F(Memory, SetterFileTooBigToHold) {
  scratch_dir dir;
  std::string big_input = dir.at("big-input"), big_answer = dir.at("big-answer");
  write_big(big_input, "2\n", 'a', std::size_t{128} << 20, "\nb\n");
  write_big(big_answer, "", 'Y', std::size_t{128} << 20, "\n");
  ASSERT_FALSE(HasFatalFailure());
  std::string input = dir.put("input", "2\na\nb\n"), output = dir.put("output", plain),
              answer = dir.put("answer", yes);
  const outcome oom{kind::judge_error, "out of memory while holding a setter's file"};
  for (const build_info &b : checkers())
    for (const files &f : {files{big_input, output, answer}, files{input, output, big_answer}}) {
      if (f.answer == big_answer && unanswered(b))
        continue; // it reads no answer
      const call &cl = b.calls[0];
      SCOPED_TRACE(cl.shown() + (f.input == big_input ? ", big input" : ", big answer"));
      expect_outcome(cl, run_call(cl, dir, f, "100", s, oom.k), oom, "100", s);
    }
}

} // namespace
