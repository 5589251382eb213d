// Throwaway fixture files for tests.
#pragma once

#include <string>

// A fresh directory from mkdtemp, removed with all it holds when it goes.
class scratch_dir {
public:
  scratch_dir();
  ~scratch_dir();
  scratch_dir(const scratch_dir &) = delete;
  scratch_dir &operator=(const scratch_dir &) = delete;

  const std::string &path() const { return path_; }
  std::string at(const std::string &name) const { return path_ + "/" + name; }

  // Writes bytes as the file name in the directory; returns its path.
  std::string put(const std::string &name, const std::string &bytes) const;

private:
  std::string path_;
};

// Writes bytes to path, replacing it; throws on failure.
void write_file(const std::string &path, const std::string &bytes);

// The whole content of path; throws when it cannot be read.
std::string read_file(const std::string &path);
