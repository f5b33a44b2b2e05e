/*
 * Hands each dialog, message box, beep and address to the current desktop, which does the showing.
 */
#include "dialogs.h"

#include "seams.h"

namespace fw {

const MessageDialogButton *MessageDialog::ShowModal() {
  // Any result other than cancel or alternate, an unlisted number included, maps to the action
  // button.
  switch (CurrentDesktop().ShowMessageDialog(*this)) {
  case kCancel: return &CancelButton;
  case kAlternate: return &AlternateActionButton;
  default: return &ActionButton;
  }
}

void RuntimeMsgBox(const std::string &text) { CurrentDesktop().MessageBox(text); }

void RuntimeBeep() { CurrentDesktop().Beep(); }

void GlobalShowURL(const std::string &url) { CurrentDesktop().ShowURL(url); }

} // namespace fw
