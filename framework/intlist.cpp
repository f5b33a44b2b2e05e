/*
 * Backs IntegerList with a vector of upper bound plus one entries; Get and Set check the index
 * against UBound and throw OutOfBoundsException outside 0 to UBound, and Shuffle reorders the
 * entries with a generator kept per thread.
 */
#include "intlist.h"

#include <algorithm>
#include <array>
#include <functional>
#include <random>

namespace fw {
namespace {

// Seeded once per thread, from random_device, over the generator's whole state.
std::mt19937 &Generator() {
  thread_local std::mt19937 generator = [] {
    std::random_device device;
    std::array<std::random_device::result_type, std::mt19937::state_size> seed;
    std::generate(seed.begin(), seed.end(), std::ref(device));
    std::seed_seq sequence(seed.begin(), seed.end());
    return std::mt19937(sequence);
  }();
  return generator;
}

void CheckIndex(int index, int ubound) {
  if (index < 0 || index > ubound)
    throw OutOfBoundsException("index " + std::to_string(index) + " outside 0 to " + std::to_string(ubound));
}

} // namespace

IntegerList::IntegerList(int upperBound) {
  if (upperBound < -1) throw OutOfBoundsException("upper bound " + std::to_string(upperBound) + " below -1");
  // An upper bound of -1 wraps size_t(-1) + 1 to 0 entries.
  values_.assign(size_t(upperBound) + 1, 0);
}

int32_t IntegerList::Get(int index) const {
  CheckIndex(index, UBound());
  return values_[size_t(index)];
}

void IntegerList::Set(int index, int32_t value) {
  CheckIndex(index, UBound());
  values_[size_t(index)] = value;
}

void IntegerList::Shuffle() { std::shuffle(values_.begin(), values_.end(), Generator()); }

} // namespace fw
