// Faults around the checker: where its verdict goes, files that cannot be
// read, one file in every role, and a small address space.
#include "e2e.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string yes = "Yes\n", plain = "Yes\n" + abc + "\n";

// One run down each path to a verdict.
const verdict_case each_verdict[] = {
    {"accepted_no", "", "No\n", "No\n", "100", accepted()},
    {"accepted_alphabet", "2\na\nb\n", plain, yes, "100", accepted()},
    {"wrong_answer", "", "No\n", yes, "100", wrong_answer},
    {"unrecognized_letter", "", yes, yes, "100", unrecognized(0)},
    {"not_ordered", "2\nb\na\n", plain, yes, "100", not_ordered(1, 2)},
};

// Nobody reads the verdict: the run still ends normally with status 0.
class LostVerdict : public testing::TestWithParam<out_to> {};

TEST_P(LostVerdict, ExitsZero) {
  for (const auto &c : each_verdict) {
    SCOPED_TRACE(c.name);
    scratch_dir dir;
    run_options opts;
    opts.out = GetParam();
    run_result r = judge(dir, c, opts);
    ASSERT_TRUE(r.setup_failed.empty()) << describe(r);
    EXPECT_TRUE(r.exited && r.status == 0) << describe(r);
    EXPECT_EQ(r.signal, 0) << describe(r);
    EXPECT_EQ(r.err, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Stdout, LostVerdict,
                         testing::Values(out_to::closed_pipe, out_to::dev_full, out_to::nothing),
                         [](const testing::TestParamInfo<out_to> &info) {
                           switch (info.param) {
                           case out_to::closed_pipe:
                             return "closed_pipe";
                           case out_to::dev_full:
                             return "dev_full";
                           default:
                             return "closed";
                           }
                         });

enum class bad { missing, empty_path, directory, unreadable };
enum role { input, output, answer };

struct bad_path_case {
  const char *name;
  bad kind;
  role which;
  verdict_case files; // the file in role which is replaced by the bad path
};

void PrintTo(const bad_path_case &c, std::ostream *os) { *os << c.name; }

// Read, the input file's words would be out of order, and the output file's
// and the answer file's tokens would match: each bad file shows in the verdict.
verdict_case base(std::string expected, std::string out = plain, std::string ans = yes) {
  return {"", "2\nb\na\n", out, ans, "100", expected};
}

const bad_path_case bad_path_cases[] = {
    {"missing_input", bad::missing, input, base(accepted())},
    {"missing_output", bad::missing, output, base(wrong_answer)},
    {"missing_answer", bad::missing, answer, base(wrong_answer)},
    {"missing_output_empty_answer", bad::missing, output, base(unrecognized(0), plain, "")},
    {"missing_answer_empty_output", bad::missing, answer, base(unrecognized(0), "\n", yes)},
    {"missing_input_no", bad::missing, input, base(accepted(), "No\n", "No\n")},
    {"empty_path_input", bad::empty_path, input, base(accepted())},
    {"empty_path_output", bad::empty_path, output, base(wrong_answer)},
    {"empty_path_answer", bad::empty_path, answer, base(wrong_answer)},
    {"directory_input", bad::directory, input, base(accepted())},
    {"directory_output", bad::directory, output, base(wrong_answer)},
    {"directory_answer", bad::directory, answer, base(wrong_answer)},
    {"directory_answer_empty_output", bad::directory, answer, base(unrecognized(0), "", yes)},
    {"unreadable_input", bad::unreadable, input, base(accepted())},
    {"unreadable_output", bad::unreadable, output, base(wrong_answer)},
    {"unreadable_answer", bad::unreadable, answer, base(wrong_answer)},
    {"unreadable_output_empty_answer", bad::unreadable, output, base(unrecognized(0), plain, "")},
};

class BadPath : public testing::TestWithParam<bad_path_case> {};

TEST_P(BadPath, ReadsAsEmpty) {
  const bad_path_case &c = GetParam();
  scratch_dir dir;
  std::string paths[3] = {dir.put("input", c.files.input()), dir.put("output", c.files.output()),
                          dir.put("answer", c.files.answer())};
  run_options opts;
  std::string &path = paths[c.which];
  switch (c.kind) {
  case bad::missing:
    path = dir.at("absent");
    break;
  case bad::empty_path:
    path = "";
    break;
  case bad::directory:
    path = dir.at("folder");
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    break;
  case bad::unreadable:
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    // Root reads anything; the run drops to nobody, who must reach the rest.
    if (geteuid() == 0) {
      opts.as_nobody = true;
      ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    }
    break;
  }
  run_result r = run_checker({paths[0], paths[1], paths[2], c.files.score}, opts);
  if (opts.as_nobody && !r.setup_failed.empty())
    GTEST_SKIP() << "cannot run the checker as nobody: " << describe(r);
  expect_verdict(r, c.files.expected());
}

INSTANTIATE_TEST_SUITE_P(Files, BadPath, testing::ValuesIn(bad_path_cases),
                         [](const testing::TestParamInfo<bad_path_case> &info) {
                           return info.param.name;
                         });

// Each file is read from its first byte, whatever role it had before.
TEST(SamePath, AllThreeRoles) {
  const struct {
    const char *name;
    std::string content, expected;
  } cases[] = {
      {"no", "No\nb\na\n", accepted()},
      // Count "Yes" reads as 0.
      {"alphabet", "Yes " + abc + "\nb a\n", accepted()},
      // Count 3: the alphabet, b, a.
      {"count", "3 " + abc + " b a\n", not_ordered(1, 3)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    scratch_dir dir;
    std::string path = dir.put("all", c.content);
    expect_verdict(run_checker({path, path, path, "100"}), c.expected);
  }
}

// A contestant's output of 1 GiB in one token, judged in a 64 MiB address
// space: 'z' everywhere and the letters in order at the end, so that each
// letter's last position lies past 2^30 while 8 bits of it would pass.
TEST(Memory, GibibyteOutputInSmallAddressSpace) {
  const rlim_t limit = 64 << 20;
  run_options opts;
  opts.address_space = limit;
  {
    // A build that cannot start in that space at all (sanitizers reserve
    // terabytes) has nothing to show here.
    scratch_dir dir;
    run_result r = judge(dir, each_verdict[1], opts);
    if (r.err.find("Sanitizer") != std::string::npos)
      GTEST_SKIP() << "the checker is a sanitizer build";
    expect_verdict(r, accepted());
  }

  scratch_dir dir;
  std::string output = dir.at("output");
  {
    int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(1 << 20, 'z');
    bool ok = write(fd, "Yes\n", 4) == 4;
    for (int i = 0; ok && i < 1024; i++)
      ok = write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size());
    ok = ok && write(fd, abc.data(), abc.size()) == static_cast<ssize_t>(abc.size());
    ok = close(fd) == 0 && ok;
    ASSERT_TRUE(ok) << "cannot write the 1 GiB output";
  }
  std::string input = dir.put("input", "1\na\n"), answer = dir.put("answer", yes);
  expect_verdict(run_checker({input, output, answer, "100"}, opts), unrecognized('a'));
  // The same file where the answer expects another token: nothing more is read.
  expect_verdict(run_checker({input, output, dir.put("answer2", "Ye"), "100"}, opts), wrong_answer);
  unlink(output.c_str());
}

} // namespace
