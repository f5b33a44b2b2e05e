#pragma once
// Property lists: a window's or control's initial properties as one byte
// string, applied in a single step. Each entry is the property's name, one
// blank and the value; the name alone tells the value's type:
//   Boolean  1 byte, 0 or 1
//   Integer  4 bytes, signed, most significant first
//   String   4-byte unsigned length, most significant first, then UTF-8
//   Colour   3 bytes: red, green, blue
// There is no header, count or terminator: the end of the string ends it.

#include "color.h"
#include "runtime.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fw {

enum class PropertyType { Boolean, Integer, String, Colour };

using PropertyValue = std::variant<bool, int32_t, std::string, Color>;

// The "Index" of a control that is no element of a control array.
constexpr int32_t kSingle = -2147483647 - 1;

struct Property {
  Property(std::string n, bool v) : name(std::move(n)), value(v) {}
  Property(std::string n, int v) : name(std::move(n)), value(int32_t(v)) {}
  Property(std::string n, const char *v) : name(std::move(n)), value(std::string(v)) {}
  Property(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  Property(std::string n, Color v) : name(std::move(n)), value(v) {}

  std::string name;
  PropertyValue value;

  bool AsBool() const { return std::get<bool>(value); }
  int32_t AsInt() const { return std::get<int32_t>(value); }
  const std::string &AsString() const { return std::get<std::string>(value); }
  Color AsColor() const { return std::get<Color>(value); }
  friend bool operator==(const Property &, const Property &) = default;
};

// A list that is cut short, names an unknown property, or holds a value of
// the wrong form.
class PropertyListException : public RuntimeException {
public:
  using RuntimeException::RuntimeException;
  std::string Name() const override { return "PropertyListException"; }
};

// The type of a property the framework knows, or nothing.
std::optional<PropertyType> PropertyTypeOf(std::string_view name);

std::string EncodePropertyList(const std::vector<Property> &entries);
std::vector<Property> DecodePropertyList(std::string_view bytes);

// Receives the entries of a list, one at a time, in stored order. A target
// ignores properties it has no use for.
class PropertyTarget {
public:
  virtual ~PropertyTarget() = default;
  virtual void SetProperty(const Property &p) = 0;
};

// Decodes the whole list first, so a damaged list changes nothing.
void RuntimeMassPropertySetter(PropertyTarget &target, std::string_view bytes);

} // namespace fw
