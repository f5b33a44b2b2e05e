#pragma once
// Qt side of the three-button question dialog; only framework sources see
// this.

#include "dialogs.h"

class QWidget;

namespace fw {

// Shows the dialog modally over `parent` and returns which button ended it
// (MessageDialogSpec::kAction, kCancel or kAlternate).
int ExecQuestionDialog(const MessageDialogSpec &request, QWidget *parent);

} // namespace fw
