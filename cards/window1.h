#pragma once
// The control panel: the two label texts, their colours, the picture for
// the free square, and the Test button.

#include "framework/controls.h"
#include "framework/window.h"

#include <cstdint>
#include <memory>

class Window1 : public fw::Window {
public:
  Window1();

  // The live main window, or a new one, built and opened.
  static std::shared_ptr<Window1> Instance();

  // Control accessors, in creation order.
  fw::Label *Label1() const;
  fw::TextField *MyTopLabel() const;
  fw::Label *Label2() const;
  fw::TextField *MyBottomLabel() const;
  fw::PushButton *TakeTestDrive() const;
  fw::ComboBox *TopLabelColor() const;
  fw::ComboBox *BottomLabelColor() const;
  fw::Label *Label3() const;
  fw::Label *Label4() const;
  fw::Rectangle *Rectangle1() const;
  fw::Canvas *LogoCanvas() const;
  fw::PushButton *MyGetJPG() const;
  fw::Label *Label5() const;

  // Control event handlers.
  void MyTopLabel_TextChange(fw::TextField &sender);
  void MyBottomLabel_TextChange(fw::TextField &sender);
  void TakeTestDrive_Action(fw::PushButton &sender);
  void TopLabelColor_Open(fw::ComboBox &sender);
  void TopLabelColor_TextChanged(fw::ComboBox &sender);
  void BottomLabelColor_TextChanged(fw::ComboBox &sender);
  void BottomLabelColor_Open(fw::ComboBox &sender);
  void MyGetJPG_Action(fw::PushButton &sender);

  // The items of the window's menu bar, by name.
  std::shared_ptr<fw::MenuItem> HelpMenu() const;
  std::shared_ptr<fw::MenuItem> HelpAbout() const;
  std::shared_ptr<fw::MenuItem> HelpShow() const;
  std::shared_ptr<fw::MenuItem> CheckforUpdateMenu() const;
  std::shared_ptr<fw::MenuItem> CheckforUpdateCheckNow() const;
  std::shared_ptr<fw::MenuItem> PrintFormatMenu() const;
  std::shared_ptr<fw::MenuItem> PrintFormatA4() const;
  std::shared_ptr<fw::MenuItem> PrintFormatUSLetter() const;
  std::shared_ptr<fw::MenuItem> PrintBatchSizeMenu() const;
  std::shared_ptr<fw::MenuItem> UntitledItem4() const;
  std::shared_ptr<fw::MenuItem> UntitledItem3() const;
  std::shared_ptr<fw::MenuItem> UntitledItem2() const;
  std::shared_ptr<fw::MenuItem> UntitledItem1() const;
  std::shared_ptr<fw::MenuItem> PrintBatchSizeSheets() const;
  std::shared_ptr<fw::MenuItem> PrintBatchSizeSheet() const;
  std::shared_ptr<fw::MenuItem> EditMenu() const;
  std::shared_ptr<fw::MenuItem> EditSelectAll() const;
  std::shared_ptr<fw::MenuItem> UntitledMenu0() const;
  std::shared_ptr<fw::MenuItem> EditClear() const;
  std::shared_ptr<fw::MenuItem> EditPaste() const;
  std::shared_ptr<fw::MenuItem> EditCopy() const;
  std::shared_ptr<fw::MenuItem> EditCut() const;
  std::shared_ptr<fw::MenuItem> UntitledMenu1() const;
  std::shared_ptr<fw::MenuItem> EditUndo() const;
  std::shared_ptr<fw::MenuItem> FileMenu() const;
  std::shared_ptr<fw::MenuItem> FileQuit() const;
  std::shared_ptr<fw::MenuItem> UntitledSeparator() const;
  std::shared_ptr<fw::MenuItem> FilePrintHelp() const;
  std::shared_ptr<fw::MenuItem> FilePrintBatch() const;

  // Never read or written by the program.
  int32_t PlayNumber = 0;
  int32_t ThisCall = 0;

  static constexpr const char *kClassName = "Window1.Window1";

protected:
  void Layout() override;
  void CreateControls() override;
  void _CreateControls0();
  void Event_Open() override;
  void Event_Close() override;

private:
  std::shared_ptr<fw::MenuItem> BarItem(const char *name) const;
};

// The stored property lists of the control panel, for whoever wants to
// look at them (the tests do).
namespace window1_lists {
const std::string &Window();
const std::string &Label1();
} // namespace window1_lists
