/*
 * Encodes and decodes property lists against a fixed table of names and types. EncodePropertyList
 * checks each entry's name and value type through PropertyTypeOf and TypeOfValue before writing
 * it. DecodePropertyList reads through a Reader that throws on any cut-short field, so a bad list
 * yields an exception, never partial entries. RuntimeMassPropertySetter decodes the whole list
 * before handing any entry to its target.
 */
#include "propertylist.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace fw {
namespace {

// One table row: a property's exact, case-sensitive name and the type its value must have.
struct Known {
  std::string_view name;
  PropertyType type;
};

// One-letter aliases keep the table rows short.
constexpr auto B = PropertyType::Boolean;
constexpr auto I = PropertyType::Integer;
constexpr auto S = PropertyType::String;
constexpr auto C = PropertyType::Colour;

// Every property a list of this program may carry.
// The lists stand as tables, a few entries a row in the order they are
// stored, which clang-format would put one a line.
// clang-format off
constexpr std::array kKnown = std::to_array<Known>({
    {"AcceptFocus", B}, {"AcceptTabs", B}, {"Address", S}, {"Alignment", I},
    {"AutoComplete", B}, {"AutoDeactivate", B}, {"AutomaticallyCheckSpelling", B},
    {"BackColor", C}, {"Bold", B}, {"Border", B}, {"BorderWidth", I},
    {"BottomRightColor", C}, {"ButtonStyle", I}, {"Cancel", B}, {"Caption", S},
    {"CloseButton", B}, {"Composite", B}, {"CueText", S}, {"DataField", S},
    {"DataSource", S}, {"Default", B}, {"DoubleBuffer", B}, {"Enabled", B},
    {"EraseBackground", B}, {"FillColor", C}, {"Format", S}, {"Frame", I},
    {"FullScreen", B}, {"FullScreenButton", B}, {"HasBackColor", B}, {"Height", I},
    {"HelpTag", S}, {"HideSelection", B}, {"Index", I}, {"InitialParent", S},
    {"InitialValue", S}, {"Italic", B}, {"Left", I}, {"LimitText", I},
    {"ListIndex", I}, {"LiveResize", B}, {"LockBottom", B}, {"LockLeft", B},
    {"LockRight", B}, {"LockTop", B}, {"MacProcID", I}, {"Mask", S},
    {"MaxHeight", I}, {"MaxWidth", I}, {"MaximizeButton", B}, {"Maximum", I},
    {"MenuBarVisible", B}, {"MinHeight", I}, {"MinWidth", I}, {"MinimizeButton", B},
    {"Multiline", B}, {"Name", S}, {"Password", B}, {"Placement", I},
    {"Port", I}, {"ReadOnly", B}, {"Resizeable", B}, {"ScrollbarHorizontal", B},
    {"ScrollbarVertical", B}, {"Selectable", B}, {"Styled", B}, {"TabIndex", I},
    {"TabPanelIndex", I}, {"TabStop", B}, {"Text", S}, {"TextAlign", I},
    {"TextColor", C}, {"TextFont", S}, {"Title", S}, {"Top", I},
    {"TopLeftColor", C}, {"Transparent", B}, {"Underline", B}, {"UseFocusRing", B},
    {"Value", I}, {"Visible", B}, {"Width", I}, {"httpProxyAddress", S},
    {"httpProxyPort", I}, {"yield", B},
});
// clang-format on

PropertyType TypeOfValue(const PropertyValue &v) {
  // The indices follow the order of PropertyValue's alternatives: bool, int32_t, std::string,
  // Color.
  switch (v.index()) {
  case 0: return PropertyType::Boolean;
  case 1: return PropertyType::Integer;
  case 2: return PropertyType::String;
  default: return PropertyType::Colour;
  }
}

// Writes the most significant byte first: 0x01020304 becomes the bytes 01 02 03 04.
void PutU32(std::string &out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xff));
}

class Reader {
public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  size_t Pos() const { return pos_; }

