/*
 * Maps stored settings onto menu choices: a sheet count onto its batch-size row, falling back to
 * the first row, and the format text onto A4 or not.
 */
#include "printchoices.h"

#include "state/globals.h"

#include "framework/text.h"

#include <string>

const BatchSizeItem &BatchSizeItemFor(int32_t sheets) {
  for (const BatchSizeItem &item : kBatchSizeItems)
    if (item.sheets == sheets) return item;
  return kBatchSizeItems.front();
}

bool A4Chosen() {
  const size_t first = MyPrintFormat.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  const size_t last = MyPrintFormat.find_last_not_of(" \t");
  // For "  a4 ", first is 2 and last is 3, so "a4" is compared, ignoring case.
  return fw::StringEquals(MyPrintFormat.substr(first, last - first + 1), "A4");
}
