#pragma once
// The help window: the help text, read-only and scrolling, under its own
// menu bar, whose "Print Help" prints the text.

#include "framework/controls.h"
#include "framework/menu.h"
#include "framework/textarea.h"
#include "framework/window.h"

#include <memory>
#include <string>

class Help : public fw::Window {
public:
  Help();

  // The live help window, or a new one, built and opened.
  static std::shared_ptr<Help> Instance();

  fw::TextArea *TextArea1() const;
  fw::PushButton *PushButton1() const;

  void TextArea1_Open(fw::TextArea &sender);
  // Tells where the selection in the text starts and how long it is.
  void PushButton1_Action(fw::PushButton &sender);

  // The items of the window's menu bar, by name; null when it has none.
  std::shared_ptr<fw::MenuItem> EditMenu() const;
  std::shared_ptr<fw::MenuItem> EditSelectAll() const;
  std::shared_ptr<fw::MenuItem> EditSeparator2() const;
  std::shared_ptr<fw::MenuItem> EditClear() const;
  std::shared_ptr<fw::MenuItem> EditPaste() const;
  std::shared_ptr<fw::MenuItem> EditCopy() const;
  std::shared_ptr<fw::MenuItem> EditCut() const;
  std::shared_ptr<fw::MenuItem> EditSeparator1() const;
  std::shared_ptr<fw::MenuItem> EditUndo() const;
  std::shared_ptr<fw::MenuItem> FileMenu() const;
  std::shared_ptr<fw::QuitMenuItem> FileQuit() const;
  std::shared_ptr<fw::MenuItem> FilePrintHelp() const;

  bool _FilePrintHelp_Action();

  // The text the window shows: six paragraphs, each ended by two carriage
  // returns but the last.
  static const std::string &HelpText();

  static constexpr const char *kClassName = "Help.Help";

protected:
  void Layout() override;
  void CreateControls() override;
  void _CreateControls0();
  void AddMenuHandlers() override;

private:
  std::shared_ptr<fw::MenuItem> BarItem(const char *name) const;
};
