#pragma once
// The property lists of the two controls every window has, a label and a
// push button, made from what differs between them. The windows store the
// same entries in one of two orders: InitialParent first (the main window,
// the update window) or last, the very same entries reversed (the About
// box, the self-test and the help windows).

#include <string>

namespace fw {

enum class ListOrder { ParentFirst, ParentLast };

// The window edges a control is anchored to.
enum class Anchored { None, TopLeft, AllEdges };

struct LabelSpec {
  const char *name;
  int left, top, width, height, tabIndex;
  const char *text;
  int textAlign;
  bool multiline;
  const char *font;
  bool bold;
  Anchored anchored = Anchored::None;
};
std::string LabelList(const LabelSpec &s, ListOrder order);

struct ButtonSpec {
  const char *name;
  int left, top, width, height, tabIndex;
  const char *caption;
  bool isDefault, isCancel;
  bool bold;
  Anchored anchored = Anchored::None;
};
std::string PushButtonList(const ButtonSpec &s, ListOrder order);

} // namespace fw
