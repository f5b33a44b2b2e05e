#pragma once
// The small conversations with the user that go through the desktop: the
// message box, the three-button question dialog, the beep, and handing an
// address to the desktop's handler for it.

#include <string>

namespace fw {

struct MessageDialogButton {
  std::string Caption;
  bool Visible = true;
};

// Everything the question dialog shows. The texts are shown as they stand,
// never read as markup: they may come from outside the program.
struct MessageDialogSpec {
  // Which button ended the dialog, as Desktop::ShowMessageDialog reports it.
  static constexpr int kAction = 0;
  static constexpr int kCancel = 1;
  static constexpr int kAlternate = 2;

  // Icon numbers: the picture beside the message.
  static constexpr int kIconNone = -1;
  static constexpr int kIconNote = 0;
  static constexpr int kIconCaution = 1;
  static constexpr int kIconStop = 2;
  static constexpr int kIconQuestion = 3;

  std::string Title, Message, Explanation;
  int Icon = kIconNote;
  MessageDialogButton ActionButton{"OK", true};
  MessageDialogButton CancelButton{"Cancel", false};
  MessageDialogButton AlternateActionButton{"", false};
};

class MessageDialog : public MessageDialogSpec {
public:
  // Shows the dialog modally and returns the button that ended it: one of
  // ActionButton, CancelButton and AlternateActionButton of this dialog.
  const MessageDialogButton *ShowModal();
};

// A modal message box with one button; returns when it is dismissed.
void RuntimeMsgBox(const std::string &text);
void RuntimeBeep();
// Hands an address (a web page, a mail link) to the desktop. The desktop
// opens nothing for an empty address.
void GlobalShowURL(const std::string &url);

} // namespace fw
