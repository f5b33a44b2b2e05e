#pragma once
// The self-test window: the running version and the button that starts the
// update check.

#include "framework/controls.h"
#include "framework/window.h"

#include <memory>

class selfTest : public fw::Window {
public:
  selfTest();

  // The live self-test window, or a new one, built and opened.
  static std::shared_ptr<selfTest> Instance();

  fw::Label *StaticText1() const;
  fw::Label *StaticText2() const;
  fw::PushButton *PushButton1() const;

  void StaticText2_Open(fw::Label &sender);
  void PushButton1_Action(fw::PushButton &sender);

  static constexpr const char *kClassName = "selfTest.selfTest";

protected:
  void Layout() override;
  void CreateControls() override;
  void _CreateControls0();
};
