#pragma once
// A list of 32-bit integers with fixed indices 0 to its upper bound, and
// an in-place random shuffle.

#include "runtime.h"

#include <cstdint>
#include <vector>

namespace fw {

// Raised when an index lies outside a list.
class OutOfBoundsException : public RuntimeException {
public:
  explicit OutOfBoundsException(const std::string &what = "index out of bounds") : RuntimeException(what) {}
  std::string Name() const override { return "OutOfBoundsException"; }
};

class IntegerList {
public:
  // Entries 0 to upperBound, all 0; an upper bound of -1 makes an empty
  // list, and anything lower raises OutOfBoundsException.
  explicit IntegerList(int upperBound);

  int UBound() const { return int(values_.size()) - 1; }
  int32_t Get(int index) const;
  void Set(int index, int32_t value);
  // Puts the entries in a uniformly random order. The generator is seeded
  // by the platform once per thread; programs cannot seed it.
  void Shuffle();

private:
  std::vector<int32_t> values_;
};

} // namespace fw
