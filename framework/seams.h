#pragma once
// The seams between the program and the world outside the process: the
// dialogs that wait for a person, the print system, the desktop's URL
// handler, the beep and the preferences folder. Production uses the real
// Qt pieces; a test installs its own Desktop and answers them itself.

#include <memory>
#include <optional>
#include <string>

namespace fw {

class Graphics;
struct MessageDialogSpec; // dialogs.h

class Desktop {
public:
  virtual ~Desktop() = default;

  // A modal message box with one button; returns when dismissed.
  virtual void MessageBox(const std::string &text) = 0;
  // The three-button question dialog; returns which button was pressed.
  virtual int ShowMessageDialog(const MessageDialogSpec &request) = 0;
  // The open-file dialog: the chosen path, or nothing when cancelled.
  virtual std::optional<std::string> ChooseFileToOpen() = 0;
  // The print dialog: the first page of a new job, or null when cancelled.
  virtual std::unique_ptr<Graphics> OpenPrinterDialog() = 0;
  // Hands an address to the desktop's handler for it.
  virtual void ShowURL(const std::string &url) = 0;
  virtual void Beep() = 0;
  // The folder where the user's preferences live.
  virtual std::string PreferencesFolder() = 0;
};

// The desktop in force: the real one unless a test installed its own.
Desktop &CurrentDesktop();
// Installs a replacement (not owned); null restores the real desktop.
void SetDesktop(Desktop *desktop);
// The real desktop, for a test double that forwards some calls.
Desktop &RealDesktop();

} // namespace fw
