/*
 * Wraps a Qt progress bar as a framework control: the constructor makes a text-less, unfocusable
 * widget, and the getters, setters and property hook all reach it through Bar's cast of the native
 * widget.
 */
#include "progressbar.h"

#include "controls_native.h"

#include <QProgressBar>

namespace fw {
namespace {
QProgressBar *Bar(const Control &c) { return static_cast<QProgressBar *>(WidgetOf(c)); }
} // namespace

ProgressBar::ProgressBar() {
  auto *bar = new QProgressBar();
  bar->setTextVisible(false);
  native().widget = bar;
  native().focusable = false;
}

int ProgressBar::Maximum() const { return Bar(*this)->maximum(); }

// A negative maximum clamps to 0, giving the range 0 to 0 that Qt draws as a busy indicator.
void ProgressBar::SetMaximum(int maximum) { Bar(*this)->setRange(0, maximum < 0 ? 0 : maximum); }

void ProgressBar::SetValue(int value) { Bar(*this)->setValue(value); }

bool ProgressBar::SetOwnProperty(const Property &p) {
  if (p.name == "Maximum") SetMaximum(p.AsInt());
  else if (p.name == "Value") SetValue(p.AsInt());
  else return false;
  return true;
}

} // namespace fw
