// The property-list decoder takes any byte string. It must decode it or
// throw PropertyListException, and whatever it accepts must encode back to
// the very same bytes and decode again to the same entries: the format has
// exactly one way to write each list.
#include "fuzz/fuzz_check.h"

#include "framework/propertylist.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  std::vector<fw::Property> entries;
  try {
    entries = fw::DecodePropertyList(bytes);
  } catch (const fw::PropertyListException &) {
    return 0;
  }
  const std::string encoded = fw::EncodePropertyList(entries);
  FUZZ_CHECK(encoded == bytes);
  FUZZ_CHECK(fw::DecodePropertyList(encoded) == entries);
  return 0;
}
