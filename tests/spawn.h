// Runs the checker binary as a child process and collects what it did.
#pragma once

#include <string>
#include <sys/resource.h>
#include <vector>

// Where the child's standard output goes.
enum class out_to {
  capture,     // a pipe that is read to the end
  closed_pipe, // a pipe whose read end is closed before the child starts
  dev_full,    // /dev/full
  nothing,     // fd 1 closed
};

struct run_options {
  out_to out = out_to::capture;
  rlim_t address_space = 0; // RLIMIT_AS of the child; 0 leaves it alone
  bool as_nobody = false;   // drop to the user nobody before exec
};

struct run_result {
  std::string out, err; // raw bytes
  bool exited = false;
  int status = -1; // exit status, when exited
  int signal = 0;  // the signal that ended it, if one did
  // Set when the child never reached the checker: "drop" or "exec", with errno.
  std::string setup_failed;
  int setup_errno = 0;
};

// The checker binary: $CHECKER, else the one built with the tests.
std::string checker_path();

// Runs the checker with args (argv[1] on).
run_result run_checker(const std::vector<std::string> &args, const run_options &opts = {});

// A readable description of how the run ended, for failure messages.
std::string describe(const run_result &r);
