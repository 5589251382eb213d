#include "spawn.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

[[noreturn]] void fail(const char *what) {
  throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// The child reports a setup failure through a close-on-exec pipe: a stage byte
// and errno. A clean exec closes it with nothing written.
[[noreturn]] void child_failed(int report, char stage) {
  int e = errno;
  char msg[1 + sizeof e];
  msg[0] = stage;
  std::memcpy(msg + 1, &e, sizeof e);
  if (write(report, msg, sizeof msg) < 0) {
  }
  _exit(127);
}

void drain(int fd, std::string &into, bool &open) {
  char buf[1 << 16];
  ssize_t got = read(fd, buf, sizeof buf);
  if (got > 0)
    into.append(buf, static_cast<std::size_t>(got));
  else if (got == 0 || errno != EINTR)
    open = false;
}

} // namespace

std::string checker_path() {
  const char *env = std::getenv("CHECKER");
  return env && *env ? env : CHECKER_PATH;
}

run_result run_checker(const std::vector<std::string> &args, const run_options &opts) {
  std::string path = checker_path();
  std::vector<char *> argv;
  argv.push_back(path.data());
  std::vector<std::string> copy = args;
  for (auto &a : copy)
    argv.push_back(a.data());
  argv.push_back(nullptr);

  uid_t uid = 0;
  gid_t gid = 0;
  if (opts.as_nobody) {
    const passwd *pw = getpwnam("nobody");
    if (!pw) {
      run_result r;
      r.setup_failed = "drop";
      r.setup_errno = ENOENT;
      return r;
    }
    uid = pw->pw_uid;
    gid = pw->pw_gid;
  }

  int out[2], err[2], report[2];
  if (pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC) || pipe2(report, O_CLOEXEC))
    fail("pipe");
  int null_in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int full = opts.out == out_to::dev_full ? open("/dev/full", O_WRONLY | O_CLOEXEC) : -1;
  if (null_in < 0 || (opts.out == out_to::dev_full && full < 0))
    fail("open");
  if (opts.out == out_to::closed_pipe) {
    close(out[0]);
    out[0] = -1;
  }

  pid_t pid = fork();
  if (pid < 0)
    fail("fork");
  if (pid == 0) {
    // Only async-signal-safe calls from here on.
    dup2(null_in, 0);
    if (opts.out == out_to::dev_full)
      dup2(full, 1);
    else if (opts.out == out_to::nothing)
      close(1);
    else
      dup2(out[1], 1);
    dup2(err[1], 2);
    // A parent that ignores SIGPIPE would hide a death by it.
    signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (opts.address_space) {
      rlimit lim{opts.address_space, opts.address_space};
      if (setrlimit(RLIMIT_AS, &lim))
        child_failed(report[1], 'l');
    }
    if (opts.as_nobody && (setgroups(0, nullptr) || setgid(gid) || setuid(uid)))
      child_failed(report[1], 'd');
    execve(argv[0], argv.data(), environ);
    child_failed(report[1], 'e');
  }

  close(null_in);
  if (full >= 0)
    close(full);
  close(out[1]);
  close(err[1]);
  close(report[1]);

  run_result r;
  bool out_open = out[0] >= 0, err_open = true;
  while (out_open || err_open) {
    pollfd fds[2] = {{out_open ? out[0] : -1, POLLIN, 0}, {err_open ? err[0] : -1, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR)
        continue;
      fail("poll");
    }
    if (out_open && fds[0].revents)
      drain(out[0], r.out, out_open);
    if (err_open && fds[1].revents)
      drain(err[0], r.err, err_open);
  }
  if (out[0] >= 0)
    close(out[0]);
  close(err[0]);

  char msg[1 + sizeof(int)];
  ssize_t got;
  while ((got = read(report[0], msg, sizeof msg)) < 0 && errno == EINTR) {
  }
  close(report[0]);

  int wstatus;
  while (waitpid(pid, &wstatus, 0) < 0)
    if (errno != EINTR)
      fail("waitpid");
  if (WIFEXITED(wstatus)) {
    r.exited = true;
    r.status = WEXITSTATUS(wstatus);
  } else if (WIFSIGNALED(wstatus)) {
    r.signal = WTERMSIG(wstatus);
  }
  if (got == static_cast<ssize_t>(sizeof msg)) {
    r.setup_failed = msg[0] == 'd' ? "drop" : msg[0] == 'l' ? "rlimit" : "exec";
    std::memcpy(&r.setup_errno, msg + 1, sizeof(int));
  }
  return r;
}

std::string describe(const run_result &r) {
  if (!r.setup_failed.empty())
    return "child setup failed at " + r.setup_failed + ": " + std::strerror(r.setup_errno);
  if (r.signal)
    return std::string("killed by signal ") + strsignal(r.signal);
  return "exit status " + std::to_string(r.status);
}
