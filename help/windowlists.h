#pragma once
// The property lists the help, About, self-test and update windows share
// in shape: the window itself, a label and a push button.

#include "framework/color.h"
#include "framework/controls.h"

#include <cstdint>
#include <string>

namespace helplists {

constexpr int32_t kSingle = -2147483647 - 1; // Index of a control that is no array element
constexpr fw::Color kBlack{0, 0, 0, 0};
constexpr fw::Color kWhite{255, 255, 255, 0};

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

// What the windows set in code on a text control before its list: the
// unit of text sizes, and a size where one is given.
template <class C> void TextUnitZero(C &c) { c.SetTextUnit(0); }
template <class C> auto SizedText(float size) {
  return [size](C &c) {
    c.SetTextUnit(0);
    c.SetTextSize(size);
  };
}

} // namespace helplists
