/*
 * Prints a failed check's condition with its file and line to standard error, then aborts the
 * process.
 */
#include "fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void CheckFailed(const char *condition, const char *file, int line) {
  std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, condition);
  std::abort();
}

} // namespace fuzz
