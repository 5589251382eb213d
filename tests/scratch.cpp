#include "scratch.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <stdexcept>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const std::string &what, const std::string &path) {
  throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

int remove_entry(const char *path, const struct stat *, int, struct FTW *) {
  std::remove(path);
  return 0;
}

} // namespace

scratch_dir::scratch_dir() {
  const char *base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/checker-test-XXXXXX";
  if (!mkdtemp(pattern.data()))
    fail("mkdtemp", pattern);
  path_ = pattern;
}

scratch_dir::~scratch_dir() { nftw(path_.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS); }

std::string scratch_dir::put(const std::string &name, const std::string &bytes) const {
  std::string path = at(name);
  write_file(path, bytes);
  return path;
}

void write_file(const std::string &path, const std::string &bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    fail("open", path);
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR)
      continue;
    if (put <= 0) {
      close(fd);
      fail("write", path);
    }
    done += static_cast<std::size_t>(put);
  }
  if (close(fd) != 0)
    fail("close", path);
}

std::string read_file(const std::string &path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    fail("open", path);
  std::string bytes;
  char buf[1 << 16];
  for (;;) {
    ssize_t got = read(fd, buf, sizeof buf);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      close(fd);
      fail("read", path);
    }
    if (got == 0)
      break;
    bytes.append(buf, static_cast<std::size_t>(got));
  }
  close(fd);
  return bytes;
}
