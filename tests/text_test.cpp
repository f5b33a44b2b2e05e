/*
 * Checks the fw text helpers on UTF-8 strings. Positions and lengths count characters from 1,
 * fields are cut at a separator, comparison ignores case, numbers are read from the start of the
 * text and clamped, and line breaks become blanks.
 */
#include "framework/text.h"

#include <gtest/gtest.h>

#include <limits>

using namespace fw;

TEST(Text, PositionsAndLengthsCountCharactersNotBytes) {
  const std::string s = "\xc3\xa9t\xc3\xa9,x"; // "été,x"
  EXPECT_EQ(StringLen(s), 5);
  // The comma is the fourth character although it is the sixth byte.
  EXPECT_EQ(StringInStr(1, s, ","), 4);
  // Starts at character 2 and takes two characters, "t" and "é", which are three bytes.
  EXPECT_EQ(StringMid(s, 2, 2), "t\xc3\xa9");
  EXPECT_EQ(StringMid(s, 4), ",x");
  // A start past the end gives an empty string, and so does a negative length below.
  EXPECT_EQ(StringMid(s, 9, 2), "");
  EXPECT_EQ(StringMid(s, 2, -3), "");
  // Searching from character 5, the "x", finds no comma, and 0 means not found.
  EXPECT_EQ(StringInStr(5, s, ","), 0);
  EXPECT_EQ(StringInStr(1, s, "zz"), 0);
}

TEST(Text, FieldsPastTheLastAreEmpty) {
  EXPECT_EQ(StringNthField("Fun,Game,Night", ",", 2), "Game");
  EXPECT_EQ(StringNthField("Hello", ",", 1), "Hello");
  EXPECT_EQ(StringNthField("Hello", ",", 2), "");
  // A leading separator makes the first field empty.
  EXPECT_EQ(StringNthField(",Bye", ",", 1), "");
  // "1.1" has only two fields, so the third is empty.
  EXPECT_EQ(StringNthField("1.1", ".", 3), "");
}

TEST(Text, ComparisonIgnoresCase) {
  EXPECT_TRUE(StringEquals("us letter", "US Letter"));
  EXPECT_TRUE(StringEquals("bLUE", "Blue"));
  EXPECT_FALSE(StringEquals("Letter", "US Letter"));
  EXPECT_EQ(StringLCase("PrintBatchSize"), "printbatchsize");
}

TEST(Text, AU_FEFFAtTheStartIsACharacterLikeAnyOther) {
  const std::string feff = "\xEF\xBB\xBF";
  EXPECT_EQ(StringLCase(feff + feff + "AB"), feff + feff + "ab");
  EXPECT_FALSE(StringEquals(feff + "Blue", "Blue"));
  // The three bytes of U+FEFF count as one character and are not skipped as a byte-order mark.
  EXPECT_EQ(StringLen(feff + "x"), 2);
  EXPECT_EQ(StringMid(feff + "x", 1, 1), feff);
  EXPECT_EQ(StringInStr(1, feff + "x", "x"), 2);
}

TEST(Text, NumbersAreReadFromTheStartAndSaturate) {
  struct Case {
    const char *text;
    double value;
  } cases[] = {{"20", 20},
               {"-3", -3},
               {" 7", 7},
               {"12abc", 12},
               {"abc", 0},
               {"", 0},
               {"2.75", 2.75},
               {"1e3", 1000},
               {"1.1.0", 1.1},
               {"+5", 5},
               {".5", 0.5},
               {"1e-400", 0},
               {"-1e400", -1.7976931348623157e308}};
  // "1e-400" is too small for a double and reads as 0; "-1e400" is too large and becomes the
  // lowest finite double.
  for (const Case &c : cases) EXPECT_DOUBLE_EQ(StringVal(c.text), c.value) << c.text;
  // Conversion to 32 bits drops the fraction toward zero: 2.75 gives 2 and -2.75 gives -2.
  EXPECT_EQ(CvtReal64ToSInt32(2.75), 2);
  EXPECT_EQ(CvtReal64ToSInt32(-2.75), -2);
  // Values beyond the int32 range are clamped to its ends.
  EXPECT_EQ(CvtReal64ToSInt32(StringVal("99999999999")), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(CvtReal64ToSInt32(StringVal("-1e300")), std::numeric_limits<int32_t>::min());
  // Written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
  EXPECT_EQ(StringStrInt32(-2147483647 - 1), "-2147483648");
}

TEST(Text, OneLineTurnsEachLineBreakIntoOneBlankAndKeepsEveryOtherByte) {
  const struct {
    const char *text, *oneLine;
  } cases[] = {
      {"a\r\nb", "a b"},
      {"a\n\rb", "a  b"},
      {"a\rb\nc", "a b c"},
      {"\xe2\x80\xa8x\xe2\x80\xa9", " x "},               // U+2028, U+2029
      {"\xe2\x82\xac \xe2\x80", "\xe2\x82\xac \xe2\x80"}, // a euro sign and a cut-off character stay
      {"\xff\r\n", "\xff "},
      {"Fun BINGO 1", "Fun BINGO 1"},
  };
  // "\r\n" is one break and one blank, but "\n\r" is two breaks and two blanks; an incomplete
  // UTF-8 sequence or a stray 0xFF byte passes through unchanged.
  for (const auto &c : cases) EXPECT_EQ(StringOneLine(c.text), c.oneLine) << c.text;
}
