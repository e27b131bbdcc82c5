// The command line of the sample and demonstration programs: --help (or -h) prints the usage
// and ends the program; an option the program does not know is refused with the usage rather
// than taken for a file or folder name.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

namespace lx::demos {

// Prints Usage and exits (0) when argv asks for help; prints it to stderr and exits (2) when an
// argument starting with '-' is none of Known (options with a value: the value is skipped).
// Known lists the options that take a value after them.
inline void CheckArguments(int argc, char** argv, const char* Usage,
                           std::initializer_list<std::string_view> Known = {}) {
  for (int I = 1; I < argc; ++I) {
    const std::string_view A = argv[I];
    if (A == "--help" || A == "-h") {
      std::fputs(Usage, stdout);
      std::exit(0);
    }
    bool IsKnown = false;
    for (std::string_view K : Known) IsKnown = IsKnown || A == K;
    if (IsKnown) {
      ++I;  // its value
    } else if (A.size() > 1 && A[0] == '-') {
      std::fprintf(stderr, "unknown option '%s'\n%s", argv[I], Usage);
      std::exit(2);
    }
  }
}

}  // namespace lx::demos
