// The version file's reading, which needs no window: the elements it
// carries and the comparison with the running version.
#include "help/versionfile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// `value` is what ElementValue should return for the element "Free" in `source`.
struct ElementCase {
  const char *name;
  std::string source;
  std::string value;
};
// Lets GoogleTest print a failing case by its name.
void PrintTo(const ElementCase &c, std::ostream *os) { *os << c.name; }

class ElementValueTest : public ::testing::TestWithParam<ElementCase> {};

TEST_P(ElementValueTest, IsTheTextBetweenTheFirstOpeningTagAndTheNextClosingTag) {
  EXPECT_EQ(versionfile::ElementValue(GetParam().source, "Free"), GetParam().value);
}

// The value is the raw text between the first opening tag and the next closing tag after it.
// Blanks, line ends, tags and entities are kept. A UTF-8 prefix does not shift the slice, and tag
// names must match in case. A missing tag gives "", the same as an empty element, so a caller
// cannot tell the two apart.
INSTANTIATE_TEST_SUITE_P(
    Elements, ElementValueTest,
    ::testing::Values(
        ElementCase{"Plain", "<Free>Yes</Free>", "Yes"},
        ElementCase{"InsideOtherText", "x <a><Free>No</Free></a> y", "No"},
        ElementCase{"FirstOpeningTagCounts", "<Free>1</Free><Free>2</Free>", "1"},
        ElementCase{"ClosingTagBeforeIsPassedOver", "</Free> <Free>Yes</Free>", "Yes"},
        ElementCase{"BlanksAndLineEndsKept", "<Free> Y\r\ne s\n</Free>", " Y\r\ne s\n"},
        ElementCase{"Empty", "<Free></Free>", ""}, ElementCase{"NotAnXmlParser", "<Free><b>&amp;</Free>", "<b>&amp;"},
        ElementCase{"CharactersNotBytes", "\xC3\xA9<Free>\xE2\x82\xAC!</Free>", "\xE2\x82\xAC!"},
        ElementCase{"MissingClosingTag", "<Free>Yes", ""}, ElementCase{"ClosingTagOnlyBefore", "</Free><Free>Yes", ""},
        ElementCase{"MissingOpeningTag", "0123456789</Free>", ""}, ElementCase{"OtherCase", "<free>Yes</free>", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// A missing field counts as 0, so "1.1" is 1.1.0 while "1" is 1.0.0 and differs. Leading zeros, a
// leading blank and text after the third number do not change the result.
TEST(VersionComparison, OnlyTheFirstThreeNumbersAndOnlyEqualityCount) {
  const struct {
    const char *version;
    bool current; // against 1.1.0
  } cases[] = {
      {"1.1.0", true},   {"1.1", true},    {"1.1.0.9", true}, {"01.1.0x", true}, {" 1.1.0", true},
      {"1.1.0e0", true}, {"1.1.-0", true}, {"1.1.1", false},  {"1.0.7", false},  {"2.1.0", false},
      {"1", false},      {"", false},      {"abc", false},
  };
  // Streaming the version names the failing case.
  for (const auto &c : cases) EXPECT_EQ(versionfile::IsCurrentVersion(c.version, 1, 1, 0), c.current) << c.version;
  // An empty or missing version is 0.0.0.
  EXPECT_TRUE(versionfile::IsCurrentVersion("", 0, 0, 0));
}

} // namespace
