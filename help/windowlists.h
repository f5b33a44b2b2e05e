#pragma once
// The property lists the help, About, self-test and update windows share
// in shape: the window itself, a label and a push button.

#include "framework/controlbuilder.h"

#include <string>

namespace helplists {

// A window of fixed size with a close box and no maximise button.
std::string FixedWindow(const char *title, int width, int height, int frame = 0, bool minimizeButton = false);

struct LabelSpec {
  const char *name;
  int left, top, width, height, tabIndex;
  const char *text;
  int textAlign;
  bool multiline;
  const char *font;
  bool bold;
};
std::string Label(const LabelSpec &s);

struct ButtonSpec {
  const char *name;
  int left, top, width, height, tabIndex;
  const char *caption;
  bool isDefault, isCancel;
  bool bold;
  bool locked; // anchored to all four edges
};
std::string PushButton(const ButtonSpec &s);

// What a window sets in code on a text control that has a size of its own.
template <class C> auto SizedText(float size) {
  return [size](C &c) {
    fw::TextUnitZero(c);
    c.SetTextSize(size);
  };
}

} // namespace helplists
