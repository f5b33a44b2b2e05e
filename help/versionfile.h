#pragma once
// Reading the maker's version file: the elements it carries and whether the
// version it names is the running one. Plain text in, plain values out; the
// update window fetches the file and acts on the result.

#include <cstdint>
#include <string>

namespace versionfile {

// "<name>" and "</name>".
std::string StartTag(const std::string &name);
std::string EndTag(const std::string &name);

// The text between the first opening tag of that name and the next closing
// tag, untrimmed and undecoded; the empty text when either tag is missing.
std::string ElementValue(const std::string &source, const std::string &tag);

// Whether a version text names a version at all: anything but blanks and
// line ends. A reply without one is no version file.
bool NamesAVersion(const std::string &version);

// Whether a version text ("major.minor.bug") names the running version:
// the first three fields, read as numbers, equal those given; a missing
// field counts as 0 and later ones are ignored. Equality only: any other
// version, an older one too, is a different one.
bool IsCurrentVersion(const std::string &version, int32_t major, int32_t minor, int32_t bug);

} // namespace versionfile
