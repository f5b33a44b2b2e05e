#pragma once
// A fuzz target's own checks. A failed one prints what failed and aborts, so
// libFuzzer keeps the input as a crash and the replay program fails.

#define FUZZ_CHECK(condition) ((condition) ? (void)0 : ::fuzz::CheckFailed(#condition, __FILE__, __LINE__))

namespace fuzz {
[[noreturn]] void CheckFailed(const char *condition, const char *file, int line);
}
