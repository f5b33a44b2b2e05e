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

// clang-format on

std::string Label(const fw::LabelSpec &s) { return fw::LabelList(s, fw::ListOrder::ParentLast); }

std::string PushButton(const fw::ButtonSpec &s) { return fw::PushButtonList(s, fw::ListOrder::ParentLast); }

} // namespace helplists
