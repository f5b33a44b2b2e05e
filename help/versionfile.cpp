/*
 * Finds a tagged element in plain text by taking the first opening tag and the next closing tag
 * after it. It also compares a dotted version text with the running version's numbers, one field
 * at a time.
 */
#include "versionfile.h"

#include "framework/text.h"

namespace versionfile {

std::string StartTag(const std::string &name) { return "<" + name + ">"; }

std::string EndTag(const std::string &name) { return "</" + name + ">"; }

std::string ElementValue(const std::string &source, const std::string &tag) {
  const std::string open = StartTag(tag);
  const int s = fw::StringInStr(1, source, open);
  if (s == 0) return {};
  // Positions count from 1, and 0 means not found. For source "<v>1.2</v>" and tag "v", s is 1,
  // start is 4 and e is 7, so StringMid returns the 3 characters "1.2".
  const int start = s + fw::StringLen(open);
  const int e = fw::StringInStr(start, source, EndTag(tag));
  if (e == 0) return {};
  return fw::StringMid(source, start, e - start);
}

bool NamesAVersion(const std::string &version) { return version.find_first_not_of(" \t\r\n") != std::string::npos; }

bool IsCurrentVersion(const std::string &version, int32_t major, int32_t minor, int32_t bug) {
  auto field = [&version](int n) { return fw::StringVal(fw::StringNthField(version, ".", n)); };
  return double(major) == field(1) && double(minor) == field(2) && double(bug) == field(3);
}

} // namespace versionfile