  std::string_view Take(size_t n, const std::string &what) {
    // Compared against the bytes remaining, so pos_ + n cannot overflow; pos_ never passes the
    // end, so the subtraction cannot wrap.
    if (n > bytes_.size() - pos_)
      throw PropertyListException("property list ends inside " + what + " at byte " + std::to_string(pos_));
    std::string_view v = bytes_.substr(pos_, n);
    pos_ += n;
    return v;
  }
  uint8_t Byte(const std::string &what) { return static_cast<uint8_t>(Take(1, what)[0]); }
  uint32_t U32(const std::string &what) {
    std::string_view b = Take(4, what);
    uint32_t v = 0;
    // Reassembles the bytes most significant first: 00 00 01 2C gives 300.
    for (char c : b) v = (v << 8) | static_cast<uint8_t>(c);
    return v;
  }

private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

} // namespace

std::optional<PropertyType> PropertyTypeOf(std::string_view name) {
  // A linear, case-sensitive search, so "value" does not match "Value".
  for (const Known &k : kKnown)
    if (k.name == name) return k.type;
  return std::nullopt;
}

std::string EncodePropertyList(const std::vector<Property> &entries) {
  std::string out;
  for (const Property &p : entries) {
    const auto type = PropertyTypeOf(p.name);
    // Both checks run before any byte of the entry is written; a throw discards the partial
    // output.
    if (!type) throw PropertyListException("unknown property '" + p.name + "'");
    if (*type != TypeOfValue(p.value))
      throw PropertyListException("property '" + p.name + "' given a value of the wrong type");
    out += p.name;
    out.push_back(' ');
    switch (*type) {
    case PropertyType::Boolean: out.push_back(p.AsBool() ? 1 : 0); break;
    // A negative value goes out as two's complement: -1 becomes FF FF FF FF.
    case PropertyType::Integer: PutU32(out, static_cast<uint32_t>(p.AsInt())); break;
    case PropertyType::String:
      PutU32(out, static_cast<uint32_t>(p.AsString().size()));
      out += p.AsString();
      break;
    case PropertyType::Colour:
      // Alpha is not stored; decoding sets it to 0.
      out.push_back(char(p.AsColor().red));
      out.push_back(char(p.AsColor().green));
      out.push_back(char(p.AsColor().blue));
      break;
    }
  }
  return out;
}

std::vector<Property> DecodePropertyList(std::string_view bytes) {
  std::vector<Property> entries;
  Reader in(bytes);
  while (!in.AtEnd()) {
    const size_t start = in.Pos();
    std::string name;
    for (;;) {
      const uint8_t c = in.Byte("a property name");
      // The first blank ends the name; only letters and digits may come before it.
      if (c == ' ') break;
      if (!std::isalnum(c))
        throw PropertyListException("bad character in a property name at byte " + std::to_string(in.Pos() - 1));
      name.push_back(char(c));
    }
    // A blank at the very start of an entry leaves the name empty.
    if (name.empty()) throw PropertyListException("empty property name at byte " + std::to_string(start));
    const auto type = PropertyTypeOf(name);
    if (!type) throw PropertyListException("unknown property '" + name + "' at byte " + std::to_string(start));
    const std::string what = "the value of '" + name + "'";
    switch (*type) {
    case PropertyType::Boolean: {
      const uint8_t b = in.Byte(what);
      // Only 0 and 1 are accepted; 2 throws rather than reading as true.
      if (b > 1) throw PropertyListException("'" + name + "' is neither 0 nor 1");
      entries.emplace_back(name, b == 1);
      break;
    }
    // The unsigned field is read back as signed: FF FF FF FF gives -1.
    case PropertyType::Integer: entries.emplace_back(name, int(static_cast<int32_t>(in.U32(what)))); break;
    case PropertyType::String: {
      const uint32_t n = in.U32("the length of '" + name + "'");
      // Take checks the declared length against the bytes left before copying, so a huge length
      // throws instead of allocating.
      entries.emplace_back(name, std::string(in.Take(n, what)));
      break;
    }
    case PropertyType::Colour: {
      const std::string_view rgb = in.Take(3, what);
      // Alpha 0 means opaque, since the program counts alpha as clearness.
      entries.emplace_back(name, Color{uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2]), 0});
      break;
    }
    }
  }
  return entries;
}

void RuntimeMassPropertySetter(PropertyTarget &target, std::string_view bytes) {
  // Decoding throws before any SetProperty call, so a damaged list never reaches the target.
  for (const Property &p : DecodePropertyList(bytes)) target.SetProperty(p);
}

} // namespace fw
