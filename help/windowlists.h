#pragma once
// The property lists the help, About, self-test and update windows share
// in shape: the window itself, a label and a push button.

#include "framework/controlbuilder.h"
#include "framework/controllists.h"

#include <string>

namespace helplists {

// A window of fixed size with a close box and no maximise button.
std::string FixedWindow(const char *title, int width, int height, int frame = 0, bool minimizeButton = false);

// A label's and a push button's list as these windows store them, with
// InitialParent last.
std::string Label(const fw::LabelSpec &s);
std::string PushButton(const fw::ButtonSpec &s);

// What a window sets in code on a text control that has a size of its own.
template <class C> auto SizedText(float size) {
  return [size](C &c) {
    fw::TextUnitZero(c);
    c.SetTextSize(size);
  };
}

} // namespace helplists
