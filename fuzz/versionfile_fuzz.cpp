// The version file comes from a web server, so it can hold anything. Each
// element the update check takes out of it must be exactly the text between
// the first opening tag and the next closing tag, counted in characters (a
// stray byte is one character, U+FFFD), or the empty text; and the version
// comparison must hold for any running version: a version text names it
// exactly when its three numbers are the running ones.
//
// The running version is read from the input's last 12 bytes, so the
// fuzzer chooses it along with the file.
#include "fuzz/fuzz_check.h"

#include "help/versionfile.h"

#include "framework/text.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

// The element found by plain byte search. In valid UTF-8 a byte search
// finds what a character search finds.
std::string Element(const std::string &source, const std::string &tag) {
  const std::string open = "<" + tag + ">";
  const size_t s = source.find(open);
  if (s == std::string::npos) return {};
  const size_t start = s + open.size();
  const size_t e = source.find("</" + tag + ">", start);
  if (e == std::string::npos) return {};
  return source.substr(start, e - start);
}

std::string AsValidUtf8(const std::string &s) { return QString::fromUtf8(s.data(), qsizetype(s.size())).toStdString(); }

std::string Text(int32_t n) { return fw::StringStrInt32(n); }

void CheckComparison(const std::string &version, int32_t major, int32_t minor, int32_t bug) {
  const bool current = versionfile::IsCurrentVersion(version, major, minor, bug);
  if (current) {
    // Equality only: one number off in any place is another version.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    if (major < kMax) FUZZ_CHECK(!versionfile::IsCurrentVersion(version, major + 1, minor, bug));
    if (minor < kMax) FUZZ_CHECK(!versionfile::IsCurrentVersion(version, major, minor + 1, bug));
    if (bug < kMax) FUZZ_CHECK(!versionfile::IsCurrentVersion(version, major, minor, bug + 1));
  }
  const std::string running = Text(major) + "." + Text(minor) + "." + Text(bug);
  FUZZ_CHECK(versionfile::IsCurrentVersion(running, major, minor, bug));
  // Fields after the third do not count; a missing third one is 0.
  FUZZ_CHECK(versionfile::IsCurrentVersion(running + "." + version, major, minor, bug));
  FUZZ_CHECK(versionfile::IsCurrentVersion(Text(major) + "." + Text(minor), major, minor, bug) == (bug == 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string source(reinterpret_cast<const char *>(data), size);
  const std::string valid = AsValidUtf8(source);
  for (const char *tag : {"CurrentVersion", "Description", "Free"}) {
    const std::string value = versionfile::ElementValue(source, tag);
    FUZZ_CHECK(value == Element(valid, tag));
  }

  int32_t running[3] = {1, 1, 0};
  if (size >= sizeof running) std::memcpy(running, data + size - sizeof running, sizeof running);
  CheckComparison(versionfile::ElementValue(source, "CurrentVersion"), running[0], running[1], running[2]);
  return 0;
}
