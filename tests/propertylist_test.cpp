/*
 * Checks the byte form that EncodePropertyList writes and DecodePropertyList reads back: a name,
 * one blank, then a value whose form follows its type. A damaged list must raise
 * PropertyListException with a message naming the fault. Encoding must refuse names or types it
 * does not know. RuntimeMassPropertySetter must decode the whole list before it sets anything on
 * its target.
 */
#include "framework/propertylist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using fw::Color;
using fw::DecodePropertyList;
using fw::EncodePropertyList;
using fw::Property;
using fw::PropertyListException;

TEST(PropertyList, EncodesEachTypeInItsByteForm) {
  // A boolean takes a single byte, 0 or 1.
  EXPECT_EQ(EncodePropertyList({{"LockTop", true}}), std::string("LockTop \x01", 9));
  // Integers are four bytes, most significant first: 124 is 0x0000007c.
  EXPECT_EQ(EncodePropertyList({{"Width", 124}}), std::string("Width \x00\x00\x00\x7c", 10));
  // Written as -2147483647 - 1 because 2147483648 does not fit in an int literal; the smallest
  // value encodes as 0x80000000.
  EXPECT_EQ(EncodePropertyList({{"Index", -2147483647 - 1}}), std::string("Index \x80\x00\x00\x00", 10));
  // A string is a four-byte length and then its bytes: 5 + 4 + 6 = 15 bytes.
  EXPECT_EQ(EncodePropertyList({{"Name", "Label1"}}), std::string("Name \x00\x00\x00\x06Label1", 15));
  // Only three colour bytes are written, so the fourth field of Color does not reach the output:
  // 10 + 3 = 13 bytes.
  EXPECT_EQ(EncodePropertyList({{"FillColor", Color{255, 0, 7, 0}}}), std::string("FillColor \xff\x00\x07", 13));
}

TEST(PropertyList, RoundTripsEveryType) {
  const std::vector<Property> entries = {
      {"Title", "Pellowin \xc3\xa9"},
      {"Width", 434},
      {"Index", -2147483647 - 1},
      {"Resizeable", false},
      {"BackColor", Color{1, 2, 3, 0}},
      {"Text", ""},
      {"InitialValue", "Black\rBlue\rRed\rGreen"},
  };
  // A round trip must give back equal entries, including an empty string, UTF-8 bytes and embedded
  // carriage returns.
  EXPECT_EQ(DecodePropertyList(EncodePropertyList(entries)), entries);
}

TEST(PropertyList, DamagedListsRaiseAClearErrorWithoutReadingPastTheEnd) {
  // "Name " + 4 + "Label1" is 15 bytes, "Width " + 4 makes 25, and "Bold " + 1 makes 31; the cut
  // offsets below fall inside those spans.
  const std::string good = EncodePropertyList({{"Name", "Label1"}, {"Width", 124}, {"Bold", true}});
  struct Case {
    const char *what;
    std::string bytes;
    const char *message;
  };
  // For example, 23 is 15 bytes for Name plus 6 for "Width ", plus 2 of the integer's 4 bytes.
  const std::vector<Case> cases = {
      {"cut inside a name", good.substr(0, 3), "ends inside a property name"},
      {"cut inside a length", good.substr(0, 7), "ends inside the length of 'Name'"},
      {"cut inside a string", good.substr(0, 12), "ends inside the value of 'Name'"},
      {"cut inside an integer", good.substr(0, 23), "ends inside the value of 'Width'"},
      {"length past the end",
       std::string("Name \x7f\xff\xff\xff"
                   "ab",
                   11),
       "ends inside the value of 'Name'"},
      {"unknown key", EncodePropertyList({{"Width", 1}}).replace(0, 5, "Wodth"), "unknown property 'Wodth'"},
      {"no blank after a name", "Width", "ends inside a property name"},
      {"empty name", std::string(" \x01", 2), "empty property name"},
      {"boolean neither 0 nor 1", std::string("Bold \x02", 6), "neither 0 nor 1"},
      {"bad character in a name", std::string("Wi\x00th \x01", 7), "bad character"},
  };
  for (const Case &c : cases) {
    // An exactly sized heap copy, so a read past the end is a real overrun.
    auto copy = std::make_unique<char[]>(c.bytes.size());
    std::copy(c.bytes.begin(), c.bytes.end(), copy.get());
    try {
      // The view spans exactly the heap copy, so a decoder reading past its end touches unowned
      // memory.
      DecodePropertyList(std::string_view(copy.get(), c.bytes.size()));
      // Reached only when decoding returned instead of throwing.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const PropertyListException &e) {
      // Only a substring is matched, so the messages can carry more context, such as the offending
      // name.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST(PropertyList, EncodingRefusesUnknownNamesAndMismatchedTypes) {
  EXPECT_THROW(EncodePropertyList({{"Colour", 1}}), PropertyListException);
  // "Width" is a known name, but it takes an integer, not a string.
  EXPECT_THROW(EncodePropertyList({{"Width", "wide"}}), PropertyListException);
}

TEST(PropertyList, DamagedListChangesNothingOnItsTarget) {
  struct Recorder : fw::PropertyTarget {
    std::vector<std::string> names;
    void SetProperty(const Property &p) override { names.push_back(p.name); }
  } target;
  std::string list = EncodePropertyList({{"Width", 1}, {"Height", 2}});
  // Dropping the last byte cuts Height's four-byte value, so Width is still whole when decoding
  // fails.
  list.pop_back();
  EXPECT_THROW(fw::RuntimeMassPropertySetter(target, list), PropertyListException);
  // No SetProperty call happened, not even for the intact Width entry.
  EXPECT_TRUE(target.names.empty());
}
