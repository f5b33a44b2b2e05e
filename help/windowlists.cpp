#include "windowlists.h"

#include "framework/propertylist.h"

namespace helplists {

// The lists stand as tables, a few entries a row in the order they are
// stored, which clang-format would put one a line.
// clang-format off
std::string FixedWindow(const char *title, int width, int height, int frame, bool minimizeButton) {
  return fw::EncodePropertyList({
      {"Placement", 0}, {"Width", width}, {"Height", height}, {"MinWidth", 64},
      {"MinHeight", 64}, {"MaxWidth", 32000}, {"MaxHeight", 32000}, {"Frame", frame},
      {"Composite", false}, {"HasBackColor", false}, {"BackColor", fw::kWhite}, {"Title", title},
      {"Visible", true}, {"FullScreen", false}, {"MenuBarVisible", true}, {"CloseButton", true},
      {"Resizeable", false}, {"LiveResize", false}, {"MaximizeButton", false}, {"MinimizeButton", minimizeButton},
      {"FullScreenButton", false}, {"MacProcID", 0},
  });
}

std::string Label(const LabelSpec &s) {
  return fw::EncodePropertyList({
      {"TabStop", true}, {"Name", s.name}, {"Index", fw::kSingle}, {"Left", s.left},
      {"Top", s.top}, {"Width", s.width}, {"Height", s.height}, {"LockLeft", false},
      {"LockTop", false}, {"LockRight", false}, {"LockBottom", false}, {"TabPanelIndex", 0},
      {"TabIndex", s.tabIndex}, {"Text", s.text}, {"TextAlign", s.textAlign}, {"TextColor", fw::kBlack},
      {"Multiline", s.multiline}, {"Enabled", true}, {"Visible", true}, {"Selectable", false},
      {"Transparent", false}, {"HelpTag", ""}, {"AutoDeactivate", true}, {"TextFont", s.font},
      {"Bold", s.bold}, {"Italic", false}, {"Underline", false}, {"DataSource", ""},
      {"DataField", ""}, {"InitialParent", ""},
  });
}

std::string PushButton(const ButtonSpec &s) {
  return fw::EncodePropertyList({
      {"Name", s.name}, {"Index", fw::kSingle}, {"Left", s.left}, {"Top", s.top},
      {"Width", s.width}, {"Height", s.height}, {"LockLeft", s.locked}, {"LockTop", s.locked},
      {"LockRight", s.locked}, {"LockBottom", s.locked}, {"TabPanelIndex", 0}, {"TabIndex", s.tabIndex},
      {"TabStop", true}, {"Caption", s.caption}, {"Default", s.isDefault}, {"Cancel", s.isCancel},
      {"Enabled", true}, {"Visible", true}, {"HelpTag", ""}, {"AutoDeactivate", true},
      {"ButtonStyle", 0}, {"TextFont", "System"}, {"Bold", s.bold}, {"Italic", false},
      {"Underline", false}, {"InitialParent", ""},
  });
}
// clang-format on

} // namespace helplists
