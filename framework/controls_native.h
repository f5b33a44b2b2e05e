#pragma once
// Qt side of the controls; only framework sources see this.

#include "controls.h"

#include <QPointer>
#include <QWidget>

namespace fw {

struct Control::Native {
  QPointer<QWidget> widget;
  bool focusable = true;
};

// The native widget behind a control (for framework code and tests).
inline QWidget *WidgetOf(const Control &c) { return c.native().widget.data(); }

} // namespace fw
