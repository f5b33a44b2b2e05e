/*
 * Builds the stored property lists of a label and a push button from their specs. Each function
 * lays out every entry in its stored order, with fixed values beside those taken from the spec.
 * Encoded then reverses the entries when the order asks for it and encodes them with
 * EncodePropertyList. The two Locks helpers turn the spec's anchoring into the four Lock entries.
 */
#include "controllists.h"

#include "propertylist.h"

#include <algorithm>
#include <vector>

namespace fw {
namespace {

// Any anchoring locks left and top, and only AllEdges also locks right and bottom. For example,
// TopLeft gives LockLeft and LockTop true but LockRight and LockBottom false, while None gives all
// four false.
bool LocksLeftAndTop(Anchored a) { return a != Anchored::None; }
bool LocksRightAndBottom(Anchored a) { return a == Anchored::AllEdges; }

// The entries are taken by value, so reversing them leaves the caller's list alone. ParentLast
// gives the very same entries, with InitialParent last instead of first.
std::string Encoded(std::vector<Property> entries, ListOrder order) {
  if (order == ListOrder::ParentLast) std::reverse(entries.begin(), entries.end());
  return EncodePropertyList(entries);
}

} // namespace

// The lists stand as tables, a few entries a row in the order they are
// stored, which clang-format would put one a line.
// clang-format off
std::string LabelList(const LabelSpec &s, ListOrder order) {
  return Encoded({
      {"InitialParent", ""}, {"DataField", ""}, {"DataSource", ""}, {"Underline", false},
      {"Italic", false}, {"Bold", s.bold}, {"TextFont", s.font}, {"AutoDeactivate", true},
      {"HelpTag", ""}, {"Transparent", false}, {"Selectable", false}, {"Visible", true},
      {"Enabled", true}, {"Multiline", s.multiline}, {"TextColor", kBlack}, {"TextAlign", s.textAlign},
      {"Text", s.text}, {"TabIndex", s.tabIndex}, {"TabPanelIndex", 0}, {"LockBottom", LocksRightAndBottom(s.anchored)},
      {"LockRight", LocksRightAndBottom(s.anchored)}, {"LockTop", LocksLeftAndTop(s.anchored)},
      {"LockLeft", LocksLeftAndTop(s.anchored)}, {"Height", s.height},
      {"Width", s.width}, {"Top", s.top}, {"Left", s.left}, {"Index", kSingle},
      {"Name", s.name}, {"TabStop", true},
  }, order);
}

// Unlike a label, a button always stores the font "System", which ApplyFont reads as the
// application's default family.
std::string PushButtonList(const ButtonSpec &s, ListOrder order) {
  return Encoded({
      {"InitialParent", ""}, {"Underline", false}, {"Italic", false}, {"Bold", s.bold},
      {"TextFont", "System"}, {"ButtonStyle", 0}, {"AutoDeactivate", true}, {"HelpTag", ""},
      {"Visible", true}, {"Enabled", true}, {"Cancel", s.isCancel}, {"Default", s.isDefault},
      {"Caption", s.caption}, {"TabStop", true}, {"TabIndex", s.tabIndex}, {"TabPanelIndex", 0},
      {"LockBottom", LocksRightAndBottom(s.anchored)}, {"LockRight", LocksRightAndBottom(s.anchored)},
      {"LockTop", LocksLeftAndTop(s.anchored)}, {"LockLeft", LocksLeftAndTop(s.anchored)},
      {"Height", s.height}, {"Width", s.width}, {"Top", s.top}, {"Left", s.left},
      {"Index", kSingle}, {"Name", s.name},
  }, order);
}
// clang-format on

} // namespace fw
