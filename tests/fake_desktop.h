#pragma once
// A desktop that answers every outside-world seam from the test: it records
// messages, URLs and beeps, returns the files and print surfaces the test
// queued, and keeps preferences in a temporary folder. While it lives it is
// the desktop in force; when it goes, the desktop it replaced is again, so
// a test may put a second one in front of the fixture's for a while.

#include "framework/graphics.h"
#include "framework/seams.h"

#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FakeDesktop : public fw::Desktop {
public:
  FakeDesktop() : previous_(&fw::CurrentDesktop()) { fw::SetDesktop(this); }
  ~FakeDesktop() override { fw::SetDesktop(previous_ == &fw::RealDesktop() ? nullptr : previous_); }
  FakeDesktop(const FakeDesktop &) = delete;
  FakeDesktop &operator=(const FakeDesktop &) = delete;

  void MessageBox(const std::string &text) override {
    messages.push_back(text);
    if (onMessage) onMessage(text);
  }
  int ShowMessageDialog(const fw::MessageDialogSpec &request) override {
    ++dialogs;
    return answerDialog ? answerDialog(request) : 0;
  }
  std::optional<std::string> ChooseFileToOpen() override {
    ++openDialogs;
    if (filesToOpen.empty()) return std::nullopt;
    auto f = filesToOpen.front();
    filesToOpen.pop_front();
    return f;
  }
  std::unique_ptr<fw::Graphics> OpenPrinterDialog() override {
    ++printDialogs;
    return printSurface ? printSurface() : nullptr;
  }
  void ShowURL(const std::string &url) override { urls.push_back(url); }
  void Beep() override { ++beeps; }
  std::string PreferencesFolder() override { return prefs.path().toStdString(); }

  std::vector<std::string> messages, urls;
  std::function<void(const std::string &)> onMessage;
  std::function<int(const fw::MessageDialogSpec &)> answerDialog;
  // Queued answers of the open-file dialog; nullopt means Cancel.
  std::deque<std::optional<std::string>> filesToOpen;
  // Makes the page surface the print dialog returns; unset means Cancel.
  std::function<std::unique_ptr<fw::Graphics>()> printSurface;
  int dialogs = 0, openDialogs = 0, printDialogs = 0, beeps = 0;
  QTemporaryDir prefs;

private:
  fw::Desktop *previous_;
};
