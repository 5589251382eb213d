// The system calls of the checkers: POSIX, with a small fallback where a
// one-file build meets Windows. Every file and standard stream passes its
// bytes as they are, and a file that cannot be mapped is read instead.
#pragma once

#include <cstddef>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#else
#include <sys/mman.h>
#include <sys/uio.h>
#endif

#ifndef O_BINARY
#define O_BINARY 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

// Opens path for reading; -1 when it cannot.
inline int open_read(const char *path) { return open(path, O_RDONLY | O_BINARY | O_CLOEXEC); }

// Opens path for writing, created when missing, its content left as it is.
inline int open_write(const char *path) {
  return open(path, O_WRONLY | O_CREAT | O_BINARY | O_CLOEXEC, 0644);
}

inline bool is_folder(const char *path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Standard input, output and error in binary mode: Windows translates line
// ends in text mode and stops reading at 0x1a.
inline void binary_streams() {
#ifdef _WIN32
  for (int fd = 0; fd < 3; fd++)
    _setmode(fd, _O_BINARY);
#endif
}

// The first len bytes of fd, read only; nullptr when they cannot be mapped.
inline const void *map_file(int fd, std::size_t len) {
#ifdef _WIN32
  (void)fd, (void)len;
  return nullptr;
#else
#ifdef MAP_POPULATE
  const int flags = MAP_PRIVATE | MAP_POPULATE;
#else
  const int flags = MAP_PRIVATE;
#endif
  void *p = mmap(nullptr, len, PROT_READ, flags, fd, 0);
  return p == MAP_FAILED ? nullptr : p;
#endif
}

inline void unmap_file(const void *p, std::size_t len) {
#ifdef _WIN32
  (void)p, (void)len;
#else
  munmap(const_cast<void *>(p), len);
#endif
}
