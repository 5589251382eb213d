// The table of every build's main, which fuzz/CMakeLists.txt writes from
// frame/builds.txt: each front compiled with main renamed NAME_main.
#pragma once

struct build_main {
  const char *name;
  int (*main)(int, char **);
};

extern const build_main build_mains[];
extern const int build_main_count;
