#pragma once
// A bar that shows how far a piece of work has come.

#include "controls.h"

namespace fw {

class ProgressBar : public RectControl {
public:
  ProgressBar();
  // A maximum of 0 turns the bar into a busy indicator that shows work
  // going on without saying how much is left.
  int Maximum() const;
  void SetMaximum(int maximum);
  void SetValue(int value);

protected:
  bool SetOwnProperty(const Property &p) override;
};

} // namespace fw
